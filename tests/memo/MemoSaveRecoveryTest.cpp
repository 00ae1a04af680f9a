// A memo save of a record with a picture, killed before each of its file-system calls, then the
// next opening's recovery of the diary's working files: the record's line and the pictures it names
// always agree, the old line with the old pictures whole or the new line with the new ones whole,
// never an empty or old picture under the new line, and no working file is left.

#include "memo/MemoSave.h"

#include "engine/Index.h"
#include "engine/KeptCopies.h"
#include "engine/LoadSave.h"
#include "support/DiaryFixture.h"
#include "support/KilledChild.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <functional>
#include <map>
#include <string>

namespace {

const char kBase[] = "memo_img9";
const wxString kTime = "2024/01/05 (Fri) 10:00:00";

class MemoSaveRecoveryTest : public DiaryTest {
 protected:
  // The record as a month file holds it: its line and the bytes of every picture it names.
  struct Record {
    wxString line;
    std::map<wxString, std::string> pictures;
  };

  wxString Img(const wxString& name) const { return DiaryPath("data/2024/img/" + name); }
  static wxString Bare(const wxString& line) { return LoadSave::SplitLines(line)[0]; }
  // A file's size and a digest of its bytes ("none" when it is not there).
  static std::string BytesOf(const wxString& path) {
    std::string bytes;
    if (!LoadSave::ReadFileBytes(path, bytes)) return "none";
    return std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>()(bytes));
  }
  // The record `id` of January as it stands now (an empty line when it is not there).
  Record Stored(const wxString& id) const {
    Index index;
    Record record;
    for (const wxString& line : index.ReadMonthFile("202401.txt"))
      if (index.GetRecordField(line, "id") == id) record.line = line;
    for (const char* field : {"image", "imageorg"}) {
      const wxString name = index.GetRecordField(record.line, field);
      if (!name.empty()) record.pictures[name] = BytesOf(Img(name));
    }
    return record;
  }
  // The working files the pictures' folder holds (kept copies, notes, temporaries).
  wxArrayString WorkingFiles() const {
    wxArrayString left;
    for (const auto& [path, bytes] : FilesBelow(DiaryPath("data")))
      if (wxFileName(path).GetFullName().Contains(".tavimor-")) left.Add(path);
    return left;
  }
};

// How the record stands before the save, and what is staged for it.
struct Case {
  const char* why;
  bool storedBefore;      // the record is stored (else the save adds it)
  bool picturesBefore;    // it names pictures of its own
  bool staged;            // a picture is staged for the save
  bool dialogWroteOver;   // the edit frame's picture dialog wrote its pictures over first, and the
                          // frame is killed before it lets the old ones go
};

TEST_F(MemoSaveRecoveryTest, AMemoSaveKilledBeforeAnyFileCallLeavesTheLineWithItsOwnPictures) {
  const Case cases[] = {
      {"a picture for a stored record without one", true, false, true, false},
      {"a picture replacing the stored record's own under the same names", true, true, true, false},
      {"the stored record's picture taken off", true, true, false, false},
      {"a new record with a picture", false, false, true, false},
      {"the record's pictures written over by the picture dialog, then saved again by the memo window the frame "
       "handed it",
       true, true, true, true},
  };
  const wxString oldLine = Line("1", kTime, "before", "Sun", "", "20240105_1_lin.png", "20240105_1_org.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const wxString oldPlainLine = Line("1", kTime, "before");
    const auto prepare = [&] {
      ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt",
                                      c.storedBefore ? std::string((c.picturesBefore ? oldLine : oldPlainLine).utf8_str())
                                                     : std::string()));
      StoreSettings({"NEW_GEN_DATA_FILE=202401.txt"});
      wxFileName::Rmdir(DiaryPath("data/2024/img"), wxPATH_RMDIR_RECURSIVE);
      ASSERT_TRUE(wxFileName::Mkdir(DiaryPath("data/2024/img"), 0777, wxPATH_MKDIR_FULL));
      if (c.picturesBefore) {
        ASSERT_TRUE(MakePicture(Img("20240105_1_lin.png"), 10, 10));
        ASSERT_TRUE(MakePicture(Img("20240105_1_org.png"), 30, 20));
      }
      ASSERT_TRUE(MakePicture(m_program.Abs("picked.png"), 12, 8));
      ASSERT_TRUE(MakePicture(m_program.Abs("dialog.png"), 14, 6));
      Index().ClearStagedImages(kBase);
      if (c.staged) {
        ASSERT_TRUE(Index().StageImage(m_program.Abs("picked.png"), kBase));
      }
    };
    MemoRecordContent content;
    content.theme = "theme";
    content.diary = "after";
    content.weather = "Sun";
    content.position = "L";
    content.imageSize = 200;
    MemoRecordMode mode;
    mode.isNew = !c.storedBefore;
    mode.timeUnchanged = false;
    mode.recordTime = kTime;
    mode.loadedId = "1";
    // The save as the program runs it; `call` is told of each file-system call.
    const auto save = [&](const std::function<void()>& call) {
      LoadSave::SetFileCallHook(call);
      ReplacedFiles dialog;
      if (c.dialogWroteOver) {
        const std::vector<LoadSave::FileWrite> over = {{Img("20240105_1_lin.png"), LoadSave::CopyOf(m_program.Abs("dialog.png"))},
                                                      {Img("20240105_1_org.png"), LoadSave::CopyOf(m_program.Abs("dialog.png"))}};
        if (!LoadSave::ReplaceFilesUsing(over, LoadSave::kKeepMode, &dialog)) return MemoSaveResult();
      }
      Index index;
      const MemoSaveResult result =
          SaveMemoRecord(index, content, mode, 0, kBase, wxDateTime(5, wxDateTime::Jan, 2024, 10));
      // The frame lets the dialog's old pictures go only after the memo window has saved.
      call();
      dialog.Keep();
      return result;
    };

    ASSERT_NO_FATAL_FAILURE(prepare());
    const Record before = Stored("1");
    const MemoSaveResult saved = save([] {});
    LoadSave::SetFileCallHook({});
    ASSERT_EQ(static_cast<int>(saved.outcome), static_cast<int>(MemoSaveOutcome::Saved));
    const Record after = Stored("1");
    ASSERT_EQ(after.line, Bare(saved.line));
    for (const auto& [name, bytes] : after.pictures) EXPECT_EQ(bytes, BytesOf(m_program.Abs("picked.png"))) << name;
    ASSERT_NE(after.pictures.empty(), c.staged);

    const size_t calls = KillChildAtEveryCall(
        prepare, [&](const std::function<void()>& call) { save(call); },
        [&](size_t n) {
          SCOPED_TRACE(n);
          kept::RecoverWorkingFiles(DiaryPath(""));
          const Record now = Stored("1");
          if (now.line == before.line) {
            EXPECT_EQ(now.pictures, before.pictures) << "the old line with other pictures";
          } else {
            EXPECT_EQ(now.line, after.line);
            EXPECT_EQ(now.pictures, after.pictures) << "the new line with other pictures";
          }
          for (const auto& [name, bytes] : now.pictures) EXPECT_NE(bytes.substr(0, 8), "0 bytes ") << name << " is empty";
          EXPECT_EQ(wxJoin(WorkingFiles(), ','), "");
        });
    EXPECT_GT(calls, 5u) << "the save made fewer file-system calls than its month file alone";
  }
}

}  // namespace
