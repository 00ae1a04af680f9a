// What a leftover without this installation's seal set aside comes to at the opening: a month whose
// name the diary holds again is compared with the diary by record id (what the question offers,
// and what taking it back does when the files stayed as asked about and when they changed since);
// only files with a place in the diary's layout are put back, none read past the bound of a month
// file, and a file swapped while it is put back goes out again.

#include "engine/DiaryRecovery.h"
#include "engine/Index.h"
#include "engine/LoadSave.h"
#include "engine/StagedCommit.h"
#include "support/DiaryFixture.h"
#include "support/KilledChild.h"
#include "support/OwnerlessDrive.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

class DiaryRecoveryTest : public DiaryTest {
 protected:
  const wxString a = Line("1", "2024/01/05 (Fri) 10:00:00", "a");
  const wxString b = Line("2", "2024/01/06 (Sat) 10:00:00", "b");
  const wxString later = Line("3", "2024/01/07 (Sun) 10:00:00", "later");
  const wxString leftover = "kestrum/edit_save_20240101_000000";
  const wxString setAside = leftover + "/old/data/2024/202401.txt";
  // Where an opening moves the leftover once it has told what stays of it.
  const wxString keptLeftover = "kestrum/kept_edit_save_20240101_000000";
  const wxString m_putBack =
      "A save or restore with a mark this installation cannot check (another installation's, or one of a key lost "
      "since) had set files of the diary aside; whether it finished, this installation cannot tell.\nThe files the "
      "diary lacked were put back:";

  static std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }
  // What was told, each message's text and entries a line each, the messages one after the other.
  static wxString Text(const std::vector<recovery::Told>& told) {
    wxString text;
    for (const recovery::Told& message : told) {
      text << (text.empty() ? "" : "\n") << message.text;
      for (const wxString& entry : message.entries) text << "\n" << entry;
    }
    return text;
  }
  // A fresh leftover with the set-aside files given (relative to its "old" folder), and the new
  // files the save had made and not put in yet (relative to its "new/kestrum" folder).
  void Plant(const std::vector<std::pair<wxString, std::string>>& setAside,
             const std::vector<std::pair<wxString, std::string>>& staged = {}) {
    wxFileName::Rmdir(m_program.Abs(leftover), wxPATH_RMDIR_RECURSIVE);
    for (const wxString& kept : DiaryFolders("kept_*")) wxFileName::Rmdir(DiaryPath(kept), wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(m_program.WriteFile(leftover + "/commit.mark", "Tavimor record edit save in progress\n"));
    for (const auto& [relative, bytes] : setAside) ASSERT_TRUE(m_program.WriteFile(leftover + "/old/" + relative, bytes));
    for (const auto& [relative, bytes] : staged)
      ASSERT_TRUE(m_program.WriteFile(leftover + "/new/kestrum/" + relative, bytes));
  }
  // Dates a month file of the diary a day before the planted save began: the save had not written it.
  void WrittenBeforeTheSave(const wxString& relative) {
    struct stat marker {};
    ASSERT_EQ(lstat(m_program.Abs(leftover + "/commit.mark").fn_str(), &marker), 0);
    timespec times[2] = {marker.st_mtim, marker.st_mtim};
    times[0].tv_sec -= 24 * 3600;
    times[1].tv_sec -= 24 * 3600;
    ASSERT_EQ(utimensat(AT_FDCWD, DiaryPath(relative).fn_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }
};

TEST_F(DiaryRecoveryTest, ASetAsideMonthTheDiaryHoldsAgainIsTakenBackOnlyAsItWasAskedAbout) {
  struct Case {
    const char* why;
    std::function<void()> meanwhile;  // what changes between the question and the answer
    std::string january;              // the diary's January after the answer
    bool setAsideStays;
  };
  const wxString outside = m_program.Abs("outside.txt");
  const std::vector<Case> cases = {
      {"as asked: the lacking records join in time order, none twice", [] {}, Utf8(a + b + later), false},
      {"the records came in meanwhile: nothing is added twice",
       [&] { ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", Utf8(a + b + later))); },
       Utf8(a + b + later), false},
      {"the month became a link meanwhile: nothing is written through it",
       [&] {
         ASSERT_TRUE(WriteBytes(outside, Utf8(later)));
         unlink(DiaryPath("data/2024/202401.txt").fn_str());
         ASSERT_EQ(symlink(outside.fn_str(), DiaryPath("data/2024/202401.txt").fn_str()), 0);
       },
       Utf8(later), true},
  };
  for (const Case& given : cases) {
    SCOPED_TRACE(given.why);
    wxFileName::Rmdir(m_program.Abs(leftover), wxPATH_RMDIR_RECURSIVE);
    unlink(DiaryPath("data/2024/202401.txt").fn_str());
    unlink(outside.fn_str());
    ASSERT_TRUE(m_program.WriteFile(leftover + "/commit.mark", "Tavimor record edit save in progress\n"));
    ASSERT_TRUE(m_program.WriteFile(setAside, Utf8(a + b)));
    // Written while January was set aside: a January of its own.
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", Utf8(later)));

    const recovery::Report report = recovery::RecoverDiary(m_program.Abs("kestrum"));
    EXPECT_EQ(Text(report.messages), "");
    ASSERT_EQ(report.offered.size(), 1u);
    EXPECT_EQ(report.offered[0].relative, "data/2024/202401.txt");
    EXPECT_EQ(report.offered[0].lacking, 2u);
    ASSERT_EQ(report.question.entries.size(), 1u);
    EXPECT_EQ(Utf8(report.question.entries[0]),
              Utf8("data/2024/202401.txt: 2 records of the earlier file are not in the diary (set aside in " +
                   m_program.Abs(leftover) + ")"));
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), Utf8(later)) << "changed before the answer";

    given.meanwhile();
    const auto outsideBefore = ReadBytes(outside);
    const wxString told = Text(recovery::TakeBackMonths(m_program.Abs("kestrum"), report.offered));
    EXPECT_EQ(ReadBytes(given.setAsideStays ? outside : DiaryPath("data/2024/202401.txt")), given.january);
    EXPECT_EQ(ReadBytes(outside), outsideBefore);
    EXPECT_EQ(m_program.Exists(setAside), given.setAsideStays);
    EXPECT_EQ(m_program.Exists(leftover), given.setAsideStays) << "the folder goes with the last set-aside file";
    EXPECT_EQ(told, given.setAsideStays
                        ? "These months could not be taken back and stay set aside:\ndata/2024/202401.txt"
                        : "The records of the earlier files that the diary lacked were added to these month files, in "
                          "time order; where a month file held a record's ID, the diary's version stands:\n"
                          "data/2024/202401.txt");
  }
}

// A set-aside January compared with the diary's January by record id, and the diary's answer to Yes.
// A year may hold an id twice (twins that earlier versions of the program wrote): each of the two
// is a record of its own, told apart by its whole line. What stays set aside, lines that are no
// records, is told once and then kept aside, where no later opening tells it again.
TEST_F(DiaryRecoveryTest, ASetAsideMonthIsComparedByRecordIdAndOnlyRecordsTheDiaryLacksComeBack) {
  const wxString editedA = Line("1", "2024/01/05 (Fri) 10:00:00", "a, edited");
  const wxString movedB = Line("2", "2024/02/06 (Tue) 10:00:00", "b, moved to February");
  const wxString twinOfB = Line("2", "2024/02/10 (Sat) 10:00:00", "another record under b's id");
  const wxString bAgain = Line("2", "2024/01/06 (Sat) 11:00:00", "b again");
  const wxString note = "a note, no record";
  const wxString evening = Line("4", "2024/01/06 (Sat) 20:00:00", "an evening written in English");
  const wxString japaneseB = Line("2", wxString::FromUTF8("2024/01/06 (土) 10:00:00"), "b written in Japanese");
  const wxString japaneseLater = Line("3", wxString::FromUTF8("2024/01/07 (日) 10:00:00"), "later written in Japanese");
  const wxString bWithZeros = Line("0002", "2024/01/06 (Sat) 10:00:00", "b, its id written with zeros");
  struct Case {
    const char* why;
    wxString setAside;       // the set-aside January
    wxString january;        // the diary's January
    wxString february;       // the diary's February
    bool februaryBefore;     // February was last written before the save began (the save had not written it)
    size_t lacking;          // offered (0: no question)
    wxString told;           // the message's first line, "" for none
    wxString januaryAfter;   // the diary's January after Yes (or at once when nothing is offered)
    bool noteKept;           // the note is kept, told once
  };
  const wxString replaced =
      "A save or restore with a mark this installation cannot check had replaced these month files; whether it "
      "finished, this installation cannot tell. Every record of the earlier files stands in them, in the version that "
      "save or restore wrote, so the earlier files were removed:";
  const wxString notes =
      "These set-aside month files hold lines that are no records (the diary's month files hold every record of "
      "them); they are kept as they are:";
  const std::vector<Case> cases = {
      {"an edited record: the diary's version stands and nothing is offered", a + b, editedA + b, "", false, 0,
       replaced, editedA + b, false},
      {"a record the save moved to another month stands there: not lacking", a + b, editedA, movedB, false, 0, replaced,
       editedA, false},
      {"a record removed from the diary is offered alone, in time order", a + b + later, editedA + later, "", false, 1,
       "", editedA + b + later, false},
      {"twins in the set-aside file: two records under one id both come back", b + bAgain, later, "", false, 2, "",
       b + bAgain + later, false},
      {"the very line twice in the set-aside file is one record and comes back once", b + b, later, "", false, 1, "",
       b + later, false},
      {"twins: another record of b's id, in a month the save had not written, is not b", a + b, editedA, twinOfB, true, 1,
       "", editedA + b, false},
      {"twins: b's new version beside its twin in the month the save wrote stand for the two", a + b, editedA,
       movedB + twinOfB, false, 0, replaced, editedA, false},
      {"a record of another weekday language joins by date and time, not by its text", a + evening,
       editedA + japaneseB + japaneseLater, "", false, 1, "", editedA + japaneseB + evening + japaneseLater, false},
      {"an id written with leading zeros is the same id: the diary's version stands", a + b, editedA + bWithZeros, "",
       false, 0, replaced, editedA + bWithZeros, false},
      {"a line that is no record is not counted, and is kept", a + note + "\n", editedA, "", false, 0, notes, editedA,
       true},
      {"a note beside a lacking record: the record comes back, the note is kept", note + "\n" + b, later, "", false, 1,
       "", b + later, true},
  };
  const wxString keptNote = m_program.Abs(keptLeftover + "/old/data/2024/202401.txt");
  for (const Case& given : cases) {
    SCOPED_TRACE(given.why);
    Plant({{"data/2024/202401.txt", Utf8(given.setAside)}});
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", Utf8(given.january)));
    unlink(DiaryPath("data/2024/202402.txt").fn_str());
    if (!given.february.empty()) {
      ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202402.txt", Utf8(given.february)));
      if (given.februaryBefore) WrittenBeforeTheSave("data/2024/202402.txt");
    }

    const recovery::Report report = recovery::RecoverDiary(m_program.Abs("kestrum"));
    EXPECT_EQ(Text(report.messages).BeforeFirst('\n'), given.told);
    if (given.lacking == 0) {
      EXPECT_TRUE(report.offered.empty());
      EXPECT_TRUE(report.question.empty());
    } else {
      ASSERT_EQ(report.offered.size(), 1u);
      EXPECT_EQ(report.offered[0].lacking, given.lacking);
      EXPECT_EQ(report.afterNo.entries, Lines({"data/2024/202401.txt"}));
      const wxString told = Text(recovery::TakeBackMonths(m_program.Abs("kestrum"), report.offered));
      EXPECT_TRUE(told.StartsWith("The records of the earlier files that the diary lacked were added")) << told;
      EXPECT_EQ(told.Contains("Lines of these set-aside month files that are no records stay set aside:"),
                given.noteKept);
    }
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), Utf8(given.januaryAfter));
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202402.txt"), Utf8(given.february)) << "February changed";
    // Lines that are no records are told at the opening that finds nothing else to do with them, and
    // kept aside with the folder that held them; nothing is asked again, nor told at a later opening.
    const recovery::Report again = recovery::RecoverDiary(m_program.Abs("kestrum"));
    EXPECT_TRUE(again.offered.empty());
    const wxString toldOfTheNote = given.lacking == 0 ? Text(report.messages) : Text(again.messages);
    EXPECT_EQ(toldOfTheNote.Contains(notes + "\n" + keptNote), given.noteKept) << toldOfTheNote;
    EXPECT_EQ(ReadBytes(keptNote), given.noteKept ? Utf8(given.setAside) : std::string());
    EXPECT_FALSE(m_program.Exists(setAside));
    EXPECT_EQ(Text(recovery::RecoverDiary(m_program.Abs("kestrum")).messages), "");
  }
}

// A record is known by its id within its year: ids start anew each year, so an id that another
// year holds says nothing of this one. Whatever the leftover holds, every record stands once after
// the opening and none is lost: a month put back whole is compared with the rest of the diary, what
// is held back or was never put in stays in the leftover and is named, and the question says which
// file holds which version of a record it offers. The months the opening leaves in the diary are
// registered.
TEST_F(DiaryRecoveryTest, EveryRecordStandsOnceByItsIdWithinItsYearAndWhatIsNotPutInIsKeptAndNamed) {
  const wxString old2026 = Line("1001", "2026/11/20 (Fri) 10:00:00", "memo, as it was in November");
  const wxString moved2026 = Line("1001", "2026/12/01 (Tue) 10:00:00", "memo, moved to December");
  const wxString other2024 = Line("1001", "2024/01/08 (Mon) 10:00:00", "2024's own 1001");
  const wxString last2025 = Line("2075", "2025/12/31 (Wed) 10:00:00", "the year's last");
  const wxString moved2025 = Line("2075", "2025/01/02 (Thu) 10:00:00", "the year's last, moved to January");
  const wxString stays2025 = Line("2074", "2025/12/30 (Tue) 10:00:00", "stays in December");
  const wxString twin2075 = Line("2075", "2025/01/15 (Wed) 10:00:00", "another record under 2075");
  const wxString kept = m_program.Abs(leftover);
  const wxString keptAside = m_program.Abs(keptLeftover);
  // What becomes of the leftover: it stays for the question asked again at the next opening, it is
  // kept aside once what stays of it is told, or it goes with its last file.
  enum class Leftover { kStays, kKeptAside, kGone };
  struct Case {
    const char* why;
    std::vector<std::pair<wxString, std::string>> setAside, staged, diary;
    wxString told;                      // every message, its entries a line each
    wxArrayString question;             // the question's entries (none: no question)
    std::map<wxString, wxString> after;  // month files of the diary after the opening
    Leftover leftover;
    wxArrayString before = {};          // months of the diary the save had not written (dated before it)
  };
  const std::vector<Case> cases = {
      {"a set-aside record whose id only another year holds is lacking, and offered",
       {{"data/2026/202611.txt", Utf8(old2026)}},
       {},
       {{"data/2026/202611.txt", ""}, {"data/2024/202401.txt", Utf8(other2024)}},
       "",
       Lines({"data/2026/202611.txt: 1 record of the earlier file is not in the diary (set aside in " + kept + ")"}),
       {{"data/2026/202611.txt", ""}, {"data/2024/202401.txt", other2024}},
       Leftover::kStays},
      {"the record moved to December by a save cut off: its new version, never put in, is kept and named "
       "beside the question that offers the earlier one",
       {{"data/2026/202611.txt", Utf8(old2026)}, {"data/2026/202612.txt", ""}},
       {{"data/2026/202612.txt", Utf8(moved2026)}},
       {{"data/2026/202611.txt", ""}, {"data/2024/202401.txt", Utf8(other2024)}},
       m_putBack + "\ndata/2026/202612.txt\n"
           "That save or restore had made these files for the diary and had not put them in; they are not in the "
           "diary and are kept:\n" + kept + "/new/kestrum/data/2026/202612.txt",
       Lines({"data/2026/202611.txt: 1 record of the earlier file is not in the diary (set aside in " + kept + ")",
              "data/2026/202611.txt: the record 1001 (2026) stands in the version that save or restore wrote, kept in " +
                  kept + "/new/kestrum/data/2026/202612.txt"}),
       {{"data/2026/202611.txt", ""}, {"data/2026/202612.txt", ""}, {"data/2024/202401.txt", other2024}},
       Leftover::kStays},
      {"a month the diary lacks whose record the save moved to January goes back without it; the earlier "
       "December is held back whole, the new one kept, both kept aside with the leftover",
       {{"data/2025/202512.txt", Utf8(stays2025 + last2025)}, {"data/2025/202501.txt", Utf8(stays2025.Left(0))}},
       {{"data/2025/202512.txt", Utf8(stays2025)}},
       {{"data/2025/202501.txt", Utf8(moved2025)}, {"data/2024/202412.txt", Utf8(Line("2075", "2024/12/31 (Tue) 10:00:00"))}},
       m_putBack + "\ndata/2025/202512.txt\n"
           "A save or restore with a mark this installation cannot check had replaced these month files; whether it "
           "finished, this installation cannot tell. Every record of the earlier files stands in them, in the version "
           "that save or restore wrote, so the earlier files were removed:\ndata/2025/202501.txt\n"
           "These months were put back without records that stand in another month file of the diary (that save "
           "or restore had moved them there, and the diary's version stands, once). Their earlier files are kept as "
           "they were:\ndata/2025/202512.txt: the record 2075 (2025) stands in data/2025/202501.txt; the earlier "
           "file is kept in " + keptAside + "/held/data/2025/202512.txt",
       {},
       {{"data/2025/202501.txt", moved2025}, {"data/2025/202512.txt", stays2025},
        {"data/2024/202412.txt", Line("2075", "2024/12/31 (Tue) 10:00:00")}},
       Leftover::kKeptAside},
      {"twins: a month the diary lacks whose record's id a month the save had not written holds for another "
       "record goes back whole",
       {{"data/2025/202512.txt", Utf8(stays2025 + last2025)}},
       {},
       {{"data/2025/202501.txt", Utf8(twin2075)}},
       m_putBack + "\ndata/2025/202512.txt",
       {},
       {{"data/2025/202501.txt", twin2075}, {"data/2025/202512.txt", stays2025 + last2025}},
       Leftover::kGone,
       Lines({"data/2025/202501.txt"})},
      {"a new version that adds nothing to the diary goes with the leftover",
       {{"data/2024/202401.txt", Utf8(a + b)}},
       {{"data/2024/202401.txt", Utf8(a)}, {"data/2024/202402.txt", ""}},
       {},
       m_putBack + "\ndata/2024/202401.txt",
       {},
       {{"data/2024/202401.txt", a + b}},
       Leftover::kGone},
  };
  for (const Case& given : cases) {
    SCOPED_TRACE(given.why);
    wxFileName::Rmdir(DiaryPath("data"), wxPATH_RMDIR_RECURSIVE);
    Plant(given.setAside, given.staged);
    for (const auto& [relative, bytes] : given.diary) ASSERT_TRUE(m_program.WriteFile("kestrum/" + relative, bytes));
    for (const wxString& relative : given.before) WrittenBeforeTheSave(relative);

    const recovery::Report report = recovery::RecoverDiary(m_program.Abs("kestrum"));
    EXPECT_EQ(Utf8(Text(report.messages)), Utf8(given.told));
    EXPECT_EQ(Utf8(wxJoin(report.question.entries, '\n')), Utf8(wxJoin(given.question, '\n')));
    std::map<wxString, wxString> after;
    for (const auto& [path, bytes] : FilesBelow(DiaryPath("data"))) after["data/" + path] = wxString::FromUTF8(bytes);
    EXPECT_EQ(after, given.after);
    EXPECT_EQ(m_program.Exists(leftover), given.leftover == Leftover::kStays);
    EXPECT_EQ(m_program.Exists(keptLeftover), given.leftover == Leftover::kKeptAside);
    // A month held back is kept as the earlier file, byte for byte.
    for (const wxString& folder : {leftover, keptLeftover})
      if (m_program.Exists(folder + "/held/data/2025/202512.txt")) {
        EXPECT_EQ(m_program.ReadFile(folder + "/held/data/2025/202512.txt"), Utf8(stays2025 + last2025));
      }
    // Nothing of it is lost at the next opening either: the question is asked again, never removed
    // unread; what was kept aside is told no more.
    const recovery::Report again = recovery::RecoverDiary(m_program.Abs("kestrum"));
    EXPECT_EQ(!again.offered.empty(), given.leftover == Leftover::kStays);
    if (given.leftover != Leftover::kStays) {
      EXPECT_EQ(Text(again.messages), "");
    }
    EXPECT_EQ(m_program.Exists(leftover), given.leftover == Leftover::kStays);
    // Every month the opening left in the diary is registered, so that the viewers show it.
    const wxArrayString registered = Index().RegisteredMonthFiles();
    for (const auto& [relative, text] : after) {
      const bool setAside = std::any_of(given.setAside.begin(), given.setAside.end(),
                                        [&](const auto& file) { return file.first == relative; });
      if (setAside) {
        EXPECT_NE(registered.Index(relative.AfterLast('/')), wxNOT_FOUND) << relative;
      }
    }
  }
}

// Only what has a place in the diary's layout is put back where the diary lacks it; anything else
// a leftover holds stays where it is, and no folder is made for it in the diary.
TEST_F(DiaryRecoveryTest, OnlyFilesWithAPlaceInTheDiarysLayoutArePutBack) {
  struct Case {
    const char* why;
    wxString relative;
    bool putBack;
  };
  const std::vector<Case> cases = {
      {"a month file at its month's place", "data/2024/202402.txt", true},
      {"the settings file", "kestrum.cfg", true},
      {"a list file of the diary", "keyword_list.cfg", true},
      {"the data-changed flag", "DataIsChanged.flg", true},
      {"a picture in a year's picture folder", "data/2023/img/20230105_1_lin.png", true},
      {"a picture whose extension is written in capitals", "data/2023/img/20230105_1_org.JPG", true},
      {"a folder named as a month would stand where the month belongs", "data/2024/202411.txt/f", false},
      {"a month at another year's place", "data/2023/202402.txt", false},
      {"a month file's name with no year folder", "data/202402.txt", false},
      {"a name of dots in the root", "...", false},
      {"a folder of dots in the root", "..x/f", false},
      {"a settings file the diary has no use for", "newfile.cfg", false},
      {"a design of the program folder", "design/x.htm", false},
      {"a hidden file in a year's picture folder", "data/2023/img/.x.png", false},
      {"a file that is no picture in a year's picture folder", "data/2023/img/notes.txt", false},
      {"a picture in a folder of a picture folder", "data/2023/img/sub/x.png", false},
  };
  for (const Case& given : cases) {
    SCOPED_TRACE(given.why);
    unlink(DiaryPath("kestrum.cfg").fn_str());
    unlink(DiaryPath("keyword_list.cfg").fn_str());
    wxFileName::Rmdir(DiaryPath("data"), wxPATH_RMDIR_RECURSIVE);
    Plant({{given.relative, "planted\n"}});
    const auto before = TreeSnapshot(m_program.Abs("kestrum"));

    const recovery::Report report = recovery::RecoverDiary(m_program.Abs("kestrum"));
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].text.StartsWith("A save or restore with a mark this installation cannot check"), given.putBack)
        << report.messages[0].text;
    if (given.putBack) {
      EXPECT_EQ(Utf8(wxJoin(report.messages[0].entries, '|')), Utf8(given.relative));
      EXPECT_EQ(m_program.ReadFile("kestrum/" + given.relative), "planted\n");
      EXPECT_FALSE(m_program.Exists(leftover)) << "the leftover goes with its last file";
    } else {
      // Told once, the leftover is moved aside as it stands: nothing else changes.
      EXPECT_EQ(Utf8(wxJoin(report.messages[0].entries, '|')),
                Utf8(m_program.Abs(keptLeftover + "/old/" + given.relative)));
      EXPECT_EQ(SnapshotChanges(Renamed(before, Utf8(leftover.AfterFirst('/')), Utf8(keptLeftover.AfterFirst('/'))),
                                TreeSnapshot(m_program.Abs("kestrum"))),
                "");
      EXPECT_FALSE(wxDirExists(DiaryPath("data/2024"))) << "a folder was made for it";
      EXPECT_TRUE(recovery::RecoverDiary(m_program.Abs("kestrum")).messages.empty()) << "told again";
    }
  }
}

// A restore's leftover holding the data-changed flag, which marks that records were changed and
// holds nothing else: whichever copy of it stands, the flag is never kept nor told as kept.
TEST_F(DiaryRecoveryTest, TheDataChangedFlagOfAnUnfinishedRestoreIsNeverKept) {
  const wxString restore = "kestrum/restore_20240101_000000";
  const std::string flag = "DataIsChanged_ForCentral";
  struct Case {
    const char* why;
    std::string setAside;  // the diary's flag the restore had set aside ("" none)
    std::string inDiary;   // the flag the diary holds now ("" none)
    std::string unpacked;  // the archive's flag, unpacked and not put in ("" none)
    wxString putBack;      // what is told as put back
    std::string after;     // the diary's flag after the opening
  };
  const std::vector<Case> cases = {
      {"set aside, the archive's in its place", flag, flag, "", "data/2024/202401.txt", flag},
      {"set aside, one an earlier version wrote in its place", flag, "changed\n", "", "data/2024/202401.txt",
       "changed\n"},
      {"set aside, none in its place: put back", flag, "", "", "DataIsChanged.flg\ndata/2024/202401.txt", flag},
      {"the archive's never put in, the diary holding none", "", "", flag, "data/2024/202401.txt", ""},
  };
  for (const Case& given : cases) {
    SCOPED_TRACE(given.why);
    wxFileName::Rmdir(m_program.Abs(restore), wxPATH_RMDIR_RECURSIVE);
    unlink(DiaryPath("DataIsChanged.flg").fn_str());
    unlink(DiaryPath("data/2024/202401.txt").fn_str());
    ASSERT_TRUE(m_program.WriteFile(restore + "/restore.mark", "Tavimor restore in progress\n"));
    // A month the restore had set aside too, which the diary lacks.
    ASSERT_TRUE(m_program.WriteFile(restore + "/old/data/2024/202401.txt", Utf8(a)));
    for (const auto& [bytes, path] : {std::make_pair(given.setAside, restore + "/old/DataIsChanged.flg"),
                                      std::make_pair(given.inDiary, wxString("kestrum/DataIsChanged.flg")),
                                      std::make_pair(given.unpacked, restore + "/new/kestrum/DataIsChanged.flg")}) {
      if (!bytes.empty()) {
        ASSERT_TRUE(m_program.WriteFile(path, bytes));
      }
    }

    const recovery::Report report = recovery::RecoverDiary(m_program.Abs("kestrum"));
    EXPECT_EQ(Utf8(Text(report.messages)), Utf8(m_putBack + "\n" + given.putBack));
    EXPECT_EQ(ReadBytes(DiaryPath("DataIsChanged.flg")), given.after);
    EXPECT_TRUE(DiaryFolders("restore_*").empty());
    EXPECT_TRUE(DiaryFolders("kept_*").empty());
  }
}

// A restore of an archive whose February holds a record that was moved to March since, cut off
// (in a process of its own) once the archive's February was in and March, which the archive lacks,
// set aside. Another installation then puts March back without the record, which stands in the
// archive's February, and leaves the diary's own February set aside, its question not answered Yes.
// This installation's undo takes February back to the diary's and the record back into March: the
// diary is as it was before the restore, and told so.
TEST_F(DiaryRecoveryTest, AnUndoPutsBackWhatAnotherInstallationHeldBackOfAMonth) {
  const wxString inFebruary = Line("1001", "2024/02/05 (Mon) 10:00:00", "February's, written since the backup");
  const wxString inMarch = Line("1002", "2024/03/11 (Mon) 09:30:00", "moved to March since the backup");
  const wxString archived = Line("1002", "2024/02/11 (Sun) 09:30:00", "as the backup holds it");
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202402.txt", Utf8(inFebruary)));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202403.txt", Utf8(inMarch)));
  const wxString diary = m_program.Abs("kestrum");
  // Steps: the plan, February and March set aside, February moved in.
  ASSERT_TRUE(KillChildAtStep(3, [&](const StopAtStep& stopHere) {
    StagedCommit restore(diary, StagedCommit::kRestorePurpose);
    const wxString february = "data/2024/202402.txt";
    if (!restore.Usable() || !restore.MakeStagedParent(february) || !WriteBytes(restore.StagedPath(february), Utf8(archived)))
      return;
    restore.Commit(Lines({"data/2024/202403.txt"}), stopHere);
  }));
  ASSERT_FALSE(m_program.Exists("kestrum/data/2024/202403.txt"));
  {
    const ProgramFolder another;
    const recovery::Report report = recovery::RecoverDiary(diary);
    const wxString told = Text(report.messages);
    EXPECT_TRUE(told.Contains("data/2024/202403.txt: the record 1002 (2024) stands in data/2024/202402.txt")) << told;
    ASSERT_EQ(report.offered.size(), 1u) << "February's own record is offered back";
  }
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202403.txt"), "");

  const recovery::Report report = recovery::RecoverDiary(diary);
  EXPECT_EQ(Text(report.messages),
            "A restore that did not finish was found and undone.\nThe diary is as it was before that restore.");
  EXPECT_TRUE(report.offered.empty());
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202402.txt"), Utf8(inFebruary));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202403.txt"), Utf8(inMarch));
  EXPECT_TRUE(DiaryFolders("restore_*").empty());
  EXPECT_TRUE(DiaryFolders("kept_*").empty()) << "nothing is left to keep";
}

// The months a recovery writes from a set-aside file and from the diary's own keep the bytes of every
// line, those that are no UTF-8 included: a hand edit in Latin-1 ("café" with its é as E9) and a
// record written in CP932 ("日記"), in a month whose last line has no line end.
TEST_F(DiaryRecoveryTest, TheMonthsARecoveryWritesKeepTheBytesOfEveryLine) {
  const auto withBytes = [](const wxString& line, const std::string& bytes) {
    std::string text = Utf8(line);
    text.replace(text.find('@'), 1, bytes);
    return text;
  };
  const std::string latin1 = withBytes(Line("1", "2024/01/05 (Fri) 10:00:00", "caf@ au lait"), "\xE9");
  std::string cp932 = withBytes(Line("2", "2024/01/06 (Sat) 10:00:00", "@"), "\x93\xFA\x8B\x4C");
  cp932.pop_back();
  const std::string stays = withBytes(Line("2074", "2025/12/30 (Tue) 10:00:00", "caf@"), "\xE9");
  const std::string moved = Utf8(Line("2075", "2025/01/02 (Thu) 10:00:00", "moved to January"));
  struct Case {
    const char* why;
    std::vector<std::pair<wxString, std::string>> setAside, diary;
    std::function<void(const recovery::Report&)> answer;
    std::map<wxString, std::string> after;  // month files of the diary afterwards
  };
  const std::vector<Case> cases = {
      {"the record the diary lacks taken back into its month, beside the diary's own in CP932",
       {{"data/2024/202401.txt", latin1}},
       {{"data/2024/202401.txt", cp932}},
       [&](const recovery::Report& report) {
         ASSERT_EQ(report.offered.size(), 1u);
         recovery::TakeBackMonths(m_program.Abs("kestrum"), report.offered);
       },
       {{"data/2024/202401.txt", latin1 + cp932 + "\n"}}},
      {"a month the diary lacks put back without the record that stands in another month",
       {{"data/2025/202512.txt", stays + Utf8(Line("2075", "2025/12/31 (Wed) 10:00:00", "the year's last"))}},
       {{"data/2025/202501.txt", moved}},
       [](const recovery::Report& report) { EXPECT_TRUE(report.offered.empty()); },
       {{"data/2025/202501.txt", moved}, {"data/2025/202512.txt", stays}}},
  };
  for (const Case& given : cases) {
    SCOPED_TRACE(given.why);
    wxFileName::Rmdir(DiaryPath("data"), wxPATH_RMDIR_RECURSIVE);
    Plant(given.setAside);
    for (const auto& [relative, bytes] : given.diary) ASSERT_TRUE(m_program.WriteFile("kestrum/" + relative, bytes));
    given.answer(recovery::RecoverDiary(m_program.Abs("kestrum")));
    std::map<wxString, std::string> after;
    for (const auto& [path, bytes] : FilesBelow(DiaryPath("data"))) after["data/" + path] = bytes;
    EXPECT_EQ(after, given.after);
  }
}

// A set-aside month larger than any month file is neither read nor put over the diary's: kept and
// told with the bound. A sparse file, so that nothing large is written.
TEST_F(DiaryRecoveryTest, ASetAsideMonthLargerThanAMonthFileCanHoldIsKeptUnread) {
  Plant({{"data/2024/202401.txt", Utf8(a)}});
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", Utf8(later)));
  ASSERT_EQ(truncate(m_program.Abs(setAside).fn_str(), recovery::kLargestMonthFile + 1), 0);

  const recovery::Report report = recovery::RecoverDiary(m_program.Abs("kestrum"));
  const wxString keptAside = keptLeftover + "/old/data/2024/202401.txt";
  EXPECT_EQ(Utf8(Text(report.messages)), Utf8("These set-aside files are larger than a month file can hold (16 MiB); they were not "
                                   "read and are kept as they are:\n" +
                                       m_program.Abs(keptAside)));
  EXPECT_TRUE(report.offered.empty());
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), Utf8(later));
  EXPECT_TRUE(m_program.Exists(keptAside));
}

// The set-aside file given another body between its look and its rename (anything that can write
// the diary folder may): what arrived in the diary goes back out, and it is told, not as put back.
TEST_F(DiaryRecoveryTest, ASetAsideFileSwappedWhileItIsPutBackGoesOutOfTheDiaryAgain) {
  const wxString outside = m_program.Abs("outside.txt");
  struct Case {
    const char* why;
    std::function<void(const wxString& path)> swap;
  };
  const std::vector<Case> cases = {
      {"a link to a file outside the diary", [&](const wxString& path) { symlink(outside.fn_str(), path.fn_str()); }},
      {"a second name of a file outside the diary", [&](const wxString& path) { link(outside.fn_str(), path.fn_str()); }},
      {"another file in its place (plain, but not the one looked at)",
       [&](const wxString& path) {
         ASSERT_TRUE(WriteBytes(path + ".new", "another\n"));
         ASSERT_EQ(rename((path + ".new").fn_str(), path.fn_str()), 0);
       }},
  };
  for (const Case& given : cases) {
    SCOPED_TRACE(given.why);
    ASSERT_TRUE(WriteBytes(outside, "outside\n"));
    unlink(DiaryPath("data/2024/202401.txt").fn_str());
    Plant({{"data/2024/202401.txt", Utf8(a)}});
    const wxString path = m_program.Abs(setAside);
    bool swapped = false;
    int held = -1;
    LoadSave::SetFileCallHook([&] {
      if (swapped) return;
      swapped = true;
      // The file looked at is kept open, so that what takes its name is another file.
      held = open(path.fn_str(), O_RDONLY);
      unlink(path.fn_str());
      given.swap(path);
    });
    const recovery::Report report = recovery::RecoverDiary(m_program.Abs("kestrum"));
    LoadSave::SetFileCallHook({});
    close(held);
    ASSERT_TRUE(swapped);
    // It went back where it was, and was kept aside with its folder.
    const wxString keptAside = m_program.Abs(keptLeftover + "/old/data/2024/202401.txt");
    EXPECT_EQ(Utf8(Text(report.messages)), Utf8("These set-aside files changed while they were being put back (another program is "
                                     "at work in the diary folder); they were taken out of the diary again and are "
                                     "kept:\n" +
                                         keptAside));
    EXPECT_FALSE(wxFileName::Exists(DiaryPath("data/2024/202401.txt"), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_TRUE(wxFileName::Exists(keptAside, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_EQ(ReadBytes(outside), "outside\n");
  }
}

// The diary on a drive that keeps no owners or modes (a USB stick, where a rename cannot be told not
// to replace): a leftover this installation cannot tell for its own is told once and moved aside
// there as it is, and no later opening tells it again.
class DiaryRecoveryOnOwnerlessDriveTest : public OnOwnerlessDrive<DiaryRecoveryTest> {};

TEST_F(DiaryRecoveryOnOwnerlessDriveTest, ALeftoverThisInstallationCannotTellIsToldOnceAndKeptAsideThere) {
  const wxString keptCopy = "data/2024/.202401.txt.tavimor-Ab12Z9Ab12Z9.kept";
  struct Case {
    const char* why;
    std::function<void()> plant;
    wxString from, to;  // where it stood and where it is kept (relative to the diary folder; "" for a kept copy's)
  };
  const std::vector<Case> cases = {
      {"a save's folder with its new months, nothing set aside",
       [&] { Plant({}, {{"data/2024/202401.txt", Utf8(a)}}); }, leftover.AfterFirst('/'), keptLeftover.AfterFirst('/')},
      {"a kept copy of a save", [&] { ASSERT_TRUE(m_program.WriteFile("kestrum/" + keptCopy, Utf8(a))); }, keptCopy, ""},
  };
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", Utf8(a + b)));
  for (const Case& given : cases) {
    SCOPED_TRACE(given.why);
    given.plant();
    const auto before = TreeSnapshot(m_program.Abs("kestrum"));
    const recovery::Report report = recovery::RecoverDiary(m_program.Abs("kestrum"));
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_TRUE(report.messages[0].text.StartsWith("Files of a save or restore were found"));
    ASSERT_EQ(report.messages[0].entries.size(), 1u);
    const wxString kept = report.messages[0].entries[0];
    wxString to = given.to;
    if (to.empty()) {
      const wxArrayString keptFiles = DiaryFolders("kept_files_*");
      ASSERT_EQ(keptFiles.size(), 1u);
      to = keptFiles[0] + "/" + keptCopy;
    }
    EXPECT_EQ(kept, DiaryPath(to));
    auto moved = Renamed(before, Utf8(given.from), Utf8(to));
    // A kept copy's kept folder is made for it.
    for (wxString folder = to.BeforeLast('/'); !folder.empty() && !before.count(Utf8(folder)); folder = folder.BeforeLast('/'))
      moved[Utf8(folder)] = "folder";
    EXPECT_EQ(SnapshotChanges(moved, TreeSnapshot(m_program.Abs("kestrum"))), "");
    EXPECT_TRUE(recovery::RecoverDiary(m_program.Abs("kestrum")).messages.empty()) << "told again";
    for (const wxString& folder : DiaryFolders("kept_*")) wxFileName::Rmdir(DiaryPath(folder), wxPATH_RMDIR_RECURSIVE);
  }
}

}  // namespace
