// The simple and the advanced search over a small diary: the controls set as a user sets them,
// then "Search"; presetting from a condition; the clear buttons, the calendar buttons, Cancel and
// the close box.

#include "SearchFixture.h"

#include "search/HtmlViewDetailedSearch.h"
#include "search/HtmlViewSimpleSearch.h"
#include "support/CalendarAnswer.h"

#include <functional>
#include <memory>

namespace {

// Positions of the keyword items in each of the three keyword lists, in list order. A condition
// writes its chosen keywords in this order, not in click order: clicking kDog and then kCat gives
// "cat dog ".
enum Keyword { kCat, kCategory, kDog, kWildcat };
// Numbers passed to Tick and Ticked, which the loops below check from 1 to 19; boxes without a
// name here are not used by name in this file. Each slot box covers four hours: kSlot01 writes "
// 01:  02:  03:  04: ", kSlot13 covers 13 to 16, and kSlot21 covers 21 to 24.
enum Box { kSun = 1, kCloud = 2, kRain = 3, kMonday = 8, kSaturday = 13, kSlot01 = 14, kSlot13 = 17, kSlot21 = 19 };

// What one search leaves behind: the dialog's m_ok, the ids of its hits joined in hit order with
// no separator, and the condition in readable form.
struct SearchRun {
  bool ok;
  std::string ids;
  std::string condition;
};

// Works for either dialog type, because both are built from (condition, records, parent) and
// expose m_ok, m_hits and m_condition. Each dialog opens on an empty condition, so the only
// restrictions are the ones act sets.
template <class Dialog>
SearchRun SearchWith(const wxArrayString& records, wxWindow* parent, const std::function<void(wxDialog*)>& act) {
  Dialog dialog("", records, parent);
  dialog.Show();
  // The dialog is shown and its pending events are handled before act runs, so the controls are
  // set on a live window as a user would set them.
  PumpEvents();
  act(&dialog);
  // Search is expected to close the dialog. The results are read afterwards from its members.
  Press(&dialog, "ID_BUTTON_SEARCH2");
  EXPECT_FALSE(dialog.IsShown()) << "Search closes the dialog";
  std::string ids;
  // Joining the ids without a separator works because every diary id is one character: "234" means
  // records 2, 3 and 4.
  for (const wxString& record : dialog.m_hits) ids += Index().GetRecordField(record, "id").utf8_str();
  return {dialog.m_ok, ids, Readable(dialog.m_condition)};
}

}  // namespace

class SearchDialogsTest : public SearchDiaryTest {};

TEST_F(SearchDialogsTest, ControlsGiveTheirHitsAndCondition) {
  // One case, checked by the advanced dialog and, unless advancedOnly, by the simple one.
  // advancedOnly marks cases that use controls the simple dialog lacks: the weather, weekday and
  // slot boxes and the none-of keyword list.
  struct Row {
    const char* why;
    bool advancedOnly;
    std::function<void(wxDialog*)> act;
    const char* ids;
    const char* condition;
  };
  // In readable form a condition is nine parts, each ended by "~": marks, start date, end date,
  // all-of keywords, any-of keywords, none-of keywords, all-of words, any-of words, no words. For
  // example, "~~~cat ~~~~~~" holds only "cat " in the fourth part.
  const Row rows[] = {
      {"every control empty: all records, nine empty parts", false, [](wxDialog*) {}, "12345", "~~~~~~~~~"},
      {"a weather is sought in the weather field only", true, [](wxDialog* d) { Tick(d, kSun); }, "12",
       "Sun ~~~~~~~~~"},
      {"Rain finds neither Bigrain nor a Rain of the text", true, [](wxDialog* d) { Tick(d, kRain); }, "3",
       "Rain ~~~~~~~~~"},
      {"two weathers: either", true, [](wxDialog* d) { Tick(d, kCloud), Tick(d, kRain); }, "23",
       "Cloud Rain ~~~~~~~~~"},
      {"a weekday", true, [](wxDialog* d) { Tick(d, kMonday); }, "25", " (月)  ~~~~~~~~~"},
      {"weather and weekday: both", true, [](wxDialog* d) { Tick(d, kSun), Tick(d, kMonday); }, "2",
       "Sun  (月)  ~~~~~~~~~"},
      {"21-24 also finds the hour 00", true, [](wxDialog* d) { Tick(d, kSlot21); }, "235",
       " 21:  22:  23:  24: ~~~~~~~~~"},
      {"two slots", true, [](wxDialog* d) { Tick(d, kSlot01), Tick(d, kSlot13); }, "1",
       " 01:  02:  03:  04:  13:  14:  15:  16: ~~~~~~~~~"},
      {"both date bounds are included", false,
       [](wxDialog* d) { Type(d, "ID_TEXTCTRL_FINDINTIME", "2010/1/4"), Type(d, "ID_TEXTCTRL_FINDOUTTIME", "2010/1/9"); },
       "234", "~2010/1/4~2010/1/9~~~~~~~"},
      {"a date with a time after it: the date before the blank restricts, the text is stored whole", false,
       [](wxDialog* d) { Type(d, "ID_TEXTCTRL_FINDINTIME", "2010/01/06 10:00"); }, "45", "~2010/01/06 10:00~~~~~~~~"},
      {"a date field of blanks only is no bound", false, [](wxDialog* d) { Type(d, "ID_TEXTCTRL_FINDOUTTIME", "  "); },
       "12345", "~~~~~~~~~"},
      {"a start after the end finds nothing", false,
       [](wxDialog* d) { Type(d, "ID_TEXTCTRL_FINDINTIME", "2010/1/9"), Type(d, "ID_TEXTCTRL_FINDOUTTIME", "2010/1/4"); },
       "", "~2010/1/9~2010/1/4~~~~~~~"},
      {"a keyword matches whole keyword items only: cat is not wildcat", false,
       [](wxDialog* d) { ClickItem(d, "ID_LISTBOX_KEY_ALL", kCat); }, "14", "~~~cat ~~~~~~"},
      {"all of two keywords, written in list order", false,
       [](wxDialog* d) { ClickItem(d, "ID_LISTBOX_KEY_ALL", kDog), ClickItem(d, "ID_LISTBOX_KEY_ALL", kCat); }, "4",
       "~~~cat dog ~~~~~~"},
      {"any of two keywords", false,
       [](wxDialog* d) { ClickItem(d, "ID_LISTBOX_KEY_ANY", kCategory), ClickItem(d, "ID_LISTBOX_KEY_ANY", kDog); },
       "234", "~~~~category dog ~~~~~"},
      {"a second click takes a keyword back", false,
       [](wxDialog* d) {
         // The comma operator runs the clicks in order. The third click takes category back, so
         // only dog is left: the condition holds "dog " in the any-of part and finds record 4.
         ClickItem(d, "ID_LISTBOX_KEY_ANY", kCategory), ClickItem(d, "ID_LISTBOX_KEY_ANY", kDog),
             ClickItem(d, "ID_LISTBOX_KEY_ANY", kCategory);
       },
       "4", "~~~~dog ~~~~~"},
      {"none of a keyword", true, [](wxDialog* d) { ClickItem(d, "ID_LISTBOX_KEY_NOT", kCat); }, "235",
       "~~~~~cat ~~~~"},
      {"a keyword in all-of and none-of leaves nothing", true,
       [](wxDialog* d) { ClickItem(d, "ID_LISTBOX_KEY_ALL", kDog), ClickItem(d, "ID_LISTBOX_KEY_NOT", kDog); }, "",
       "~~~dog ~~dog ~~~~"},
      {"all words, split at an ideographic space, stored as typed", false,
       [](wxDialog* d) { Type(d, "ID_TEXTCTRL_TEXT_ALL", wxString::FromUTF8("apple\u3000pear")); }, "1",
       "~~~~~~apple\u3000pear~~~"},
      {"any word, in the diary text only", false,
       [](wxDialog* d) { Type(d, "ID_TEXTCTRL_TEXT_ANY", "banana  Sun"); }, "34", "~~~~~~~banana  Sun~~"},
      {"no word", false, [](wxDialog* d) { Type(d, "ID_TEXTCTRL_Text_NOT", "apple"); }, "345", "~~~~~~~~apple~"},
      {"blanks only restrict nothing and are kept", false, [](wxDialog* d) { Type(d, "ID_TEXTCTRL_TEXT_ANY", "   "); },
       "12345", "~~~~~~~   ~~"},
      {"a typed U+0008 does not split the condition", false,
       [](wxDialog* d) { Type(d, "ID_TEXTCTRL_TEXT_ALL", RecordText("app~le")); }, "12", "~~~~~~apple~~~"},
  };
  // Every row runs through the advanced dialog. Rows for both dialogs must then give the same ids
  // and the same condition in the simple one.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // A fresh dialog per run, so no selection carries over from an earlier row.
    const SearchRun advanced = SearchWith<HtmlViewDetailedSearch>(m_records, m_frame, row.act);
    EXPECT_TRUE(advanced.ok);
    EXPECT_EQ(advanced.ids, row.ids);
    EXPECT_EQ(advanced.condition, row.condition);
    if (row.advancedOnly) continue;
    const SearchRun simple = SearchWith<HtmlViewSimpleSearch>(m_records, m_frame, row.act);
    EXPECT_TRUE(simple.ok);
    EXPECT_EQ(simple.ids, row.ids) << "simple";
    EXPECT_EQ(simple.condition, row.condition) << "simple";
  }
}

// A diary written partly in English: a weekday box finds its day by the records' dates, whichever
// language wrote their times, and the condition it writes, handed to the next dialog as a viewer
// hands its last one (or as a saved search is), checks the box again and finds the same.
TEST_F(SearchDialogsTest, AWeekdayBoxFindsItsDayInRecordsWrittenInEnglishToo) {
  // A copy, so the fixture's records stay unchanged. Record 6 falls on Monday 2010/01/11, while
  // record 7 is a Thursday, so only 6 joins the Monday hits 2 and 5.
  wxArrayString records = m_records;  // 2 and 5 are Mondays written in Japanese
  const std::pair<const char*, const char*> english[] = {{"6", "2010/01/11 (Mon) 08:00:00"},
                                                          {"7", "2010/01/07 (Thu) 08:00:00"}};
  // Each added record holds nothing but an id line and a time line, built into one record line by
  // the index.
  for (const auto& [id, time] : english) {
    wxArrayString lines;
    lines.Add(wxString("Tavimor_Id=") + id);
    lines.Add(wxString("Tavimor_Time=") + time);
    records.Add(Index().MakeRecordLine(lines));
  }
  const SearchRun monday =
      SearchWith<HtmlViewDetailedSearch>(records, m_frame, [](wxDialog* d) { Tick(d, kMonday); });
  EXPECT_EQ(monday.ids, "256");
  EXPECT_EQ(monday.condition, " (月)  ~~~~~~~~~");

  // RecordText turns the readable condition back into stored form, so the second dialog is preset
  // from exactly what the first one wrote.
  HtmlViewDetailedSearch again(RecordText(monday.condition), records, m_frame);
  for (int box = 1; box <= 19; ++box) EXPECT_EQ(Ticked(&again, box), box == kMonday) << "box " << box;
  Press(&again, "ID_BUTTON_SEARCH2");
  std::string ids;
  for (const wxString& record : again.m_hits) ids += Index().GetRecordField(record, "id").utf8_str();
  EXPECT_EQ(ids, "256");
}

// An empty record array still completes a search. m_ok is set, there are no hits, and the
// condition is nine empty parts.
TEST_F(SearchDialogsTest, NoRecordsGivenStillSearches) {
  const wxArrayString none;
  HtmlViewSimpleSearch dialog("", none, m_frame);
  Press(&dialog, "ID_BUTTON_SEARCH2");
  EXPECT_TRUE(dialog.m_ok);
  EXPECT_TRUE(dialog.m_hits.empty());
  EXPECT_EQ(Readable(dialog.m_condition), "~~~~~~~~~");
}

TEST_F(SearchDialogsTest, AdvancedDialogPresetsEveryControlFromACondition) {
  // Worked split: the marks part ticks Sun, Monday and the 21–24 slot; the dates are 2010/1/4 and
  // 2010/1/09; the keyword parts are category, dog and cat; the word parts are x, y and z.
  const wxString condition = RecordText("Sun  (月)   21:  22:  23:  24: ~2010/1/4~2010/1/09~category ~dog ~cat ~x~y~z~");
  HtmlViewDetailedSearch dialog(condition, m_records, m_frame);
  for (int box = 1; box <= 19; ++box)
    EXPECT_EQ(Ticked(&dialog, box), box == kSun || box == kMonday || box == kSlot21) << "box " << box;
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_FINDINTIME"), "2010/1/4");
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_FINDOUTTIME"), "2010/1/09");
  // Whole items only: "category" does not choose cat, "cat" does not choose wildcat.
  EXPECT_EQ(SelectedItems(&dialog, "ID_LISTBOX_KEY_ALL"), std::vector<int>{kCategory});
  EXPECT_EQ(SelectedItems(&dialog, "ID_LISTBOX_KEY_ANY"), std::vector<int>{kDog});
  EXPECT_EQ(SelectedItems(&dialog, "ID_LISTBOX_KEY_NOT"), std::vector<int>{kCat});
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_TEXT_ALL"), "x");
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_TEXT_ANY"), "y");
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_Text_NOT"), "z");
  // Searching again writes the same condition.
  Press(&dialog, "ID_BUTTON_FIND");
  // Compared in stored form, not readable form: the search must rebuild the condition byte for
  // byte, including the "09" exactly as it was given.
  EXPECT_EQ(dialog.m_condition, condition);
}

// A date field holding what is no date (a date written with hyphens, a month 13, a text of three "/"
// fields from a saved condition) is told, naming the field and quoting the text, when a search is
// asked for ("Search", or the advanced dialog's "Save in DB" and "Override on DB"): the dialog
// stays with the text, nothing is searched and no row of saved searches is written.
TEST_F(SearchDialogsTest, ADateThatIsNoDateIsToldAndNothingIsSearched) {
  // Each case is one date field, the non-date typed into it, and the message expected for it.
  const struct {
    const char* field;
    const char* typed;
    const char* told;
  } rows[] = {
      {"ID_TEXTCTRL_FINDINTIME", "2010-01-05",
       "The start date \"2010-01-05\" is not a date.\nPlease enter it as year/month/day, such as 2024/03/01, or "
       "leave the field empty."},
      {"ID_TEXTCTRL_FINDOUTTIME", "2010/13/05",
       "The end date \"2010/13/05\" is not a date.\nPlease enter it as year/month/day, such as 2024/03/01, or "
       "leave the field empty."},
  };
  // Takes the common SearchDialog base so one check covers both dialogs. AnswerEveryBox records
  // each message box shown during the press, and exactly one is expected, captioned with the
  // dialog's title.
  const auto check = [](SearchDialog& dialog, const char* button, const wxString& told) {
    SCOPED_TRACE(button);
    // The simple dialog has no saved-search grid, so the lookup returns null there; savedRows
    // stays 0 and the row-count check is skipped.
    wxGrid* saved = wxDynamicCast(wxWindow::FindWindowByName("ID_GRID_SEARCHDB", &dialog), wxGrid);
    const int savedRows = saved ? saved->GetNumberRows() : 0;
    AnswerEveryBox boxes;
    Press(&dialog, button);
    ASSERT_EQ(boxes.Shown().size(), 1u) << ShownText(boxes.Shown());
    EXPECT_EQ(boxes.Shown()[0].message, told);
    EXPECT_EQ(boxes.Shown()[0].caption, dialog.GetTitle());
    EXPECT_TRUE(dialog.IsShown()) << "the dialog stays";
    EXPECT_FALSE(dialog.m_ok);
    // An empty m_condition shows that no search ran, since a finished search always writes the
    // nine-part condition.
    EXPECT_TRUE(dialog.m_condition.empty()) << "nothing searched";
    if (saved) {
      EXPECT_EQ(saved->GetNumberRows(), savedRows) << "no row written";
    }
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    {
      HtmlViewSimpleSearch dialog("", m_records, m_frame);
      dialog.Show();
      Type(&dialog, row.field, row.typed);
      check(dialog, "ID_BUTTON_SEARCH2", row.told);
      EXPECT_EQ(FieldText(&dialog, row.field), row.typed);
    }
    HtmlViewDetailedSearch dialog("", m_records, m_frame);
    dialog.Show();
    Type(&dialog, row.field, row.typed);
    // All three buttons are pressed on the same dialog. Each refused press leaves the typed text
    // in place, so the next button meets the same non-date.
    for (const char* button : {"ID_BUTTON_SEARCH2", "ID_BUTTON_FIND", "ID_BUTTON_DB_NEWSAVE"})
      check(dialog, button, row.told);
    EXPECT_EQ(FieldText(&dialog, row.field), row.typed);
  }
  // A saved condition's end date "a/b/c" comes back as it was stored, and is told at "Search".
  HtmlViewDetailedSearch dialog(RecordText("~~a/b/c~~~~~~~"), m_records, m_frame);
  dialog.Show();
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_FINDOUTTIME"), "a/b/c");
  check(dialog, "ID_BUTTON_SEARCH2",
        "The end date \"a/b/c\" is not a date.\nPlease enter it as year/month/day, such as 2024/03/01, or leave "
        "the field empty.");
}

TEST_F(SearchDialogsTest, ShortConditionsAndFirstMarksPreset) {
  {
    // A hand-edited condition of two parts: the missing parts are empty.
    HtmlViewDetailedSearch dialog(RecordText("Rain ~2010/1/5"), m_records, m_frame);
    for (int box = 1; box <= 19; ++box) EXPECT_EQ(Ticked(&dialog, box), box == kRain) << "box " << box;
    EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_FINDINTIME"), "2010/1/5");
    EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_FINDOUTTIME"), "");
    EXPECT_TRUE(SelectedItems(&dialog, "ID_LISTBOX_KEY_ALL").empty());
    Press(&dialog, "ID_BUTTON_SEARCH2");
    EXPECT_EQ(Readable(dialog.m_condition), "Rain ~2010/1/5~~~~~~~~");
  }
  {
    // A slot box is known by its first hour.
    HtmlViewDetailedSearch dialog(RecordText(" 02:  03: ~~~~~~~~~"), m_records, m_frame);
    for (int box = 1; box <= 19; ++box) EXPECT_FALSE(Ticked(&dialog, box)) << "box " << box;
  }
  {
    // The same short-condition rule holds in the simple dialog: the missing word parts come out
    // empty.
    HtmlViewSimpleSearch dialog(RecordText("~2010/1/5"), m_records, m_frame);
    EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_FINDINTIME"), "2010/1/5");
    EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_TEXT_ALL"), "");
  }
}

TEST_F(SearchDialogsTest, SimpleDialogKeepsWhatItHasOfAnAdvancedCondition) {
  // The simple dialog keeps the dates, the all-of and any-of keywords and the three word parts. It
  // drops the marks "Sun  (月) " and the none-of keyword "cat ", so those two parts are written
  // back empty.
  const wxString condition = RecordText("Sun  (月) ~2010/1/4~2010/1/9~category ~dog wildcat ~cat ~a~b~c~");
  HtmlViewSimpleSearch dialog(condition, m_records, m_frame);
  EXPECT_EQ(SelectedItems(&dialog, "ID_LISTBOX_KEY_ALL"), std::vector<int>{kCategory});
  EXPECT_EQ(SelectedItems(&dialog, "ID_LISTBOX_KEY_ANY"), (std::vector<int>{kDog, kWildcat}));
  Press(&dialog, "ID_BUTTON_SEARCH2");
  // The marks and the keywords to exclude are dropped.
  EXPECT_EQ(Readable(dialog.m_condition), "~2010/1/4~2010/1/9~category ~dog wildcat ~~a~b~c~");
}

// Each keyword list's clean button empties only that list. The other two lists and the date fields
// keep their values.
TEST_F(SearchDialogsTest, ClearEmptiesEveryControlAndEachClearButtonItsList) {
  const wxString condition = RecordText("Sun  (月) ~2010/1/4~2010/1/9~category ~dog ~cat ~a~b~c~");
  HtmlViewDetailedSearch dialog(condition, m_records, m_frame);
  Type(&dialog, "ID_TEXTCTRL_THEMA", "name");
  Press(&dialog, "ID_BITMAPBUTTON_KEY_ANY_CLEAN");
  EXPECT_TRUE(SelectedItems(&dialog, "ID_LISTBOX_KEY_ANY").empty());
  EXPECT_EQ(SelectedItems(&dialog, "ID_LISTBOX_KEY_ALL"), std::vector<int>{kCategory});
  EXPECT_EQ(SelectedItems(&dialog, "ID_LISTBOX_KEY_NOT"), std::vector<int>{kCat});
  Press(&dialog, "ID_BITMAPBUTTON_KEY_NOT_CLEAN");
  EXPECT_TRUE(SelectedItems(&dialog, "ID_LISTBOX_KEY_NOT").empty());
  EXPECT_EQ(SelectedItems(&dialog, "ID_LISTBOX_KEY_ALL"), std::vector<int>{kCategory});
  Press(&dialog, "ID_BITMAPBUTTON_KEY_ALL_CLEAN");
  EXPECT_TRUE(SelectedItems(&dialog, "ID_LISTBOX_KEY_ALL").empty());
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_FINDINTIME"), "2010/1/4");

  HtmlViewDetailedSearch again(condition, m_records, m_frame);
  Type(&again, "ID_TEXTCTRL_THEMA", "name");
  // Clear also empties the name field and leaves no selection, yet it does not end the dialog or
  // run a search.
  Press(&again, "ID_BUTTON_CLEAR");
  for (int box = 1; box <= 19; ++box) EXPECT_FALSE(Ticked(&again, box)) << "box " << box;
  for (const char* field : {"ID_TEXTCTRL_THEMA", "ID_TEXTCTRL_FINDINTIME", "ID_TEXTCTRL_FINDOUTTIME",
                            "ID_TEXTCTRL_TEXT_ALL", "ID_TEXTCTRL_TEXT_ANY", "ID_TEXTCTRL_Text_NOT"})
    EXPECT_EQ(FieldText(&again, field), "") << field;
  for (const char* list : {"ID_LISTBOX_KEY_ALL", "ID_LISTBOX_KEY_ANY", "ID_LISTBOX_KEY_NOT"})
    EXPECT_TRUE(SelectedItems(&again, list).empty()) << list;
  EXPECT_TRUE(again.IsShown() || !again.m_ok);
  EXPECT_FALSE(again.m_ok);

  HtmlViewSimpleSearch simple(condition, m_records, m_frame);
  // After Clear, the simple dialog's search is unrestricted: the condition is nine empty parts and
  // all five records are hits.
  Press(&simple, "ID_BUTTON_CLEAR");
  Press(&simple, "ID_BUTTON_SEARCH2");
  EXPECT_EQ(Readable(simple.m_condition), "~~~~~~~~~");
  EXPECT_EQ(simple.m_hits.size(), 5u);
}

TEST_F(SearchDialogsTest, CalendarButtonsTakeOnlyAPickedDate) {
  for (const char* button : {"ID_BITMAPBUTTON_FINDINTIME", "ID_BITMAPBUTTON_FINDOUTTIME"}) {
    SCOPED_TRACE(button);
    // The field paired with each button is chosen by the button's suffix.
    const char* field = wxString(button).EndsWith("INTIME") ? "ID_TEXTCTRL_FINDINTIME" : "ID_TEXTCTRL_FINDOUTTIME";
    HtmlViewDetailedSearch advanced("", m_records, m_frame);
    Type(&advanced, field, "2001/1/1");
    // Cancel in the calendar leaves the typed text in place. OK writes the picked date as
    // year/month/day with zero padding, so 12 Sep 2019 becomes "2019/09/12".
    wxTEST_DIALOG(Press(&advanced, button), wxExpectModal<EditDateCalendar>("ID_BUTTON_CANCEL"));
    EXPECT_EQ(FieldText(&advanced, field), "2001/1/1");
    wxTEST_DIALOG(Press(&advanced, button), wxExpectModal<EditDateCalendar>("ID_BUTTON_OK", wxDateTime(12, wxDateTime::Sep, 2019)));
    EXPECT_EQ(FieldText(&advanced, field), "2019/09/12");

    HtmlViewSimpleSearch simple("", m_records, m_frame);
    wxTEST_DIALOG(Press(&simple, button), wxExpectModal<EditDateCalendar>("ID_BUTTON_OK", wxDateTime(3, wxDateTime::Jan, 2010)));
    EXPECT_EQ(FieldText(&simple, field), "2010/01/03");
  }
}

TEST_F(SearchDialogsTest, CancelTheCloseBoxAndEscapeSearchNothing) {
  // A button name, the close box (""), or Escape in the all-of words field ("escape").
  for (const char* how : {"ID_BUTTON_CENCEL", "", "escape"}) {
    SCOPED_TRACE(how);
    auto end = [how](wxDialog* dialog) {
      if (wxString(how) == "escape")
        PressEscape(dialog, "ID_TEXTCTRL_TEXT_ALL");
      else
        PressOrClose(dialog, how);
    };
    HtmlViewSimpleSearch simple("", m_records, m_frame);
    // Each way out ends the modal run with wxID_CANCEL and sets none of the result members.
    EXPECT_EQ(RunModal(simple, [&] { end(&simple); }), wxID_CANCEL);
    EXPECT_FALSE(simple.m_ok);
    EXPECT_TRUE(simple.m_hits.empty());
    EXPECT_TRUE(simple.m_condition.empty());

    HtmlViewDetailedSearch advanced("", m_records, m_frame);
    EXPECT_EQ(RunModal(advanced, [&] { end(&advanced); }), wxID_CANCEL);
    EXPECT_FALSE(advanced.m_ok);
    EXPECT_TRUE(advanced.m_condition.empty());
  }
}

TEST_F(SearchDialogsTest, SearchEndsTheModalRun) {
  HtmlViewDetailedSearch dialog("", m_records, m_frame);
  // Search pressed inside the modal run must end it; otherwise RunModal would not return here. The
  // Saturday box alone finds only record 4.
  RunModal(dialog, [&] {
    Tick(&dialog, kSaturday);
    Press(&dialog, "ID_BUTTON_SEARCH2");
  });
  EXPECT_TRUE(dialog.m_ok);
  EXPECT_EQ(Ids(dialog.m_hits), "4");
}
