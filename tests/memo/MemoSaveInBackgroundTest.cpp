// The picture work of a memo save (measuring, fitting and encoding the record's picture files) runs
// away from the window's thread: while a stand-in decoder holds the staged picture the window
// answers under a progress dialog, and nothing of the record is written; let go, the record lands
// with its picture. A save whose picture work fails keeps the typed text and says why.

#include "MemoTestSupport.h"

#include "support/CommonDialogs.h"
#include "support/LargePictures.h"
#include "support/ProgressDialogs.h"
#include "support/StandInDecoder.h"

#include <wx/dir.h>

namespace {

class MemoSaveInBackgroundTest : public MemoWindowTest {
 protected:
  // A memo window with "harbour" typed and a 6000 x 4000 photo staged (by the built decoder); from
  // then on the stand-in decoder whose first run does `firstRun` and later runs `laterRuns` (by
  // default the built decoder) decodes.
  P_TavimorMemo* OpenWithPictureStaged(const std::string& firstRun, const std::string& laterRuns = std::string()) {
    P_TavimorMemo* memo = Open();
    m_photo = m_pictures.Path() + "/harbour.jpg";
    EXPECT_TRUE(WriteLargeJpeg(m_photo, 6000, 4000));
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile(wxString::FromUTF8(m_photo)));
    EXPECT_TRUE(WaitUntil([&] { return m_program.Exists(memo->m_stagedImageBase + "_org.jpg"); }, 30000));
    Type(memo, "ID_TEXTCTRL_DIARY", "harbour");
    m_decoder = laterRuns.empty() ? StandInDecoderFolder(m_decoderFolder, firstRun)
                                  : StandInDecoderFolder(m_decoderFolder, firstRun, laterRuns);
    EXPECT_FALSE(m_decoder.empty());
    pictures::StartDecoder(wxString::FromUTF8(m_decoder));
    return memo;
  }

  std::string MonthNow() const { return Month(wxDateTime::Now().Format("%Y%m.txt")); }
  bool PictureFolderEmpty() const {
    wxArrayString files;
    const wxString folder = Pictures(wxDateTime::Now().Format("%Y"));
    return !wxDirExists(folder) || wxDir::GetAllFiles(folder, &files) == 0;
  }

  void TearDown() override {
    // Whatever the test left held goes on, so that no later test finds it; the decoder's rest
    // after the deaths is over.
    if (!m_decoder.empty()) {
      LetDecoderGo(m_decoder);
      WaitUntil([this] { return !DecoderHolds(m_decoder); }, 30000);
    }
    pictures::LetRestTimePass(pictures::kDecoderRestMilliseconds);
    MemoWindowTest::TearDown();
  }

  BuiltDecoderAfterwards m_restore;
  ScratchFolder m_pictures{"tavimor-memo-save"};
  ScratchFolder m_decoderFolder{"tavimor-decoder"};
  std::string m_photo;
  std::string m_decoder;
};

}  // namespace

TEST_F(MemoSaveInBackgroundTest, TheWindowAnswersWhileTheSavesPictureIsHeldAndTheRecordLandsOnceLetGo) {
  P_TavimorMemo* memo = OpenWithPictureStaged(HoldsUntilLetGo());
  bool underProgress = false;
  bool nothingWrittenYet = false;
  bool answered = false;
  const LetGoOnceHeld watch(m_decoder, [&] {
    underProgress = ShownProgressDialog() != nullptr;
    nothingWrittenYet = MonthNow().empty() && PictureFolderEmpty();
    // A call queued now runs while the picture is still held.
    memo->CallAfter([&] { answered = DecoderHolds(m_decoder); });
    WaitUntil([&] { return answered; });
  });
  EXPECT_NO_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_SAVE));
  ASSERT_TRUE(watch.Held()) << "the save's picture work went to the decoder while the window answered";
  EXPECT_TRUE(underProgress);
  EXPECT_TRUE(nothingWrittenYet) << "no record and no picture file before its picture work is done";
  EXPECT_TRUE(answered) << "the window's events run while the picture is held";

  ASSERT_FALSE(memo->m_savedLine.empty());
  EXPECT_EQ(MonthNow(), std::string(memo->m_savedLine.utf8_str())) << "the record, once";
  EXPECT_EQ(Index().GetRecordFieldText(memo->m_savedLine, "diary"), "harbour");
  const wxString folder = Pictures(Index().GetRecordField(memo->m_savedLine, "time").Left(4));
  const wxString original = Index().GetRecordField(memo->m_savedLine, "imageorg");
  const wxString display = Index().GetRecordField(memo->m_savedLine, "image");
  EXPECT_EQ(PictureSize(folder + original), wxSize(6000, 4000));
  EXPECT_EQ(PictureSize(folder + display), wxSize(200, 133)) << "fitted to the record's picture size";
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "") << "the window begins the next record";
}

TEST_F(MemoSaveInBackgroundTest, ASaveWhosePictureWorkFailsKeepsTheTextAndSaysWhy) {
  P_TavimorMemo* memo = OpenWithPictureStaged(HoldsUntilLetGo(kDiesAtOnce), kDiesAtOnce);
  const LetGoOnceHeld watch(m_decoder, nullptr);
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_SAVE), ExpectMessage(&shown));
  ASSERT_TRUE(watch.Held());
  EXPECT_NE(ShownText(shown).Find("could not be read or made smaller"), wxNOT_FOUND) << ShownText(shown);
  EXPECT_NE(ShownText(shown).Find(wxString::FromUTF8(m_photo)), wxNOT_FOUND) << "the picture is named";
  EXPECT_EQ(Status(memo), "Can not save!");
  EXPECT_TRUE(memo->m_savedLine.empty());
  EXPECT_EQ(MonthNow(), "") << "no record";
  EXPECT_TRUE(PictureFolderEmpty()) << "no picture file";
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "harbour");
  EXPECT_TRUE(m_program.Exists(memo->m_stagedImageBase + "_org.jpg")) << "the picture stays staged";
}
