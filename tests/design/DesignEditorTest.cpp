// The design editor: the grid of the user's designs and its three row commands, the built-in
// choice, loading a design into the editor, "Save file" and "Current setting", the preview, the
// picture paths, the refusals and reports that keep a design list and the settings sound, and the
// question before any road drops an edited design or an unsaved list.

#include "design/DesignRecord.h"
#include "design/P_DesignEditer.h"
#include "render/HtmlWindow.h"
#include "support/ColourAnswer.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/LargePictures.h"
#include "support/ShownChooser.h"
#include "support/ShownLanguage.h"
#include "support/ScratchFolder.h"
#include "support/StandInDecoder.h"
#include "support/WithoutRights.h"
#include "support/WriteLimit.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

namespace {

// The built-in designs, written to design.cfg before each test. Two lines share the name "Twin",
// so the choice test can show which of them is loaded. The comment line becomes no choice item.
const char kBuiltinDesigns[] =
    "# built-in designs\n"
    "3,Plain,HR,NO,COLOR,#010101,#020202,#030303,,,,,\n"
    "3,Twin,IMG,YES,IMG,#0A0A0A,#0B0B0B,#0C0C0C,$(sys)/a.png,$(sys)/b.png,$(sys)/c.png,$(sys)/d.png,\n"
    "3,Twin,NULL,NO,COLOR,#1A1A1A,#1B1B1B,#1C1C1C,,,,,\n";

// A comment line, an old format-"1" line (which supplies its own values) and a format-"3" line.
const char kUserDesigns[] =
    "# format,thema,background_image,top_image,buttom_image,\n"
    "1,Old,#EEEEEE,$(sys)/top.png,$(sys)/bottom.png,\n"
    "3,Mine,IMG,YES,IMG,#111111,#222222,#333333,$(user)/sep.png,$(user)/back.png,$(user)/top.png,"
    "$(user)/bottom.png,\n";

// The format-1 "Old" line as a format-3 line. The grid and the saved file show it this way: NULL
// separator, decoration YES, a colour background, font #000000, its own back colour, decoration
// colour #FFFFFF, and its two pictures as top and bottom.
const char kOldRow[] =
    "3,Old,NULL,YES,COLOR,#000000,#EEEEEE,#FFFFFF,,,$(sys)/top.png,$(sys)/bottom.png,\n";
// Equal to the format-3 line of kUserDesigns, so it must round-trip unchanged.
const char kMineRow[] =
    "3,Mine,IMG,YES,IMG,#111111,#222222,#333333,$(user)/sep.png,$(user)/back.png,$(user)/top.png,"
    "$(user)/bottom.png,\n";

// Relative to the program folder, as m_program's file calls take it.
const char kUserDesignFile[] = "kestrum/user_design.cfg";

// A design editor on the fixture's diary window, with a known built-in list. Each test writes or
// leaves out the user's list and opens the editor itself.
class DesignEditorTest : public DiaryWindowTest {
 protected:
  void SetUp() override {
    DiaryWindowTest::SetUp();
    ASSERT_TRUE(m_program.WriteFile("share/tavimor/design/design.cfg", kBuiltinDesigns));
  }
  // Destroying a top-level window is put off to idle time, so events are pumped here to let it go
  // before the next test.
  void TearDown() override {
    if (m_editor) m_editor->Destroy();
    PumpEvents();
  }

  // With show false the test can show the editor later, for example to wait until the grid is
  // drawn. The grid pointer is looked up once per editor.
  P_DesignEditer* Open(bool show = true) {
    m_editor = new P_DesignEditer(m_frame, -1, wxDefaultPosition, wxDefaultSize);
    if (show) m_editor->Show();
    m_grid = Named<wxGrid>(m_editor, "ID_GRID_DESIGN");
    return m_editor;
  }

  template <class T = wxWindow>
  T* Control(const char* name) const {
    return Named<T>(m_editor, name);
  }
  wxString Text(const char* name) const { return Control<wxTextCtrl>(name)->GetValue(); }
  void Type(const char* name, const wxString& text) const { Control<wxTextCtrl>(name)->SetValue(text); }
  bool Enabled(const char* name) const { return Control(name)->IsEnabled(); }
  bool On(const char* name) const { return Control<wxRadioButton>(name)->GetValue(); }

  // The design the controls show: theme, separator, decoration, background, then the seven fields
  // of colours and pictures, joined as a design line's values are.
  wxString Shown() const {
    // Radio buttons 3, 4 and 5 stand for the HR, IMG and NULL separators.
    wxString separator = On("ID_RADIOBUTTON3") ? "HR" : On("ID_RADIOBUTTON4") ? "IMG" : "NULL";
    // The three bools add up as ints. When none or more than one is set, the separator shows as
    // "?", so a state that no design line could hold fails the comparison.
    if (On("ID_RADIOBUTTON3") + On("ID_RADIOBUTTON4") + On("ID_RADIOBUTTON5") != 1) separator = "?";
    wxString shown = Text("ID_TEXTCTRL_THEMA") + "," + separator + "," +
                     (Control<wxCheckBox>("ID_CHECKBOX1")->GetValue() ? "YES" : "NO") + "," +
                     (On("ID_RADIOBUTTON1") ? "COLOR" : "IMG");
    // The seven fields are in design-line order: font, background and decoration colours, then the
    // separator, background, top and bottom pictures. Shown() therefore equals a design line
    // without its leading "3," and trailing comma.
    for (const char* name : {"ID_TEXTCTRL3", "ID_TEXTCTRL_COLOR", "ID_TEXTCTRL5", "ID_TEXTCTRL2", "ID_TEXTCTRL1",
                             "ID_TEXTCTRL_TOPIMAGE", "ID_TEXTCTRL_BUTTOMIMAGE"})
      shown << "," << Text(name);
    return shown;
  }

  // The same comma-joined form as Shown(), so a row and the editor can be compared directly.
  wxString Row(int row) const {
    wxString cells;
    for (int column = 0; column < m_grid->GetNumberCols(); ++column)
      cells << (column ? "," : "") << m_grid->GetCellValue(row, column);
    return cells;
  }

  // Sends the grid event straight to the grid's handler, without a mouse, so the editor's handlers
  // run at once.
  void GridEvent(wxEventType type, int row, int column) const {
    wxGridEvent event(m_grid->GetId(), type, m_grid, row, column);
    m_grid->GetEventHandler()->ProcessEvent(event);
  }
  void ClickRow(int row) const { GridEvent(wxEVT_GRID_CELL_LEFT_CLICK, row, 0); }
  // A click comes first, as it does in a real double click.
  void DoubleClickRow(int row) const {
    ClickRow(row);
    GridEvent(wxEVT_GRID_CELL_LEFT_DCLICK, row, 0);
  }

  std::string UserDesigns() const { return m_program.ReadFile(kUserDesignFile); }
  std::string SettingsFile() const { return m_program.ReadFile("kestrum/kestrum.cfg"); }
  // A "\n" goes before the file and around the line, so only whole lines match. This also catches
  // the first line, and "VIEW_IMAGE_SEPARATOR=" does not match "VIEW_IMAGE_SEPARATOR=x".
  bool SettingsHold(const std::string& line) const {
    return ("\n" + SettingsFile()).find("\n" + line + "\n") != std::string::npos;
  }

  P_DesignEditer* m_editor = nullptr;
  wxGrid* m_grid = nullptr;
};

// The page the preview shows for a design at one of the moments around the test's action.
bool PreviewShows(wxHtmlWindow* preview, const design::DesignRecord& record, const wxDateTime& before,
                  const wxDateTime& after) {
  // The preview's sample record carries the current time. The expected page is built for the times
  // taken just before and just after the action, and the preview must equal one of them even when
  // the clock's second turned between.
  Index index;
  for (const wxDateTime& moment : {before, after}) {
    wxArrayString sample;
    // A record line from the sample keys (Sun weather, position C) with that time formatted with
    // its weekday.
    sample.Add(index.MakeRecordLine(design::SampleRecordKeyLines(index.FormatDateTimeWithWeekday(moment))));
    if (preview->ToText() == PageText(index.BuildTokiPage(sample, design::PreviewLines(record)))) return true;
  }
  return false;
}

// Fills fields in order from field 0. Fields past the list are left as a default-built record
// holds them.
design::DesignRecord Record(std::initializer_list<const char*> values) {
  design::DesignRecord record;
  int field = 0;
  for (const char* value : values) record[field++] = wxString::FromUTF8(value);
  return record;
}

}  // namespace

TEST(DesignRecordTest, LinesOfTheSettingsThePreviewAndTheSample) {
  const design::DesignRecord record = Record({"Name", "IMG", "YES", "IMG", "#111111", "#222222", "#333333",
                                              "sep.png", "back.png", "top.png", "bottom.png"});
  // Settings keys are in field order and begin with the theme.
  EXPECT_EQ(design::KeyLines(record),
            Lines({"VIEW_THEMA=Name", "VIEW_SEPARATOR=IMG", "VIEW_DECORATION=YES", "VIEW_BACK=IMG",
                   "VIEW_COLOR_FONT=#111111", "VIEW_COLOR_BACK=#222222", "VIEW_COLOR_DECO_BACK=#333333",
                   "VIEW_IMAGE_SEPARATOR=sep.png", "VIEW_IMAGE_BACK=back.png", "VIEW_IMAGE_TOP=top.png",
                   "VIEW_IMAGE_BUTTOM=bottom.png"}));
  // No theme: it does not show on the page.
  EXPECT_EQ(design::PreviewLines(record),
            Lines({"VIEW_STEP=1", "VIEW_MOON_AGE=Img", "VIEW_WEATHER_TRANSPARENT=YES", "VIEW_SEPARATOR=IMG",
                   "VIEW_DECORATION=YES", "VIEW_BACK=IMG", "VIEW_IMAGE_TOP=top.png", "VIEW_IMAGE_BUTTOM=bottom.png",
                   "VIEW_IMAGE_SEPARATOR=sep.png", "VIEW_IMAGE_BACK=back.png", "VIEW_COLOR_BACK=#222222",
                   "VIEW_COLOR_FONT=#111111", "VIEW_COLOR_DECO_BACK=#333333"}));
  EXPECT_EQ(design::SampleRecordKeyLines("2024/03/01 (Fri) 10:20:30"),
            Lines({"Tavimor_Time=2024/03/01 (Fri) 10:20:30", "Tavimor_Weather=Sun", "Tavimor_Position=C"}));
}

// Each path is given with the design folder, the diary folder and the native separator. Inside
// either folder the path becomes $(sys) or $(user) plus the rest; elsewhere it stays full, with
// "\" turned into "/" only when "\" is the separator.
TEST(DesignRecordTest, PicturePathsAndStorableValues) {
  const struct {
    const char* why;
    const char* path;
    const char* separator;
    const char* expected;
  } cases[] = {
      {"in the design folder", "/p/share/tavimor/design/leaf.png", "/", "$(sys)/leaf.png"},
      {"below the design folder", "/p/share/tavimor/design/more/leaf.png", "/", "$(sys)/more/leaf.png"},
      {"in the diary folder", "/d/kestrum/img/top.png", "/", "$(user)/img/top.png"},
      {"elsewhere: the full path", "/home/u/pictures/a b.png", "/", "/home/u/pictures/a b.png"},
      {"a backslash is a file-name character here", "/home/u/a\\b.png", "/", "/home/u/a\\b.png"},
      {"another native separator becomes /", "C:\\pics\\a.png", "\\", "C:/pics/a.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Folders matching each case's separator, so the "\" case has Windows-style folders to compare
    // against.
    const wxString designDir = wxString(c.separator) == "/" ? "/p/share/tavimor/design" : "C:\\p\\design";
    const wxString diaryDir = wxString(c.separator) == "/" ? "/d/kestrum" : "C:\\d\\kestrum";
    EXPECT_EQ(design::DesignPicturePath(c.path, designDir, diaryDir, c.separator), c.expected);
  }

  // Comma, equals sign, line feed and carriage return cannot be stored; empty and non-ASCII values
  // can.
  for (const char* bad : {"a,b", "a=b", "a\nb", "a\r"}) EXPECT_FALSE(design::IsStorableValue(bad)) << bad;
  for (const char* good : {"", "Plain", "#FFFFFF", "$(sys)/a b.png", "日記"})
    EXPECT_TRUE(design::IsStorableValue(wxString::FromUTF8(good))) << good;
  // Field 8 (background picture) holds "=" and field 10 (bottom picture) a comma.
  design::DesignRecord record = Record({"ok", "HR", "NO", "COLOR", "#1", "#2", "#3", "", "x=y", "", "a,b"});
  // With no range given, the first field that cannot be stored is field 8.
  EXPECT_EQ(design::FirstUnstorableField(record), Design::kImageBack);
  // The range top to bottom includes its end, so field 10 is found. From theme to separator
  // picture nothing is found, and kFieldCount is returned.
  EXPECT_EQ(design::FirstUnstorableField(record, Design::kImageTop, Design::kImageButtom), Design::kImageButtom);
  EXPECT_EQ(design::FirstUnstorableField(record, Design::kThema, Design::kImageSeparator), Design::kFieldCount);
}

TEST_F(DesignEditorTest, OpensOnTheFixedStartingDesignWithAnEmptyGridWhenTheDiaryHasNoList) {
  ASSERT_FALSE(m_program.Exists(kUserDesignFile));
  const wxDateTime before = wxDateTime::Now();
  Open();
  const wxDateTime after = wxDateTime::Now();

  EXPECT_EQ(m_editor->GetTitle(), "Design editor");
  EXPECT_FALSE(m_editor->m_changed);
  EXPECT_EQ(m_grid->GetNumberRows(), 0);
  // Eleven columns: a design line's fields without the leading format.
  EXPECT_EQ(m_grid->GetNumberCols(), 11);
  // With no row selected, only "add" is available.
  EXPECT_FALSE(Enabled("ID_BUTTON_DB_UPDATE"));
  EXPECT_FALSE(Enabled("ID_BUTTON_DB_DEL"));
  EXPECT_TRUE(Enabled("ID_BUTTON_DB_NEWSAVE"));
  // The starting design: empty theme, HR separator, no decoration, a colour background, black
  // font, and white background and decoration.
  EXPECT_EQ(Shown(), ",HR,NO,COLOR,#000000,#FFFFFF,#FFFFFF,,,,");

  // The separator picture, the decorations and the background picture are off; colours are on.
  for (const char* off : {"ID_STATICTEXT9", "ID_TEXTCTRL2", "ID_BITMAPBUTTON3", "ID_BITMAPBUTTON4", "ID_STATICTEXT1",
                          "ID_TEXTCTRL_TOPIMAGE", "ID_BITMAPBUTTON7", "ID_BITMAPBUTTON9", "ID_STATICTEXT2",
                          "ID_TEXTCTRL_BUTTOMIMAGE", "ID_BITMAPBUTTON8", "ID_BITMAPBUTTON10", "ID_STATICTEXT14",
                          "ID_TEXTCTRL5", "ID_BITMAPBUTTON11", "ID_STATICTEXT8", "ID_TEXTCTRL1", "ID_BITMAPBUTTON1",
                          "ID_BITMAPBUTTON2"})
    EXPECT_FALSE(Enabled(off)) << off;
  for (const char* on : {"ID_STATICTEXT3", "ID_TEXTCTRL_COLOR", "ID_BITMAPBUTTON6", "ID_STATICTEXT10",
                         "ID_TEXTCTRL3", "ID_BITMAPBUTTON5"})
    EXPECT_TRUE(Enabled(on)) << on;

  auto* choice = Control<wxChoice>("ID_CHOICE_DESIGN");
  // Item 0 is the default entry, followed by one item per built-in line. Both Twin lines are
  // listed (items 2 and 3), and the comment line is not.
  ASSERT_EQ(choice->GetCount(), 4u);
  EXPECT_EQ(choice->GetSelection(), 0);
  EXPECT_EQ(choice->GetString(0), "Default Setting of the Design");
  EXPECT_EQ(choice->GetString(1), "Plain");
  EXPECT_EQ(choice->GetString(3), "Twin");

  auto* preview = Control<wxHtmlWindow>("ID_HTMLWINDOW1");
  // Fields after the decoration colour are empty in the starting design, so the record lists only
  // seven values.
  EXPECT_TRUE(PreviewShows(preview, Record({"", "HR", "NO", "COLOR", "#000000", "#FFFFFF", "#FFFFFF"}), before, after));
  EXPECT_TRUE(preview->ToText().Contains(Index().GetWeatherName("Sun"))) << preview->ToText();
  // Nothing is written by opening.
  EXPECT_FALSE(m_program.Exists(kUserDesignFile));
}

TEST_F(DesignEditorTest, GridShowsEveryStoredDesignWithItsColumns) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  ASSERT_EQ(m_grid->GetNumberRows(), 2);
  // Row 0 shows the format-1 line in its format-3 form.
  EXPECT_EQ(Row(0), wxString(kOldRow).Mid(2).BeforeLast(','));
  EXPECT_EQ(Row(1), wxString(kMineRow).Mid(2).BeforeLast(','));
  const char* const labels[] = {"Thema",        "Sepa-\nrator",    "Decorate",          "Back-\nground",
                                "Font \ncolor", "Back \ncolor",    "Decorete \ncolor",  "Separator image",
                                "Background images", "Upper image", "Lower image"};
  for (int column = 0; column < 11; ++column) {
    EXPECT_EQ(m_grid->GetColLabelValue(column), labels[column]);
    // At least its stored width, and wide enough for every line of its heading.
    EXPECT_GE(m_grid->GetColSize(column), column == 0 ? 100 : column <= 6 ? 60 : 200) << column;
    // Each line of a heading is measured in the label font and must fit in its column's width.
    wxClientDC dc(m_grid->GetGridColLabelWindow());
    dc.SetFont(m_grid->GetLabelFont());
    for (const wxString& line : wxSplit(labels[column], '\n'))
      EXPECT_GE(m_grid->GetColSize(column), dc.GetTextExtent(line).x) << column << " " << line;
  }
  EXPECT_EQ(m_grid->GetRowLabelSize(), 20);
}

TEST_F(DesignEditorTest, BuiltinChoiceLoadsTheLastDesignOfThatNameAndItemZeroLoadsNothing) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  auto* choice = Control<wxChoice>("ID_CHOICE_DESIGN");
  // A selected row, so the test can see the choice clear it.
  ClickRow(1);
  ASSERT_TRUE(Enabled("ID_BUTTON_DB_DEL"));

  ChooseItem(choice, 2);  // the first "Twin"; the second of that name wins
  // The third built-in line (NULL separator) is what either Twin item loads.
  EXPECT_EQ(Shown(), "Twin,NULL,NO,COLOR,#1A1A1A,#1B1B1B,#1C1C1C,,,,");
  // Loading a built-in clears the row selection and turns off both row commands. The picture
  // fields stay disabled because this design has neither an IMG separator nor decoration.
  EXPECT_FALSE(Enabled("ID_BUTTON_DB_UPDATE"));
  EXPECT_FALSE(Enabled("ID_BUTTON_DB_DEL"));
  EXPECT_FALSE(m_grid->IsSelection());
  EXPECT_FALSE(Enabled("ID_TEXTCTRL2"));
  EXPECT_FALSE(Enabled("ID_TEXTCTRL_TOPIMAGE"));

  ChooseItem(choice, 1);
  EXPECT_EQ(Shown(), "Plain,HR,NO,COLOR,#010101,#020202,#030303,,,,");

  // Item 0 loads nothing: the typed theme and Plain's other values stay, but the selection made by
  // the click is still cleared.
  Type("ID_TEXTCTRL_THEMA", "typed");
  ClickRow(0);
  ChooseItem(choice, 0);
  EXPECT_EQ(Shown(), "typed,HR,NO,COLOR,#010101,#020202,#030303,,,,");
  EXPECT_FALSE(Enabled("ID_BUTTON_DB_DEL"));
  EXPECT_FALSE(m_grid->IsSelection());
}

TEST_F(DesignEditorTest, ClicksSelectARowWithoutMovingTheCellCursor) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  // Cells and row labels select a whole row; column labels and the corner select nothing.
  const struct {
    const char* what;
    wxEventType type;
    int row, column;
    bool selects;
  } clicks[] = {
      {"a cell", wxEVT_GRID_CELL_LEFT_CLICK, 1, 3, true},
      {"a row label", wxEVT_GRID_LABEL_LEFT_CLICK, 0, -1, true},
      {"a column label", wxEVT_GRID_LABEL_LEFT_CLICK, -1, 2, false},
      {"the corner", wxEVT_GRID_LABEL_LEFT_CLICK, -1, -1, false},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.what);
    // Item 0 resets the selection and the row buttons before each click.
    ChooseItem(Control<wxChoice>("ID_CHOICE_DESIGN"), 0);  // no selection, row buttons off
    // The cursor is put at 0,0 so the test can see that no click moves it or opens a cell edit.
    m_grid->SetGridCursor(0, 0);
    GridEvent(c.type, c.row, c.column);
    EXPECT_EQ(m_grid->IsSelection(), c.selects);
    EXPECT_EQ(Enabled("ID_BUTTON_DB_DEL"), c.selects);
    EXPECT_EQ(Enabled("ID_BUTTON_DB_UPDATE"), c.selects);
    if (c.selects) {
      const wxArrayInt rows = m_grid->GetSelectedRows();
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0], c.row);
    }
    EXPECT_EQ(m_grid->GetGridCursorRow(), 0);
    EXPECT_EQ(m_grid->GetGridCursorCol(), 0);
    EXPECT_FALSE(m_grid->IsCellEditControlShown());
  }
}

TEST_F(DesignEditorTest, ARealClickOnACellSelectsItsRowAndLeavesTheCursor) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open(false);
  // The editor is shown only once the test waits, so cell rectangles are real before the pointer
  // moves.
  ASSERT_TRUE(WaitUntilDrawn(m_grid->GetGridWindow(), [this] { m_editor->Show(); }));
  m_grid->SetGridCursor(0, 0);
  const wxRect cell = m_grid->CellToRect(1, 2);
  wxUIActionSimulator simulator;
  // The pointer goes 5 pixels inside the top-left corner of cell (1, 2), in screen coordinates.
  ASSERT_TRUE(MovePointer(simulator, m_grid->GetGridWindow()->ClientToScreen(cell.GetPosition() + wxPoint(5, 5))));
  simulator.MouseClick();
  // The whole of row 1 is selected, from column 0 to column 10.
  EXPECT_TRUE(WaitUntil([this] { return m_grid->IsInSelection(1, 0) && m_grid->IsInSelection(1, 10); }));
  EXPECT_EQ(m_grid->GetGridCursorRow(), 0);
  EXPECT_EQ(m_grid->GetGridCursorCol(), 0);
  EXPECT_TRUE(Enabled("ID_BUTTON_DB_DEL"));
}

TEST_F(DesignEditorTest, DoubleClickLoadsTheRowAndSetsTheChoiceBack) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  auto* choice = Control<wxChoice>("ID_CHOICE_DESIGN");
  // A built-in item is chosen first, so the double click's reset of the choice to item 0 can be
  // seen.
  ChooseItem(choice, 1);

  DoubleClickRow(1);
  EXPECT_EQ(choice->GetSelection(), 0);
  EXPECT_EQ(Shown(), wxString(kMineRow).Mid(2).BeforeLast(','));
  EXPECT_TRUE(Enabled("ID_BUTTON_DB_DEL"));
  EXPECT_TRUE(Enabled("ID_TEXTCTRL2"));           // separator picture
  EXPECT_TRUE(Enabled("ID_TEXTCTRL_TOPIMAGE"));   // decoration
  EXPECT_TRUE(Enabled("ID_TEXTCTRL1"));           // background picture
  EXPECT_FALSE(Enabled("ID_TEXTCTRL_COLOR"));     // ... and no background colour

  // A double click on a column label only sets the choice back.
  ChooseItem(choice, 1);
  // A double click on a column label must leave the controls as they were.
  const wxString shown = Shown();
  GridEvent(wxEVT_GRID_LABEL_LEFT_DCLICK, -1, 3);
  EXPECT_EQ(choice->GetSelection(), 0);
  EXPECT_EQ(Shown(), shown);

  // A value the editor does not produce is shown as the nearest control state.
  m_grid->SetCellValue(0, 1, "hr");
  DoubleClickRow(0);
  EXPECT_TRUE(On("ID_RADIOBUTTON5"));
}

TEST_F(DesignEditorTest, RowCommandsAddOverwriteAndDeleteRowsOfTheGridOnly) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  // Nothing selected: overwrite and delete do nothing.
  Press(m_editor, "ID_BUTTON_DB_UPDATE");
  Press(m_editor, "ID_BUTTON_DB_DEL");
  EXPECT_EQ(m_grid->GetNumberRows(), 2);

  Type("ID_TEXTCTRL_THEMA", "New");
  // Radio button 2 chooses a picture background, so the background picture is part of the new
  // design.
  ClickRadio(Control<wxRadioButton>("ID_RADIOBUTTON2"));
  Type("ID_TEXTCTRL1", "$(user)/paper.png");
  Press(m_editor, "ID_BUTTON_DB_NEWSAVE");
  ASSERT_EQ(m_grid->GetNumberRows(), 3);
  // "Add" appends the editor's design as the last row and selects nothing, so delete stays off.
  EXPECT_EQ(Row(2), "New,HR,NO,IMG,#000000,#FFFFFF,#FFFFFF,,$(user)/paper.png,,");
  EXPECT_FALSE(Enabled("ID_BUTTON_DB_DEL"));

  // The clicked row is the one overwritten; fields not retyped keep the values used for the add.
  ClickRow(0);
  Type("ID_TEXTCTRL_THEMA", "Over");
  Type("ID_TEXTCTRL3", "#ABCDEF");  // typed, no preview: the cell takes the field as it is
  Press(m_editor, "ID_BUTTON_DB_UPDATE");
  EXPECT_EQ(Row(0), "Over,HR,NO,IMG,#ABCDEF,#FFFFFF,#FFFFFF,,$(user)/paper.png,,");
  EXPECT_TRUE(Enabled("ID_BUTTON_DB_DEL"));

  // Deleting row 0 moves "Mine" up to row 0 and leaves no row selected.
  Press(m_editor, "ID_BUTTON_DB_DEL");
  ASSERT_EQ(m_grid->GetNumberRows(), 2);
  EXPECT_EQ(Row(0), wxString(kMineRow).Mid(2).BeforeLast(','));
  EXPECT_FALSE(Enabled("ID_BUTTON_DB_DEL"));
  EXPECT_FALSE(Enabled("ID_BUTTON_DB_UPDATE"));
  Press(m_editor, "ID_BUTTON_DB_DEL");  // the second press, were the button reachable, does nothing
  EXPECT_EQ(m_grid->GetNumberRows(), 2);

  // An empty grid takes a new row 0.
  for (int row : {0, 0}) {
    ClickRow(row);
    Press(m_editor, "ID_BUTTON_DB_DEL");
  }
  ASSERT_EQ(m_grid->GetNumberRows(), 0);
  // "Add" on an empty grid uses the editor's design, which is still "Over".
  Press(m_editor, "ID_BUTTON_DB_NEWSAVE");
  ASSERT_EQ(m_grid->GetNumberRows(), 1);
  EXPECT_EQ(Row(0), "Over,HR,NO,IMG,#ABCDEF,#FFFFFF,#FFFFFF,,$(user)/paper.png,,");
  // None of it reached the file.
  EXPECT_EQ(UserDesigns(), kUserDesigns);
}

TEST_F(DesignEditorTest, SaveFileWritesEveryRowAsAFormatThreeLine) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  // Every row is written as a format-3 line, so "Old" is converted; no box is shown.
  EXPECT_NO_DIALOG(Press(m_editor, "ID_BUTTON1"));
  EXPECT_EQ(UserDesigns(), std::string(kOldRow) + kMineRow);
  EXPECT_TRUE(m_editor->IsShown());

  // A cell edited in place is written like any other, also while its edit is still open.
  m_grid->SetGridCursor(0, 0);
  m_grid->EnableCellEditControl();
  ASSERT_TRUE(m_grid->IsCellEditControlShown());
  wxGridCellEditor* cellEditor = m_grid->GetCellEditor(0, 0);
  dynamic_cast<wxTextCtrl*>(cellEditor->GetControl())->SetValue("Renamed");
  // GetCellEditor hands back a counted reference, which DecRef releases.
  cellEditor->DecRef();
  Press(m_editor, "ID_BUTTON1");
  // "3,Old" is 5 characters long, so substr(5) keeps the rest of kOldRow after the theme.
  EXPECT_EQ(UserDesigns(), "3,Renamed" + std::string(kOldRow).substr(5) + kMineRow);

  // An emptied grid gives an empty file; "Save file and Close" closes.
  m_grid->DeleteRows(0, 2);
  Press(m_editor, "ID_BUTTON_SAVE");
  EXPECT_EQ(UserDesigns(), "");
  EXPECT_FALSE(m_editor->IsShown());
}

TEST_F(DesignEditorTest, CurrentSettingStoresTheTenDesignKeysButNoTheme) {
  Open();
  ChooseItem(Control<wxChoice>("ID_CHOICE_DESIGN"), 2);  // "Twin" of the NULL separator
  // After loading Twin: an IMG separator, decoration on and a top picture.
  ClickRadio(Control<wxRadioButton>("ID_RADIOBUTTON4"));
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
  Type("ID_TEXTCTRL_TOPIMAGE", "$(sys)/leaf_top.png");
  // The preview takes the controls into the design record that "Current setting" stores.
  Press(m_editor, "ID_BUTTON_PREVIEW");
  // Typed after the last preview: the record still holds the former font colour.
  Type("ID_TEXTCTRL3", "#999999");
  EXPECT_NO_DIALOG(Press(m_editor, "ID_BUTTON2"));

  // "Current setting" sets m_changed, the flag the caller reads afterwards.
  EXPECT_TRUE(m_editor->m_changed);
  EXPECT_TRUE(m_editor->IsShown());
  // The font colour stored is Twin's #1A1A1A, not the #999999 typed after the preview; empty
  // pictures are stored as empty values.
  for (const char* line : {"VIEW_SEPARATOR=IMG", "VIEW_DECORATION=YES", "VIEW_BACK=COLOR", "VIEW_COLOR_FONT=#1A1A1A",
                           "VIEW_COLOR_BACK=#1B1B1B", "VIEW_COLOR_DECO_BACK=#1C1C1C", "VIEW_IMAGE_SEPARATOR=",
                           "VIEW_IMAGE_BACK=", "VIEW_IMAGE_TOP=$(sys)/leaf_top.png", "VIEW_IMAGE_BUTTOM="})
    EXPECT_TRUE(SettingsHold(line)) << line;
  // No theme key is written to the settings.
  EXPECT_EQ(SettingsFile().find("VIEW_THEMA"), std::string::npos);

  // Cancel afterwards keeps the settings and the flag; the colour typed after the command is in
  // no store, so it is asked about (and dropped here).
  std::vector<ShownBox> shown;
  // The colour typed after the command is stored nowhere, so Cancel asks once. No closes the
  // editor and drops that colour.
  wxTEST_DIALOG(Press(m_editor, "ID_BUTTON_CANCEL"), ExpectMessage(&shown, wxID_NO));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_FALSE(m_editor->IsShown());
  EXPECT_TRUE(m_editor->m_changed);
  EXPECT_TRUE(SettingsHold("VIEW_SEPARATOR=IMG"));
}

TEST_F(DesignEditorTest, ControlsFollowTheRadioButtonsAndTheCheckBoxAndThePreviewFollowsTheDesign) {
  Open();
  // Radio button 4 (IMG separator) enables the separator picture and 5 (NULL) disables it. The
  // decoration box enables the decoration colour's button. Radio button 2 enables the background
  // picture and disables the background colour.
  ClickRadio(Control<wxRadioButton>("ID_RADIOBUTTON4"));
  EXPECT_TRUE(Enabled("ID_TEXTCTRL2"));
  ClickRadio(Control<wxRadioButton>("ID_RADIOBUTTON5"));
  EXPECT_FALSE(Enabled("ID_TEXTCTRL2"));
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
  EXPECT_TRUE(Enabled("ID_BITMAPBUTTON11"));
  ClickRadio(Control<wxRadioButton>("ID_RADIOBUTTON2"));
  EXPECT_TRUE(Enabled("ID_BITMAPBUTTON1"));
  EXPECT_FALSE(Enabled("ID_BITMAPBUTTON6"));
  // Back to a colour background, so the typed colour is used.
  ClickRadio(Control<wxRadioButton>("ID_RADIOBUTTON1"));

  // A disabled field keeps its text, and the preview carries it.
  Type("ID_TEXTCTRL2", "$(sys)/leaf_line.png");
  // The theme is typed but must not reach the page.
  Type("ID_TEXTCTRL_THEMA", "not on the page");
  Type("ID_TEXTCTRL_COLOR", "#102030");
  const wxDateTime before = wxDateTime::Now();
  Press(m_editor, "ID_BUTTON_PREVIEW");
  const wxDateTime after = wxDateTime::Now();
  auto* preview = Control<wxHtmlWindow>("ID_HTMLWINDOW1");
  // The expected design: empty theme, NULL separator, decoration YES, colour background, default
  // font, typed background #102030, default decoration colour, and the picture from the disabled
  // separator field.
  EXPECT_TRUE(PreviewShows(preview,
                           Record({"", "NULL", "YES", "COLOR", "#000000", "#102030", "#FFFFFF",
                                   "$(sys)/leaf_line.png"}),
                           before, after));
  EXPECT_FALSE(preview->ToText().Contains("not on the page"));
  // The preview window takes the design's background colour too.
  EXPECT_EQ(preview->GetBackgroundColour(), wxColour(0x10, 0x20, 0x30));

  Press(m_editor, "ID_BITMAPBUTTON4");  // clear, though disabled for the user
  EXPECT_EQ(Text("ID_TEXTCTRL2"), "");
}

// The picture chooser on a camera's folder, in each language: the JPG entry lists the JPEGs
// whatever the case of their extension (.JPG, .jpeg, .JPEG), the PNG entry the PNGs, the TIF entry
// .tif and .TIFF alike, the first entry every file; the camera's DSC0001.JPG chosen becomes the top
// picture.
TEST_F(DesignEditorTest, ThePictureChooserListsACamerasPicturesAndTakesTheOneChosen) {
  const wxString camera = m_program.Abs("camera");
  ASSERT_TRUE(wxFileName::Mkdir(camera, 0755));
  ASSERT_TRUE(CameraFolder::WriteInto(camera));
  // The same check for each language's names of the chooser entries.
  for (const ChooserEntryNames& l : kChooserEntryNames) {
    SCOPED_TRACE(l.language);
    // The shown language loads the design, ui and engine catalogues from the program's locale
    // folder.
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), l.language, {"design", "ui", "engine"});
    Open();
    // Decoration on, so the top picture's button is enabled.
    ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
    CheckChooser([&] { Press(m_editor, "ID_BITMAPBUTTON7"); }, camera,
                 {{"every file, also one without a dot", wxString::FromUTF8(l.all), CameraFolder::All()},
                  {"every case of .jpg and .jpeg", wxString::FromUTF8(l.jpg), CameraFolder::Jpegs()},
                  {"a PNG in either case", wxString::FromUTF8(l.png), CameraFolder::Pngs()},
                  {"a TIFF in either case", wxString::FromUTF8(l.tif), CameraFolder::Tiffs()},
                  {"back to the JPEGs, where the user chooses", wxString::FromUTF8(l.jpg), CameraFolder::Jpegs()}},
                 "DSC0001.JPG");
    // The camera folder lies outside both the design and the diary folders, so the full path is
    // kept.
    EXPECT_EQ(Text("ID_TEXTCTRL_TOPIMAGE"), camera + "/DSC0001.JPG");
    // A fresh editor for each language; it is destroyed and its events pumped before the next
    // Open.
    m_editor->Destroy();
    m_editor = nullptr;
    PumpEvents();
  }
}

TEST_F(DesignEditorTest, PicturesComeBackInTheFormADesignStores) {
  // One picture below the design folder, one below the diary folder and one elsewhere.
  ASSERT_TRUE(MakePicture(m_program.Abs("share/tavimor/design/mine/top.png"), 4, 4));
  ASSERT_TRUE(MakePicture(DiaryPath("pictures/bottom.png"), 4, 4));
  ASSERT_TRUE(MakePicture(m_program.Abs("elsewhere/back.png"), 4, 4));
  Open();
  // Decoration, IMG separator and picture background are all turned on, so every picture button is
  // enabled.
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
  ClickRadio(Control<wxRadioButton>("ID_RADIOBUTTON4"));
  ClickRadio(Control<wxRadioButton>("ID_RADIOBUTTON2"));
  const struct {
    const char* button;
    const char* field;
    wxString chosen;
    const char* stored;
  } cases[] = {
      {"ID_BITMAPBUTTON7", "ID_TEXTCTRL_TOPIMAGE", m_program.Abs("share/tavimor/design/mine/top.png"),
       "$(sys)/mine/top.png"},
      {"ID_BITMAPBUTTON8", "ID_TEXTCTRL_BUTTOMIMAGE", DiaryPath("pictures/bottom.png"),
       "$(user)/pictures/bottom.png"},
      {"ID_BITMAPBUTTON1", "ID_TEXTCTRL1", m_program.Abs("elsewhere/back.png"), ""},
  };
  std::vector<ShownFileDialog> shown;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    wxTEST_DIALOG(Press(m_editor, c.button), ExpectFile(c.chosen, wxID_OK, &shown));
    // An empty stored form means the full path chosen is expected.
    EXPECT_EQ(Text(c.field), *c.stored ? wxString(c.stored) : c.chosen);
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].message, "Open image");
  // The first dialog opens in the working folder.
  EXPECT_EQ(shown[0].directory, "./");  // the working folder
  EXPECT_TRUE(shown[0].wildcard.StartsWith("ALL file (*.*)|*|PNG file (*.png)|")) << shown[0].wildcard;
  EXPECT_TRUE(shown[0].wildcard.Contains("|XPM file (*.xpm)|")) << shown[0].wildcard;
  // Each later dialog opens in the folder of the last picture chosen.
  EXPECT_EQ(shown[1].directory, m_program.Abs("share/tavimor/design/mine"));  // the last picture's folder
  EXPECT_EQ(shown[2].directory, DiaryPath("pictures"));

  // Cancel changes nothing, and the next dialog opens where this one did.
  wxTEST_DIALOG(Press(m_editor, "ID_BITMAPBUTTON3"), ExpectFile("", wxID_CANCEL, &shown));
  EXPECT_EQ(Text("ID_TEXTCTRL2"), "");
  wxTEST_DIALOG(Press(m_editor, "ID_BITMAPBUTTON3"), ExpectFile("", wxID_CANCEL, &shown));
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[3].directory, m_program.Abs("elsewhere"));
  EXPECT_EQ(shown[4].directory, m_program.Abs("elsewhere"));

  // The picked pictures are in the design that "Save in DB" takes.
  Press(m_editor, "ID_BUTTON_DB_NEWSAVE");
  EXPECT_EQ(m_grid->GetCellValue(0, 8), m_program.Abs("elsewhere/back.png"));
  EXPECT_EQ(m_grid->GetCellValue(0, 9), "$(sys)/mine/top.png");
  EXPECT_EQ(m_grid->GetCellValue(0, 10), "$(user)/pictures/bottom.png");
}

// Each picture's clear button empties its own field and no other.
// A large background picture chosen while the decoder holds it: the editor answers and its preview
// shows the page at once; let go, the background arrives and is set, its bitmap made a band at a
// time between turns of the event loop.
TEST_F(DesignEditorTest, ALargeBackgroundArrivesIntoThePreviewWhileTheEditorAnswers) {
  const BuiltDecoderAfterwards restore;
  const wxString back = m_program.Abs("elsewhere/back.jpg");
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("elsewhere"), 0755, wxPATH_MKDIR_FULL));
  // A 6000 by 4000 JPEG, large enough that decoding it takes visible time.
  ASSERT_TRUE(WriteLargeJpeg(std::string(back.fn_str()), 6000, 4000));
  Open();
  // A picture background, so the chosen file becomes the preview's background.
  ClickRadio(Control<wxRadioButton>("ID_RADIOBUTTON2"));
  const ScratchFolder scratch("tavimor-decoder");
  // A decoder that holds each request until the test lets it go; it is started in place of the
  // built one.
  const std::string decoder = StandInDecoderFolder(scratch, HoldsUntilLetGo());
  ASSERT_FALSE(decoder.empty());
  pictures::StartDecoder(wxString::FromUTF8(decoder));
  // The request count before choosing, so the wait below sees this picture's request.
  const long before = pictures::CountsSoFar().requests;
  wxTEST_DIALOG(Press(m_editor, "ID_BITMAPBUTTON1"), ExpectFile(back, wxID_OK));
  // Waits up to 10 seconds for the request to reach the held decoder.
  ASSERT_TRUE(WaitUntil([&] { return pictures::CountsSoFar().requests > before && DecoderHolds(decoder); }, 10000));

  auto* preview = dynamic_cast<HtmlWindow*>(Control<wxHtmlWindow>("ID_HTMLWINDOW1"));
  ASSERT_TRUE(preview);
  // The page is shown while the picture is still held.
  EXPECT_FALSE(preview->ToText().empty()) << "the page stands";
  bool handled = false;
  // A queued call runs and typing takes effect while the decoder holds the picture, so the event
  // loop keeps turning.
  m_editor->CallAfter([&handled] { handled = true; });
  EXPECT_TRUE(WaitUntil([&handled] { return handled; }));
  Type("ID_TEXTCTRL_THEMA", "typed meanwhile");
  EXPECT_EQ(Text("ID_TEXTCTRL_THEMA"), "typed meanwhile");
  EXPECT_FALSE(preview->HasBackgroundPicture()) << "still held";

  ASSERT_TRUE(LetDecoderGo(decoder));
  // Once let go, the background is set within 30 seconds.
  EXPECT_TRUE(WaitUntil([&] { return preview->HasBackgroundPicture(); }, 30000));
}

TEST_F(DesignEditorTest, EachClearButtonEmptiesItsOwnPicture) {
  Open();
  const struct {
    const char* button;
    const char* field;
  } pictures[] = {
      {"ID_BITMAPBUTTON4", "ID_TEXTCTRL2"},
      {"ID_BITMAPBUTTON9", "ID_TEXTCTRL_TOPIMAGE"},
      {"ID_BITMAPBUTTON10", "ID_TEXTCTRL_BUTTOMIMAGE"},
      {"ID_BITMAPBUTTON2", "ID_TEXTCTRL1"},
  };
  // Before each press every field is given its own text, so the test can see that only the pressed
  // button's field is emptied.
  for (const auto& cleared : pictures) {
    SCOPED_TRACE(cleared.button);
    for (const auto& picture : pictures) Type(picture.field, wxString(picture.field) + ".png");
    Press(m_editor, cleared.button);
    for (const auto& picture : pictures)
      EXPECT_EQ(Text(picture.field), picture.field == cleared.field ? wxString() : wxString(picture.field) + ".png")
          << picture.field;
  }
}

TEST_F(DesignEditorTest, ColourDialogsStartFromTheFieldAndShareTheStoredCustomColours) {
  Open();
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
  const struct {
    const char* button;
    const char* field;
    const char* typed;
    const char* title;
    const char* start;
  } cases[] = {
      {"ID_BITMAPBUTTON5", "ID_TEXTCTRL3", "#123456", "Select font color", "#123456"},
      {"ID_BITMAPBUTTON5", "ID_TEXTCTRL3", "", "Select font color", "#40BFBF"},
      {"ID_BITMAPBUTTON6", "ID_TEXTCTRL_COLOR", "", "Select background color", "#40BFBF"},
      {"ID_BITMAPBUTTON6", "ID_TEXTCTRL_COLOR", "no colour", "Select background color", "#40BFBF"},
      {"ID_BITMAPBUTTON11", "ID_TEXTCTRL5", "", "Select decorated area background color", "#FFFFFF"},
      {"ID_BITMAPBUTTON11", "ID_TEXTCTRL5", "#abcdef", "Select decorated area background color", "#ABCDEF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " with \"" + c.typed + "\"");
    // Cancels the colour dialog and records how often it ran, its title and the data it was shown.
    ColourAnswer answer = ColourAnswer::Cancelling();
    Type(c.field, c.typed);
    Press(m_editor, c.button);
    ASSERT_EQ(answer.runs, 1);
    EXPECT_EQ(answer.title, c.title);
    EXPECT_EQ(ui::ColourText(answer.shown.GetColour()), c.start);
    // Cancel leaves the field as typed.
    EXPECT_EQ(Text(c.field), c.typed);  // Cancel changes nothing
  }
  EXPECT_EQ(Index().GetCustomBgColor(), "");  // ... and stores nothing

  // Read from an empty, a damaged and a full setting; OK stores all sixteen at once.
  const struct {
    const char* why;
    const char* stored;
    const char* shown;  // slots 0 to 3 and 15
  } settings[] = {
      {"empty", "", "#40BFBF,#40BFBF,#40BFBF,#40BFBF,#40BFBF"},
      {"damaged: a slot without a colour repeats the one before", "nonsense,#112233,,#445566",
       "#40BFBF,#112233,#112233,#445566,#445566"},
      {"full", "#000001,#000002,#000003,#000004,#000005,#000006,#000007,#000008,#000009,#00000A,#00000B,#00000C,"
               "#00000D,#00000E,#00000F,#000010,",
       "#000001,#000002,#000003,#000004,#000010"},
  };
  for (const auto& setting : settings) {
    SCOPED_TRACE(setting.why);
    // Writes only the custom-colour setting, in each case's form.
    ASSERT_TRUE(Index().SaveSettings(Lines({(std::string("VIEW_CUSTOM_BGCOLOR=") + setting.stored).c_str()})));
    // The dialog answers OK with #123456 as the colour and #FEDCBA in custom slot 1.
    ColourAnswer answer(wxColour(0x12, 0x34, 0x56), {{1, wxColour(0xFE, 0xDC, 0xBA)}});
    Press(m_editor, "ID_BITMAPBUTTON6");
    ASSERT_EQ(answer.runs, 1);
    wxString shown;
    // Slots 0 to 3 and 15, joined with commas as in the expected strings.
    for (int slot : {0, 1, 2, 3, 15}) shown << (shown.empty() ? "" : ",") << ui::ColourText(answer.shown.GetCustomColour(slot));
    EXPECT_EQ(shown, setting.shown);
    EXPECT_EQ(Text("ID_TEXTCTRL_COLOR"), "#123456");
    const wxString stored = Index().GetCustomBgColor();
    // All sixteen slots are stored as "#RRGGBB,", 8 characters each: 16 × 8 = 128.
    EXPECT_EQ(stored.length(), 128u);
    // Slot 1 takes characters 8 to 15 and holds the colour the dialog set there.
    EXPECT_EQ(stored.Mid(8, 8), "#FEDCBA,");
    // Slot 0 is stored as the dialog showed it.
    EXPECT_EQ(ui::ColourText(answer.shown.GetCustomColour(0)) + ",", stored.Mid(0, 8));
  }
  // OK also sets the preview's background colour.
  EXPECT_EQ(Control<wxHtmlWindow>("ID_HTMLWINDOW1")->GetBackgroundColour(), wxColour(0x12, 0x34, 0x56));

  // The colour is the editor's at once: "Current setting" without a preview stores it.
  Press(m_editor, "ID_BUTTON2");
  // The colour reached the design without a preview, so "Current setting" stores it.
  EXPECT_TRUE(SettingsHold("VIEW_COLOR_BACK=#123456"));
  // Left with Cancel, the editor keeps the custom colours stored.
  Press(m_editor, "ID_BUTTON_CANCEL");
  // Cancel does not undo the stored custom colours.
  EXPECT_EQ(Index().GetCustomBgColor().length(), 128u);
}

// ---- the mended faults ----

TEST_F(DesignEditorTest, SaveFileLeavesTheEditorsDesignForTheCommandsAfterIt) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  // Plain is loaded before "Save file" writes rows ending with Mine's values. The commands after
  // it must still use Plain.
  ChooseItem(Control<wxChoice>("ID_CHOICE_DESIGN"), 1);  // "Plain": HR, NO, COLOR
  Press(m_editor, "ID_BUTTON1");                         // rows end with "Mine": IMG, YES, IMG
  Press(m_editor, "ID_BUTTON_DB_NEWSAVE");
  EXPECT_EQ(Row(2), "Plain,HR,NO,COLOR,#010101,#020202,#030303,,,,");
  ClickRow(0);
  Press(m_editor, "ID_BUTTON_DB_UPDATE");
  EXPECT_EQ(Row(0), "Plain,HR,NO,COLOR,#010101,#020202,#030303,,,,");
  Press(m_editor, "ID_BUTTON2");
  // "Current setting" stores Plain's values as well, down to the empty separator picture.
  EXPECT_TRUE(SettingsHold("VIEW_SEPARATOR=HR"));
  EXPECT_TRUE(SettingsHold("VIEW_COLOR_FONT=#010101"));
  EXPECT_TRUE(SettingsHold("VIEW_IMAGE_SEPARATOR="));
}

TEST_F(DesignEditorTest, AValueADesignCannotKeepIsRefusedByNameAndNothingIsWritten) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  const std::string settingsBefore = SettingsFile();
  const struct {
    const char* why;
    const char* field;
    const char* value;
    const char* named;
  } cases[] = {
      {"a comma in the theme", "ID_TEXTCTRL_THEMA", "Red, white", "\"Theme\""},
      {"an equals sign in a picture", "ID_TEXTCTRL1", "$(user)/a=b.png", "\"Background image\""},
      {"a line break in a colour", "ID_TEXTCTRL5", "#FFFFFF\n", "\"Decorated area color\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Each bad value is typed in, and row 0 is selected so "overwrite" has a target.
    Type(c.field, c.value);
    ClickRow(0);
    const wxString before = Row(0);
    std::vector<ShownBox> shown;
    // "Add" and "overwrite" each show a box that names the field in quotes. The grid keeps two
    // rows and row 0 keeps its cells.
    wxTEST_DIALOG(Press(m_editor, "ID_BUTTON_DB_NEWSAVE"); Press(m_editor, "ID_BUTTON_DB_UPDATE"),
                  ExpectMessage(&shown), ExpectMessage(&shown));
    ASSERT_EQ(shown.size(), 2u);
    for (const ShownBox& box : shown) EXPECT_TRUE(box.message.StartsWith(c.named)) << box.message;
    EXPECT_EQ(m_grid->GetNumberRows(), 2);
    EXPECT_EQ(Row(0), before);
    // Cleared, so the next case holds only its own bad value.
    Type(c.field, "");
  }

  // "Current setting" refuses the stored values (a theme is never stored).
  Type("ID_TEXTCTRL_TOPIMAGE", "$(sys)/a,b.png");
  // The preview takes the bad top picture into the record, which "Current setting" then refuses by
  // name, without setting m_changed or writing.
  Press(m_editor, "ID_BUTTON_PREVIEW");
  wxString message;
  wxTEST_DIALOG(Press(m_editor, "ID_BUTTON2"), ExpectMessage(&message));
  EXPECT_TRUE(message.StartsWith("\"Decorative top picture\"")) << message;
  EXPECT_FALSE(m_editor->m_changed);
  EXPECT_EQ(SettingsFile(), settingsBefore);
  Type("ID_TEXTCTRL_TOPIMAGE", "");
  // A theme holding "=" and "," does not stop "Current setting", since no theme is stored.
  Type("ID_TEXTCTRL_THEMA", "a=b, c");
  Press(m_editor, "ID_BUTTON_PREVIEW");
  EXPECT_NO_DIALOG(Press(m_editor, "ID_BUTTON2"));
  EXPECT_TRUE(m_editor->m_changed);

  // "Save file" names the grid row and column, writes nothing, and "and Close" stays open.
  m_grid->SetCellValue(1, 7, "$(user)/x=1.png");
  // The bad cell in grid row 1, column 7, is reported one-based as row 2 in the "Separator image"
  // column. Both saves write nothing, and the editor stays open.
  for (const char* button : {"ID_BUTTON1", "ID_BUTTON_SAVE"}) {
    SCOPED_TRACE(button);
    wxTEST_DIALOG(Press(m_editor, button), ExpectMessage(&message));
    EXPECT_TRUE(message.StartsWith("Row 2, column \"Separator image\"")) << message;
    EXPECT_EQ(UserDesigns(), kUserDesigns);
    EXPECT_TRUE(m_editor->IsShown());
  }
}

TEST_F(DesignEditorTest, FailedWritesAreReportedAndSaveFileAndCloseStaysOpen) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  m_grid->SetCellValue(0, 0, "Renamed");
  const std::string settingsBefore = SettingsFile();
  {
    // Within this scope writes are limited. Both saves report that the file could not be saved,
    // naming its path, and "Current setting" reports the settings file and leaves m_changed false.
    const WriteLimit diskFull(16);
    for (const char* button : {"ID_BUTTON1", "ID_BUTTON_SAVE"}) {
      SCOPED_TRACE(button);
      wxString message;
      wxTEST_DIALOG(Press(m_editor, button), ExpectMessage(&message));
      EXPECT_TRUE(message.Contains("could not be saved")) << message;
      EXPECT_TRUE(message.Contains(DiaryPath("user_design.cfg"))) << message;
      EXPECT_TRUE(m_editor->IsShown());
    }
    wxString message;
    wxTEST_DIALOG(Press(m_editor, "ID_BUTTON2"), ExpectMessage(&message));
    EXPECT_TRUE(message.StartsWith("The settings could not be stored in:\n")) << message;
    EXPECT_TRUE(message.Contains(DiaryPath("kestrum.cfg"))) << message;
    EXPECT_FALSE(m_editor->m_changed);
  }
  EXPECT_EQ(UserDesigns(), kUserDesigns);
  EXPECT_EQ(SettingsFile(), settingsBefore);
  // After the failures the grid still holds the user's edit.
  EXPECT_EQ(m_grid->GetCellValue(0, 0), "Renamed");  // the user's work stays
}

TEST_F(DesignEditorTest, AListThatCannotBeReadIsNamedWhenItOpensAndNeverWrittenOver) {
  // Save file, then Save file and Close: each refused with a message, the editor stays open.
  auto bothSavesAreRefused = [this] {
    // A row is added so there is something a save could write.
    Press(m_editor, "ID_BUTTON_DB_NEWSAVE");
    ASSERT_EQ(m_grid->GetNumberRows(), 1);
    for (const char* button : {"ID_BUTTON1", "ID_BUTTON_SAVE"}) {
      SCOPED_TRACE(button);
      wxString message;
      wxTEST_DIALOG(Press(m_editor, button), ExpectMessage(&message));
      EXPECT_TRUE(message.StartsWith("The design list could not be read, so it is not saved over")) << message;
      EXPECT_TRUE(message.Contains(DiaryPath("user_design.cfg"))) << message;
      EXPECT_TRUE(m_editor->IsShown());
    }
  };

  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  {
    // Read rights are taken from the list file for this scope. Opening names the file, the grid is
    // empty, and both saves refuse instead of writing over the unread list.
    const WithoutRights noRead(m_program.Abs(kUserDesignFile), m_program.Path());
    wxString message;
    wxTEST_DIALOG(Open(), ExpectMessage(&message));
    EXPECT_TRUE(message.StartsWith("The design list could not be read:\n" + DiaryPath("user_design.cfg"))) << message;
    EXPECT_EQ(m_grid->GetNumberRows(), 0);
    bothSavesAreRefused();
    m_editor->Destroy();
    m_editor = nullptr;
  }
  // Once rights are back, the file is as it was.
  EXPECT_EQ(UserDesigns(), kUserDesigns);

  // A folder in the file's place.
  BlockFile(kUserDesignFile);
  wxString message;
  wxTEST_DIALOG(Open(), ExpectMessage(&message));
  EXPECT_TRUE(message.Contains("could not be read")) << message;
  bothSavesAreRefused();
  // The folder standing in the file's place is still there, since nothing was written over it.
  EXPECT_TRUE(wxDirExists(m_program.Abs(kUserDesignFile)));
  UnblockFile(kUserDesignFile);
  m_editor->Destroy();
  m_editor = nullptr;

  // A readable list, and none at all, open without a word (an unexpected box fails the test).
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  // With a readable list, and with none, the editor opens without a box. With no file, "Save file"
  // writes an empty list.
  EXPECT_NO_DIALOG(Open());
  EXPECT_EQ(m_grid->GetNumberRows(), 2);
  EXPECT_NO_DIALOG(Press(m_editor, "ID_BUTTON1"));
  m_editor->Destroy();
  ASSERT_TRUE(wxRemoveFile(m_program.Abs(kUserDesignFile)));
  EXPECT_NO_DIALOG(Open());
  EXPECT_NO_DIALOG(Press(m_editor, "ID_BUTTON1"));
  EXPECT_EQ(UserDesigns(), "");
}

TEST_F(DesignEditorTest, TheCallerRunsItModallyAndReadsTheFlag) {
  // The memo window's use: a new dialog each time, m_changed read after the run.
  bool changed = false;
  P_DesignEditer editor(m_frame, -1, wxDefaultPosition, wxDefaultSize);
  // Inside the modal run: "Current setting", then Cancel. The run ends with wxID_CANCEL, and
  // m_changed can be read from the editor afterwards.
  const int result = RunModal(editor, [&editor] {
    Press(&editor, "ID_BUTTON2");
    Press(&editor, "ID_BUTTON_CANCEL");
  });
  changed = editor.m_changed;
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_TRUE(changed);
}

// Row 0 ("Old") loaded, its theme changed and its decoration pictures unticked; every road that
// would put another design into the editor or close it asks first, and each answer does what it
// says, in the grid, the editor and user_design.cfg.
TEST_F(DesignEditorTest, EveryRoadThatWouldDropAnEditedDesignAsksAndEachAnswerDoesWhatItSays) {
  // Row 0 ("Old") with its theme changed to "Edited" and decoration turned off.
  const wxString edited = "Edited,NULL,NO,COLOR,#000000,#EEEEEE,#FFFFFF,,,$(sys)/top.png,$(sys)/bottom.png";
  // Yes on a closing road writes the edited design over row 0 in the file.
  const std::string editedFile =
      "3,Edited,NULL,NO,COLOR,#000000,#EEEEEE,#FFFFFF,,,$(sys)/top.png,$(sys)/bottom.png,\n" + std::string(kMineRow);
  const std::string rewritten = std::string(kOldRow) + kMineRow;  // the grid as it was, saved
  const wxString mine = wxString(kMineRow).Mid(2).BeforeLast(',');
  const wxString plain = "Plain,HR,NO,COLOR,#010101,#020202,#030303,,,,";

  const struct Road {
    const char* what;
    std::function<void()> take;
    bool closes;
    wxString loaded;        // what the editor shows once the road went on
    std::string fileOnNo;   // user_design.cfg after No (and after Cancel)
  } roads[] = {
      {"a double click on another row", [this] { DoubleClickRow(1); }, false, mine,
       kUserDesigns},
      {"a built-in design chosen", [this] { ChooseItem(Control<wxChoice>("ID_CHOICE_DESIGN"), 1); },
       false, plain, kUserDesigns},
      {"the close box", [this] { m_editor->Close(); }, true, "", kUserDesigns},
      {"Cancel", [this] { Press(m_editor, "ID_BUTTON_CANCEL"); }, true, "", kUserDesigns},
      {"Escape", [this] { PressEscape(m_editor); }, true, "", kUserDesigns},
      // The list is saved first, as pressed; the question is about the design in the editor.
      {"Save file and Close", [this] { Press(m_editor, "ID_BUTTON_SAVE"); }, true, "", rewritten},
  };
  const struct {
    int answer;
    const char* why;
  } answers[] = {
      {wxID_YES, "the edited design goes into its own row (and, on a close, into the file)"},
      {wxID_NO, "the edits are dropped, the road goes on"},
      {wxID_CANCEL, "nothing happens: the editor stays with the edits"},
  };
  // Each road is tried with each answer, on a fresh list file and a fresh editor.
  for (const Road& road : roads) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(road.what) + ": " + a.why);
      ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
      Open();
      // Loading row 0 first makes it the row that Yes writes over.
      DoubleClickRow(0);
      Type("ID_TEXTCTRL_THEMA", "Edited");
      ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), false);
      ASSERT_EQ(Shown(), edited);

      std::vector<ShownBox> shown;
      wxTEST_DIALOG(road.take(), ExpectMessage(&shown, a.answer));
      ASSERT_EQ(shown.size(), 1u);
      // One Yes/No/Cancel question with the editor's caption.
      EXPECT_EQ(shown[0].buttons, "Yes|No|Cancel");
      EXPECT_EQ(shown[0].caption, "Design editor");
      EXPECT_TRUE(shown[0].message.StartsWith("The design in the editor has changes")) << shown[0].message;

      // Any answer but Cancel lets the road go on; a closing road then hides the editor.
      const bool wentOn = a.answer != wxID_CANCEL;
      EXPECT_EQ(m_editor->IsShown(), !(road.closes && wentOn));
      if (!road.closes) {
        // On the roads that do not close, No loads the other design and Cancel keeps the edits.
        // Row 0 changes only on Yes.
        EXPECT_EQ(Shown(), wentOn ? road.loaded : edited);
        EXPECT_EQ(Row(0), a.answer == wxID_YES ? edited : wxString(kOldRow).Mid(2).BeforeLast(','));
        EXPECT_EQ(m_grid->GetNumberRows(), 2);
        // The choice shows item 1 only after the built-in road went on; every other case leaves it
        // at item 0.
        EXPECT_EQ(Control<wxChoice>("ID_CHOICE_DESIGN")->GetSelection(),
                  wentOn && road.loaded == plain ? 1 : 0);
        EXPECT_EQ(UserDesigns(), kUserDesigns);  // the file is written by a save alone
      } else {
        EXPECT_EQ(UserDesigns(), a.answer == wxID_YES ? editedFile : road.fileOnNo);
        if (!wentOn) {
          EXPECT_EQ(Shown(), edited);
        }
      }
      m_editor->Destroy();
      m_editor = nullptr;
    }
  }
}

TEST_F(DesignEditorTest, ADesignAddedButNotSavedIsAskedAboutOnClosing) {
  // The list with the added "New" row after the two stored rows.
  const std::string added = std::string(kOldRow) + kMineRow + "3,New,HR,NO,COLOR,#000000,#FFFFFF,#FFFFFF,,,,,\n";
  const struct {
    int answer;
    const char* why;
    bool closes;
    std::string file;
  } cases[] = {
      {wxID_YES, "Yes saves the list as \"Save file\" does", true, added},
      {wxID_NO, "No drops the added row", true, kUserDesigns},
      {wxID_CANCEL, "Cancel keeps the editor and its grid", false, kUserDesigns},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
    Open();
    Type("ID_TEXTCTRL_THEMA", "New");
    Press(m_editor, "ID_BUTTON_DB_NEWSAVE");
    std::vector<ShownBox> shown;
    wxTEST_DIALOG(m_editor->Close(), ExpectMessage(&shown, c.answer));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message,
              "The list of designs has changes that have not been saved to the file.\nDo you want to save them?");
    EXPECT_EQ(m_editor->IsShown(), !c.closes);
    EXPECT_EQ(UserDesigns(), c.file);
    // The grid keeps the added row whatever the answer.
    EXPECT_EQ(m_grid->GetNumberRows(), 3);
    m_editor->Destroy();
    m_editor = nullptr;
  }

  // Both at once: one question names both, and Yes stores the design before the file is written.
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  // An unsaved cell edit and an unstored design together.
  m_grid->SetCellValue(1, 0, "Renamed");  // typed into a cell
  Type("ID_TEXTCTRL_THEMA", "Fresh");
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(m_editor, "ID_BUTTON_CANCEL"), ExpectMessage(&shown, wxID_YES));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].message.StartsWith("The design in the editor and the list of designs")) << shown[0].message;
  EXPECT_FALSE(m_editor->IsShown());
  // Yes writes the cell edit and adds "Fresh" as a new last row, since no row was loaded. "3,Mine"
  // is 6 characters, so substr(6) keeps the rest of kMineRow.
  EXPECT_EQ(UserDesigns(), std::string(kOldRow) + "3,Renamed" + std::string(kMineRow).substr(6) +
                               "3,Fresh,HR,NO,COLOR,#000000,#FFFFFF,#FFFFFF,,,,,\n");
}

TEST_F(DesignEditorTest, NothingUnstoredMeansNoQuestionOnAnyRoad) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  // Loading, choosing and previewing change nothing that a road could drop.
  EXPECT_NO_DIALOG(DoubleClickRow(0));
  EXPECT_NO_DIALOG(ChooseItem(Control<wxChoice>("ID_CHOICE_DESIGN"), 2));
  EXPECT_NO_DIALOG(DoubleClickRow(1));
  // Stored edits are not asked about: into the row ("Override on DB"), a new row, then saved.
  Type("ID_TEXTCTRL_THEMA", "Mine 2");
  Press(m_editor, "ID_BUTTON_DB_UPDATE");
  EXPECT_NO_DIALOG(DoubleClickRow(0));
  // "Old" is loaded, renamed and added as a new row, which stores it too.
  Type("ID_TEXTCTRL_THEMA", "Old 2");
  Press(m_editor, "ID_BUTTON_DB_NEWSAVE");
  EXPECT_NO_DIALOG(ChooseItem(Control<wxChoice>("ID_CHOICE_DESIGN"), 1));
  // "Save file" leaves nothing unsaved, so Cancel closes without asking.
  EXPECT_NO_DIALOG(Press(m_editor, "ID_BUTTON1"));
  EXPECT_NO_DIALOG(Press(m_editor, "ID_BUTTON_CANCEL"));
  EXPECT_FALSE(m_editor->IsShown());
  EXPECT_EQ(UserDesigns(), std::string(kOldRow) + "3,Mine 2" + std::string(kMineRow).substr(6) +
                               "3,Old 2,NULL,YES,COLOR,#000000,#EEEEEE,#FFFFFF,,,$(sys)/top.png,$(sys)/bottom.png,\n");
}

TEST_F(DesignEditorTest, YesOnARowWhoseDesignCannotBeKeptStaysWithTheEdits) {
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  DoubleClickRow(0);
  Type("ID_TEXTCTRL_THEMA", "a,b");
  std::vector<ShownBox> shown;
  // Yes tries to store the theme holding a comma. A second box refuses it, and the editor stays
  // with the edits and an untouched file.
  wxTEST_DIALOG(m_editor->Close(), ExpectMessage(&shown, wxID_YES), ExpectMessage(&shown));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].message.StartsWith("\"Theme\" holds a comma")) << shown[1].message;
  EXPECT_TRUE(m_editor->IsShown());
  EXPECT_EQ(Text("ID_TEXTCTRL_THEMA"), "a,b");
  EXPECT_EQ(UserDesigns(), kUserDesigns);
}

// After "Add to the list" a changed design is a new entry: Yes on closing adds it beside the one
// just added. A design the user loaded from a row goes back into that row, and the question says so.
TEST_F(DesignEditorTest, ADesignChangedAfterAddingIsANewEntryAndOnlyALoadedRowIsWrittenOver) {
  // The line tail of the starting design, shared by the two added rows.
  const std::string designRow = ",HR,NO,COLOR,#000000,#FFFFFF,#FFFFFF,,,,,\n";
  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  Type("ID_TEXTCTRL_THEMA", "DZ3");
  Press(m_editor, "ID_BUTTON_DB_NEWSAVE");
  // "Add" does not select the new row, so overwrite stays off.
  EXPECT_FALSE(Enabled("ID_BUTTON_DB_UPDATE")) << "no row was chosen to be overwritten";
  Type("ID_TEXTCTRL_THEMA", "DZ4");
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(m_editor->Close(), ExpectMessage(&shown, wxID_YES));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].message.EndsWith("\n\nYes adds them to the list as a new row.")) << shown[0].message;
  EXPECT_FALSE(m_editor->IsShown());
  // Yes adds DZ4 as another row after DZ3, and the list is written.
  EXPECT_EQ(UserDesigns(), std::string(kOldRow) + kMineRow + "3,DZ3" + designRow + "3,DZ4" + designRow);
  m_editor->Destroy();

  ASSERT_TRUE(m_program.WriteFile(kUserDesignFile, kUserDesigns));
  Open();
  DoubleClickRow(1);
  Type("ID_TEXTCTRL_THEMA", "Mine2");
  shown.clear();
  wxTEST_DIALOG(m_editor->Close(), ExpectMessage(&shown, wxID_YES));
  ASSERT_EQ(shown.size(), 1u);
  // A loaded row goes back into its place: grid row 1 is named one-based as row 2, and only its
  // theme changes in the file.
  EXPECT_TRUE(shown[0].message.EndsWith("\n\nYes writes them over row 2 (\"Mine\").")) << shown[0].message;
  EXPECT_EQ(UserDesigns(), std::string(kOldRow) + "3,Mine2" + std::string(kMineRow).substr(6));
}
