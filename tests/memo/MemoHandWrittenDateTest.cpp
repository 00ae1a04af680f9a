// A record whose month file holds a hand-written date with a month and day of one digit ("2025/1/2"),
// which the viewers list under 2025/01/02 and hand to the memo window: its save and Trash act on that
// record in its month file, and the month's other record stands byte for byte.

#include "MemoTestSupport.h"

#include <string>

namespace {

const std::string kHandWritten = "5|1001|2025/1/2 (Thu) 9:05:00|Sun|By hand|written elsewhere||L|||\n";
const std::string kOther = "5|1002|2025/01/20 (Mon) 10:00:00|Rain|Other|stays||L|||\n";

class MemoHandWrittenDateTest : public MemoWindowTest {
 protected:
  void StoreMonth() {
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2025/202501.txt", Bytes(kHandWritten + kOther)));
    ASSERT_TRUE(Index().SaveSettings(Lines({"NEW_GEN_DATA_FILE=202501.txt"})));
  }
};

}  // namespace

TEST_F(MemoHandWrittenDateTest, ASaveAndTrashActOnTheRecordInItsMonthFile) {
  ASSERT_NO_FATAL_FAILURE(StoreMonth());
  P_TavimorMemo* memo = Open();
  memo->EditRecord(RecordText(kHandWritten));
  Type(memo, "ID_TEXTCTRL_DIARY", "changed");
  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  EXPECT_EQ(Status(memo), "Change has been applied");
  const std::string month = Month("202501.txt");
  const std::string saved = Readable(memo->m_savedLine);
  EXPECT_EQ(Index().GetRecordField(memo->m_savedLine, "id"), "1001");
  EXPECT_EQ(Index().GetRecordField(memo->m_savedLine, "diary"), "changed");
  EXPECT_EQ(Readable(month), saved + (saved.back() == '\n' ? "" : "\n") + kOther);

  // The saved record, opened again (the window went on to a new record), goes to the Trash.
  P_TavimorMemo* again = Open();
  again->EditRecord(memo->m_savedLine);
  wxTEST_DIALOG(Choose(again, P_TavimorMemo::ID_MENUITEM_TRASH), ExpectMessage(nullptr, nullptr));
  EXPECT_TRUE(again->m_deleted);
  EXPECT_EQ(Readable(Month("202501.txt")), kOther);
}
