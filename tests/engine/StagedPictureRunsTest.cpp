// The pictures editor windows stage in the program folder, with real processes: what a run that was
// killed (or ended without clearing them) left there is cleared by the next run that opens an
// editor, what a copy of the program still running there stages is kept, and so is every file that
// is not exactly a run's staged picture.

#include "engine/StagedPictureRuns.h"

#include "engine/Memo.h"
#include "engine/Paths.h"
#include "support/DiaryFixture.h"
#include "support/KilledChild.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <unistd.h>

namespace {

class StagedPictureRunsTest : public DiaryTest {
 protected:
  // The names in the program folder that start with the text, hidden ones and folders too, sorted.
  wxArrayString NamesStartingWith(const wxString& start) const {
    wxArrayString names;
    wxDir folder(m_program.Path());
    wxString name;
    for (bool more = folder.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = folder.GetNext(&name))
      if (name.StartsWith(start)) names.Add(name);
    names.Sort();
    return names;
  }
  // What a memo window of this id does in a copy of the program: takes its base, stages the picture
  // and writes the preview's display copy.
  static void StageAsAWindow(int windowId, const wxString& picture) {
    const wxString base = staged_pictures::BaseOfWindow(windowId);
    Memo().StageImage(picture, base);
    WriteBytes(base + "_dia.jpg", "preview");
  }
  // The run mark in a staged picture's name ("memo_img-31001_run4242_org.png" gives 4242).
  static wxString MarkIn(const wxString& name) { return name.AfterFirst('_').AfterFirst('n').BeforeFirst('_'); }
};

}  // namespace

TEST_F(StagedPictureRunsTest, AKilledRunsPicturesAreClearedAndARunningCopysAreKept) {
  const wxString photo = m_program.Abs("photo.png");
  ASSERT_TRUE(MakePicture(photo, 20, 10));
  PausedChild running([&](const std::function<void()>& pause) {
    StageAsAWindow(-31002, photo);
    pause();
    return 0;
  });
  ASSERT_TRUE(running.Paused());
  // Started while the other copy runs, it stages beside it and is killed.
  ASSERT_TRUE(KillChildAtStop([&](const std::function<void()>& stop) {
    StageAsAWindow(-31001, photo);
    stop();
  }));
  const wxArrayString killed = NamesStartingWith("memo_img-31001_run");
  ASSERT_EQ(killed.size(), 3u) << "the copy, its name and the display copy";
  const wxArrayString live = NamesStartingWith("memo_img-31002_run");
  ASSERT_EQ(live.size(), 3u);
  const wxString killedMark = MarkIn(killed[0]);
  ASSERT_TRUE(m_program.Exists(".memo_img_run" + killedMark + ".lock"));

  // Beside them, files that no run stages, or not as a plain file: each stays.
  ASSERT_TRUE(m_program.WriteFile("elsewhere/keep.png", "picture"));
  ASSERT_EQ(symlink(m_program.Abs("elsewhere/keep.png").fn_str(),
                    m_program.Abs("memo_img5_run" + killedMark + "_org.png").fn_str()),
            0);
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("memo_img6_run" + killedMark + "_org.jpg")));
  const wxString kept[] = {"memo_img5_run" + killedMark + "_org.png.bak", "memo_img5_run" + killedMark + "_big.png",
                           "memo_img-5_org.png" /* an earlier build's, owned by no run */,
                           "memo_imgx_run" + killedMark + "_org.txt", "memo_img7_run" + killedMark + "x_org.txt"};
  for (const wxString& name : kept) ASSERT_TRUE(m_program.WriteFile(name, "mine"));
  // An ended run of this very process id left a picture under its mark.
  const wxString ownMark = wxString::Format("%ld", static_cast<long>(getpid()));
  ASSERT_TRUE(m_program.WriteFile(".memo_img_run" + ownMark + ".lock", ""));
  ASSERT_TRUE(m_program.WriteFile("memo_img7_run" + ownMark + "_org.txt", "memo_img7_run" + ownMark.ToStdString() + "_org.png"));

  // This run's memo window opens.
  EXPECT_EQ(staged_pictures::BaseOfWindow(-31003), "memo_img-31003_run" + ownMark);
  EXPECT_TRUE(NamesStartingWith("memo_img-31001").empty());
  EXPECT_FALSE(m_program.Exists(".memo_img_run" + killedMark + ".lock"));
  EXPECT_FALSE(m_program.Exists("memo_img7_run" + ownMark + "_org.txt"));
  EXPECT_EQ(NamesStartingWith("memo_img-31002"), live);
  EXPECT_EQ(NamesStartingWith(".memo_img_run").size(), 2u) << "the running copy's lock and this run's";
  EXPECT_EQ(paths::KindOf(m_program.Abs("memo_img5_run" + killedMark + "_org.png")), paths::Kind::Link);
  EXPECT_TRUE(m_program.Exists("elsewhere/keep.png"));
  EXPECT_TRUE(wxDirExists(m_program.Abs("memo_img6_run" + killedMark + "_org.jpg")));
  for (const wxString& name : kept) EXPECT_TRUE(m_program.Exists(name)) << name;

  // The running copy ends without clearing its pictures: the next look clears them; this run's own
  // lock stays with it.
  EXPECT_EQ(running.Resume(), 0);
  staged_pictures::ClearLeftovers();
  EXPECT_TRUE(NamesStartingWith("memo_img-31002").empty());
  EXPECT_EQ(NamesStartingWith(".memo_img_run"), wxArrayString(1, ".memo_img_run" + ownMark + ".lock"));
  EXPECT_EQ(staged_pictures::BaseOfWindow(8), "memo_img8_run" + ownMark);
}
