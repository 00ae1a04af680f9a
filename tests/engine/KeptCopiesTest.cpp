// The old files a save keeps until its step is done, and what the next opening makes of those a
// killed program left: put back where the step was not taken, removed where it stood, and left
// as they are, told, where this installation cannot tell them for its own.

#include "engine/KeptCopies.h"
#include "engine/LoadSave.h"
#include "engine/StagingSeal.h"
#include "support/KilledChild.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class KeptCopiesTest : public ProgramFolderTest {
 protected:
  wxString P(const char* relative) const { return m_program.Abs(relative); }
  // The files below a folder (a kept copy left behind among them, say).
  int CountFiles(const char* relative) const { return static_cast<int>(FilesBelow(P(relative)).size()); }
  // A step's token as this installation draws it: the draw, then its mark.
  static std::string Sealed(const std::string& drawn) {
    std::string mark;
    EXPECT_TRUE(seal::MarkOf(drawn, true, mark));
    return drawn + mark;
  }
};

}  // namespace

// Files replaced together can still be put back until their step is done: the old content returns
// (also behind a link, which stays a link), a file that was new goes; once kept, the new files
// stand. Neither way leaves a kept copy behind.
TEST_F(KeptCopiesTest, ReplacedFilesArePutBackUnlessKept) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "put back");
    ASSERT_TRUE(wxFileName::Rmdir(P("r"), wxPATH_RMDIR_RECURSIVE) || !wxDirExists(P("r")));
    ASSERT_TRUE(m_program.WriteFile("r/old.jpg", "old"));
    ASSERT_TRUE(m_program.WriteFile("r/target.jpg", "old target"));
    ASSERT_EQ(symlink("target.jpg", P("r/linked.jpg").fn_str()), 0);
    const std::vector<LoadSave::FileWrite> writes = {
        {P("r/old.jpg"), [](const wxString& temp) { return LoadSave::WriteBytesTo(temp, "new"); }},
        {P("r/linked.jpg"), [](const wxString& temp) { return LoadSave::WriteBytesTo(temp, "new target"); }},
        {P("r/new.jpg"), [](const wxString& temp) { return LoadSave::WriteBytesTo(temp, "new file"); }},
    };
    {
      ReplacedFiles replaced;
      ASSERT_TRUE(LoadSave::ReplaceFilesUsing(writes, LoadSave::kKeepMode, &replaced));
      EXPECT_EQ(m_program.ReadFile("r/old.jpg"), "new");
      EXPECT_EQ(m_program.ReadFile("r/linked.jpg"), "new target");
      if (keep) replaced.Keep();
    }
    EXPECT_EQ(m_program.ReadFile("r/old.jpg"), keep ? "new" : "old");
    EXPECT_EQ(m_program.ReadFile("r/target.jpg"), keep ? "new target" : "old target");
    struct stat link {};
    ASSERT_EQ(lstat(P("r/linked.jpg").fn_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(wxFileExists(P("r/new.jpg")), keep);
    EXPECT_EQ(CountFiles("r"), keep ? 4 : 3) << "a kept copy was left";
  }
}

// A program killed while it keeps old files for a step that never ended: opening the diary puts
// every kept copy back over its replacement (the step's line was never written), leaves a file it
// cannot tell for kept alone, and follows no link out of the folder.
TEST_F(KeptCopiesTest, KeptCopiesAProgramKilledLeftArePutBackAtTheNextOpening) {
  ASSERT_TRUE(m_program.WriteFile("d/img/a_lin.png", "old display"));
  ASSERT_TRUE(m_program.WriteFile("d/img/a_org.png", "old original"));
  ASSERT_TRUE(m_program.WriteFile("outside/.b.png.tavimor-abc123.kept", "not ours"));
  ASSERT_TRUE(m_program.WriteFile("outside/b.png", "outside"));
  ASSERT_EQ(symlink(P("outside").fn_str(), P("d/linked").fn_str()), 0);
  const std::vector<LoadSave::FileWrite> writes = {
      {P("d/img/a_lin.png"), [](const wxString& temp) { return LoadSave::WriteBytesTo(temp, "new display"); }},
      {P("d/img/a_org.png"), [](const wxString& temp) { return LoadSave::WriteBytesTo(temp, "new original"); }},
  };
  ASSERT_TRUE(KillChildAtStop([&](const std::function<void()>& stop) {
    ReplacedFiles replaced;
    if (LoadSave::ReplaceFilesUsing(writes, LoadSave::kKeepMode, &replaced)) stop();
  }));
  EXPECT_EQ(m_program.ReadFile("d/img/a_org.png"), "new original");
  EXPECT_EQ(CountFiles("d/img"), 4) << "both kept copies stand beside the new files";

  EXPECT_EQ(kept::PutBackKeptFiles(P("d")), 2);
  EXPECT_EQ(m_program.ReadFile("d/img/a_lin.png"), "old display");
  EXPECT_EQ(m_program.ReadFile("d/img/a_org.png"), "old original");
  EXPECT_EQ(CountFiles("d/img"), 2);
  EXPECT_EQ(m_program.ReadFile("outside/b.png"), "outside");
  EXPECT_TRUE(m_program.Exists("outside/.b.png.tavimor-abc123.kept"));

  struct Name {
    const char* name;
    const char* keptFor;
    const char* why;
  };
  const Name names[] = {
      {".a.png.tavimor-Ab12Z9.kept", "a.png", "a kept copy"},
      {".a.png.tavimor-Ab12Z9", "", "a temporary is removed, not put back"},
      {"a.png.tavimor-Ab12Z9.kept", "", "not hidden: a user's file"},
      {".a.png.tavimor-Ab1.kept", "", "the random part is too short"},
      {".a.png.tavimor-Ab12Z9.kept.jpg", "", "a name that only holds the mark"},
  };
  for (const Name& n : names) EXPECT_EQ(kept::KeptFileOf(n.name), n.keptFor) << n.why;
}

// A step killed once files new to their places came in, before it stood: the next opening takes away
// each such picture that no record of its year names, and leaves the one a month file names and a
// new file that is no picture of a year's picture folder. No mark is left.
TEST_F(KeptCopiesTest, ANewPictureAKilledStepLeftGoesAtTheNextOpeningUnlessARecordNamesIt) {
  // A record of January naming 20240105_1_lin.png as its display picture.
  ASSERT_TRUE(m_program.WriteFile("d/data/2024/202401.txt",
                                  "5\x07" "1\x07" "2024/01/05 (Fri) 10:00:00\x07\x07\x07" "a\x07\x07" "L\x07"
                                  "20240105_1_lin.png\x07\x07\x07\n"));
  const auto bytes = [](const char* text) {
    return [text](const wxString& temp) { return LoadSave::WriteBytesTo(temp, text); };
  };
  const std::vector<LoadSave::FileWrite> writes = {
      {P("d/data/2024/img/20240105_1_lin.png"), bytes("named")},
      {P("d/data/2024/img/20240120_9_org.png"), bytes("named by no record")},
      {P("d/other/new.txt"), bytes("no picture")},
  };
  ASSERT_TRUE(wxFileName::Mkdir(P("d/data/2024/img"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(wxFileName::Mkdir(P("d/other"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(KillChildAtStop([&](const std::function<void()>& stop) {
    ReplacedFiles replaced;
    if (LoadSave::ReplaceFilesUsing(writes, LoadSave::kKeepMode, &replaced)) stop();
  }));
  ASSERT_EQ(CountFiles("d"), 7) << "each new file stands with its mark";

  kept::RecoverWorkingFiles(P("d"));
  EXPECT_EQ(m_program.ReadFile("d/data/2024/img/20240105_1_lin.png"), "named");
  EXPECT_FALSE(m_program.Exists("d/data/2024/img/20240120_9_org.png"));
  EXPECT_EQ(m_program.ReadFile("d/other/new.txt"), "no picture");
  EXPECT_EQ(CountFiles("d"), 3) << "a mark was left";
}

// A step killed after it noted what it changes in its month file: the next opening puts the kept
// copy back only where the month file holds the lines as before the step, keeps the file in place
// where it holds them as after or cannot tell, and takes nothing but a month file's name from a
// note found in the diary (no path out of it, no link followed). No kept copy or note is left.
TEST_F(KeptCopiesTest, AKeptCopyGoesBackOnlyWhereTheMonthFileShowsItsStepWasNotTaken) {
  struct Case {
    const char* why;
    const char* month;  // the month file's content (nullptr: a folder stands there)
    const char* note;   // the note's content in place of the one written, sealed (nullptr: as written)
    const char* picture;
    bool left = false;  // the kept copy and the note are left as they are, and told
  };
  const Case cases[] = {
      {"the month holds the line as before", "old line\n", nullptr, "old"},
      {"the month holds the line as after", "new line\n", nullptr, "new"},
      {"both lines: it cannot tell", "old line\nnew line\n", nullptr, "new"},
      {"neither line: it cannot tell", "other line\n", nullptr, "new"},
      {"the month cannot be read", nullptr, nullptr, "new"},
      {"a note naming a file outside the diary that holds the line as before", "new line\n",
       "tavimor replaced files 1\nmonth ../../../outside.txt\nadded new line\nremoved old line\n", "new"},
      {"a note naming a month file of another name", "new line\n",
       "tavimor replaced files 1\nmonth 202401.txt/../../../../outside.txt\nadded new line\nremoved old line\n",
       "new"},
      {"a note of another kind", "old line\n", "something else\nmonth 202401.txt\nremoved old line\n", "new"},
      {"a note with a line it does not know", "old line\n",
       "tavimor replaced files 1\nmonth 202401.txt\nremoved old line\nfile ../x\n", "new"},
      {"a note that tells nothing", "old line\n", "tavimor replaced files 1\nmonth 202401.txt\n", "new"},
      {"a note changed after its seal", "old line\n", "", "new", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(wxFileName::Rmdir(P("d"), wxPATH_RMDIR_RECURSIVE) || !wxDirExists(P("d")));
    ASSERT_TRUE(m_program.WriteFile("d/data/2024/img/a.png", "old"));
    ASSERT_TRUE(m_program.WriteFile("d/data/2024/202401.txt", "old line\n"));
    ASSERT_TRUE(m_program.WriteFile("outside.txt", "old line\n"));
    ASSERT_TRUE(KillChildAtStop([&](const std::function<void()>& stop) {
      ReplacedFiles replaced;
      const std::vector<LoadSave::FileWrite> picture = {
          {P("d/data/2024/img/a.png"), [](const wxString& temp) { return LoadSave::WriteBytesTo(temp, "new"); }}};
      if (LoadSave::ReplaceFilesUsing(picture, LoadSave::kKeepMode, &replaced) &&
          replaced.Ready({wxArrayString(1, "202401.txt"), wxArrayString(1, "new line\n"), wxArrayString(1, "old line")}))
        stop();
    }));
    wxArrayString notes;
    for (const wxString& file : LoadSave::FilesBelow(P("d")))
      if (file.EndsWith(".note")) notes.Add(P("d") + "/" + file);
    ASSERT_EQ(notes.size(), 1u);
    if (c.note && *c.note) {
      // As though this installation had written it: what the note says is still checked.
      std::string sealed = c.note;
      ASSERT_TRUE(seal::Seal(sealed, std::string(notes[0].AfterLast('/').utf8_str())));
      ASSERT_TRUE(LoadSave::ReplaceFileContent(notes[0], sealed));
    } else if (c.note) {
      std::string changed = ReadBytes(notes[0]);
      changed.replace(changed.find("removed old line"), 16, "removed new line");
      ASSERT_TRUE(LoadSave::ReplaceFileContent(notes[0], changed));
    }
    wxRemoveFile(P("d/data/2024/202401.txt"));
    if (c.month) {
      ASSERT_TRUE(m_program.WriteFile("d/data/2024/202401.txt", c.month));
    } else {
      ASSERT_TRUE(wxMkdir(P("d/data/2024/202401.txt")));
    }

    wxArrayString left;
    kept::RecoverWorkingFiles(P("d"), nullptr, &left);
    EXPECT_EQ(m_program.ReadFile("d/data/2024/img/a.png"), c.picture);
    EXPECT_EQ(CountFiles("d/data/2024/img"), c.left ? 3 : 1) << "a kept copy or note was left, or not";
    EXPECT_EQ(left.size(), c.left ? 2u : 0u);
    EXPECT_EQ(m_program.ReadFile("outside.txt"), "old line\n");
  }
}

// The opening's one walk over the diary's working files: a kept copy goes back over its file, a
// temporary goes (reported by its path in the folder), a user's file stays, and what a link leads
// to is not ours.
TEST_F(KeptCopiesTest, RecoveringWorkingFilesPutsBackKeptCopiesAndRemovesTemporaries) {
  const std::string files[][2] = {
      {"d/img/a.png", "new"},
      {"d/img/.a.png.tavimor-" + Sealed("Ab12Z9Ab12Z9") + ".kept", "old"},
      {"d/data/2024/.202401.txt.tavimor-x1Y2z3", "half"},
      {"d/data/2024/202401.txt", "month"},
      {"outside/.b.png.tavimor-abc123.kept", "not ours"},
      {"outside/.c.txt.tavimor-abc123", "not ours either"},
  };
  for (const auto& file : files) ASSERT_TRUE(m_program.WriteFile(wxString::FromUTF8(file[0].c_str()), file[1]));
  ASSERT_EQ(symlink(P("outside").fn_str(), P("d/linked").fn_str()), 0);

  wxArrayString removed;
  EXPECT_EQ(kept::RecoverWorkingFiles(P("d"), &removed), 2);
  EXPECT_EQ(m_program.ReadFile("d/img/a.png"), "old");
  EXPECT_EQ(CountFiles("d/img"), 1);
  EXPECT_EQ(m_program.ReadFile("d/data/2024/202401.txt"), "month");
  EXPECT_EQ(CountFiles("d/data/2024"), 1);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], "data/2024/.202401.txt.tavimor-x1Y2z3");
  EXPECT_EQ(CountFiles("outside"), 2);
}


// A diary folder comes from anywhere: kept copies and notes planted in it would put the bytes of a
// file outside the diary over a picture, or remove what they name. Whatever they are, an opening
// leaves every one of them as it is and tells them; the program folder, the diary and a folder far
// from both stay byte for byte.
TEST_F(KeptCopiesTest, KeptCopiesAndNotesThisInstallationCannotTellForItsOwnAreLeftAndTold) {
  ScratchFolder far("tavimor-far");
  const wxString outside = wxString::FromUTF8(far.Path().c_str());
  ASSERT_TRUE(WriteBytes(outside + "/secret", "outside bytes"));
  const std::string token = Sealed("Tk12Tk12Tk12");
  const std::string img = "d/data/2024/img/";
  const std::string kept = img + ".a.png.tavimor-" + token + ".kept";
  const std::string note = img + ".replaced.tavimor-" + token + ".note";
  const std::string noteText = "tavimor replaced files 1\nmonth 202401.txt\nremoved old line\n";
  const auto sealedNote = [&](const std::string& name) {
    std::string text = noteText;
    EXPECT_TRUE(seal::Seal(text, name));
    return text;
  };
  const auto write = [&](const std::string& at, const std::string& bytes) {
    return m_program.WriteFile(wxString::FromUTF8(at.c_str()), bytes);
  };
  const auto linkTo = [&](const wxString& to, const std::string& at, bool hard) {
    const wxString place = P(at.c_str());
    return (hard ? link(to.fn_str(), place.fn_str()) : symlink(to.fn_str(), place.fn_str())) == 0;
  };
  struct Case {
    const char* why;
    std::function<bool()> plant;
    std::vector<std::string> left;  // relative to the diary folder
  };
  const std::string noteName = ".replaced.tavimor-" + token + ".note";
  const Case cases[] = {
      {"a token without a mark (as an earlier version named it)",
       [&] { return write(img + ".a.png.tavimor-Ab12Z9Ab12Z9.kept", "planted"); },
       {"data/2024/img/.a.png.tavimor-Ab12Z9Ab12Z9.kept"}},
      {"a mark made for another draw",
       [&] { return write(img + ".a.png.tavimor-Zz99Zz99Zz99" + token.substr(12) + ".kept", "planted"); },
       {"data/2024/img/.a.png.tavimor-Zz99Zz99Zz99" + token.substr(12) + ".kept"}},
      {"a kept copy that is a second name of a file outside: its bytes would replace the picture",
       [&] { return linkTo(outside + "/secret", kept, true); }, {kept.substr(2)}},
      {"a kept copy that is a link to a file outside", [&] { return linkTo(outside + "/secret", kept, false); },
       {kept.substr(2)}},
      {"a note that is a link to a note outside",
       [&] { return WriteBytes(outside + "/" + noteName, sealedNote(noteName)) && write(kept, "old") &&
                    linkTo(outside + "/" + noteName, note, false); },
       {note.substr(2), kept.substr(2)}},
      {"a note that is a second name of a note outside",
       [&] { return WriteBytes(outside + "/" + noteName, sealedNote(noteName)) && write(kept, "old") &&
                    linkTo(outside + "/" + noteName, note, true); },
       {note.substr(2), kept.substr(2)}},
      {"two notes of one step (one copied into another folder)",
       [&] { return write(note, sealedNote(noteName)) && write("d/data/2024/" + noteName, sealedNote(noteName)) &&
                    write(kept, "old"); },
       {"data/2024/" + noteName, note.substr(2), kept.substr(2)}},
      {"a new file's mark without this installation's mark: the picture it names stays",
       [&] { return write(img + ".a.png.tavimor-Ab12Z9Ab12Z9.new", ""); },
       {"data/2024/img/.a.png.tavimor-Ab12Z9Ab12Z9.new"}},
      {"a new file's mark that holds bytes is no mark, though its token is sealed",
       [&] { return write(img + ".a.png.tavimor-" + token + ".new", "planted"); },
       {"data/2024/img/.a.png.tavimor-" + token + ".new"}},
      {"a note larger than any step writes, though sealed",
       [&] {
         std::string big = noteText + "removed " + std::string(16 * 1024 * 1024, 'x') + "\n";
         return seal::Seal(big, noteName) && write(note, big) && write(kept, "old");
       },
       {note.substr(2), kept.substr(2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(wxFileName::Rmdir(P("d"), wxPATH_RMDIR_RECURSIVE) || !wxDirExists(P("d")));
    ASSERT_TRUE(m_program.WriteFile("d/data/2024/202401.txt", "old line\n"));
    ASSERT_TRUE(m_program.WriteFile("d/data/2024/img/a.png", "in place"));
    ASSERT_TRUE(c.plant());
    const auto before = TreeSnapshot(m_program.Path());
    const auto farBefore = TreeSnapshot(outside);

    wxArrayString left;
    kept::RecoverWorkingFiles(P("d"), nullptr, &left);
    wxArrayString expected;
    for (const std::string& path : c.left) expected.Add(wxString::FromUTF8(path.c_str()));
    left.Sort();
    expected.Sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Path())), "");
    EXPECT_EQ(SnapshotChanges(farBefore, TreeSnapshot(outside)), "");
    for (const char* name : {"secret", ".replaced.tavimor-x.note"}) wxRemoveFile(outside + "/" + name);
    wxRemoveFile(outside + "/" + noteName);
    ASSERT_TRUE(WriteBytes(outside + "/secret", "outside bytes"));
  }
}
