// The almanac window: its face and sizes, the year labels, moving the period by tools and wheel,
// saving the exact file, the failures of reading and writing, and the settings dialog's effect.

#include "SaijikiTestSupport.h"

#include "support/WithoutRights.h"

#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <vector>

// Checks the almanac as the fixture opens it: 910 x 605, twelve month rows 40 high, seven year
// columns 120 wide from this year, both label sizes 50, and the data file created empty.
TEST_F(SaijikiTest, OpensWithItsFaceAndTheDefaultSizes) {
  P_Saijiki* almanac = Open();
  EXPECT_EQ(almanac->GetTitle(), "Duzi Veved, Saijiki");
  EXPECT_EQ(almanac->GetName(), "Saijiki");
  EXPECT_EQ(almanac->GetSize(), wxSize(910, 605));
  EXPECT_EQ(Named<wxGrid>(almanac, "ID_GRID_P_SAIJIKI"), almanac->m_grid);
  EXPECT_TRUE(Named<wxWindow>(almanac, "ID_PANEL_P_SAIJIKI"));
  EXPECT_EQ(almanac->m_statusBar->GetFieldsCount(), 1);

  std::vector<wxString> tools;
  // Tools are read by position, so the expected list also fixes their order. Each tool's short
  // help repeats its label.
  for (size_t i = 0; i < almanac->m_toolBar->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = almanac->m_toolBar->GetToolByPos(static_cast<int>(i));
    EXPECT_EQ(tool->GetShortHelp(), tool->GetLabel());
    tools.push_back(tool->GetLabel());
  }
  EXPECT_EQ(tools, (std::vector<wxString>{"End", "Save", "Previous year", "This year", "Next year", "Setting"}));

  wxGrid* grid = almanac->m_grid;
  ASSERT_EQ(grid->GetNumberRows(), 12);
  ASSERT_EQ(grid->GetNumberCols(), 7);
  // Each month label starts with a space, May included.
  const char* months[] = {" Jan.", " Feb.", " Mar.", " Apr.", " May", " Jun.",
                          " Jul.", " Aug.", " Sep.", " Oct.", " Nov.", " Dec."};
  for (int row = 0; row < 12; ++row) {
    EXPECT_EQ(grid->GetRowLabelValue(row), months[row]);
    EXPECT_EQ(grid->GetRowSize(row), 40);
  }
  for (int column = 0; column < 7; ++column) {
    // Column n is labelled with the year n years after this one, from column 0 for this year to
    // column 6 for six years on.
    EXPECT_EQ(grid->GetColLabelValue(column), wxString::Format("A.D. %d", ThisYear() + column));
    EXPECT_EQ(grid->GetColSize(column), 120);
  }
  EXPECT_EQ(grid->GetColLabelSize(), 50);
  EXPECT_EQ(grid->GetRowLabelSize(), 50);
  EXPECT_TRUE(grid->IsEditable());
  EXPECT_TRUE(almanac->m_fileReadable);
  EXPECT_TRUE(m_program.Exists(File())) << "a missing file is created empty";
  EXPECT_EQ(m_program.ReadFile(File()), "");
  almanac->Destroy();
}

// Settings stored before Open are the ones the almanac reads. Each pass destroys the window, so
// the next Open reads the new values.
TEST_F(SaijikiTest, TheLabelKeysCrossAndNegativeSizesCountAsZero) {
  StoreSettings({"Saijiki_LabelSizeWidth=30", "Saijiki_LabelSizeHeight=90", "Saijiki_CellSizeWidth=80",
         "Saijiki_CellSizeHeight=25", "Saijiki_APeriodOfYears=3"});
  P_Saijiki* almanac = Open();
  EXPECT_EQ(almanac->m_grid->GetColLabelSize(), 30) << "the width key sets the column-label height";
  EXPECT_EQ(almanac->m_grid->GetRowLabelSize(), 90) << "the height key sets the row-label width";
  EXPECT_EQ(almanac->m_grid->GetColSize(0), 80);
  EXPECT_EQ(almanac->m_grid->GetRowSize(0), 25);
  EXPECT_EQ(almanac->m_grid->GetNumberCols(), 3);
  almanac->Destroy();

  // Negative values and a non-number all come out as 0. That covers label sizes -5 and 'x', cell
  // height -40 and period -2, which leaves no column at all.
  StoreSettings({"Saijiki_LabelSizeWidth=-5", "Saijiki_LabelSizeHeight=x", "Saijiki_CellSizeWidth=-1",
         "Saijiki_CellSizeHeight=-40", "Saijiki_APeriodOfYears=-2"});
  almanac = Open();
  EXPECT_EQ(almanac->m_grid->GetColLabelSize(), 0);
  EXPECT_EQ(almanac->m_grid->GetRowLabelSize(), 0);
  EXPECT_EQ(almanac->m_grid->GetRowSize(0), 0);
  EXPECT_EQ(almanac->m_grid->GetNumberCols(), 0) << "a period below 1 shows no year";
  almanac->Destroy();
}

// Worked through: era 旧 began at year - 9, so this year is its 10th. Era 新 begins at year + 1, its
// first year is shown as 元年 and the next as 新2年. Each label puts the era under the A.D. year after
// a line break.
TEST_F(SaijikiTest, ColumnLabelsCarryTheEraOnlyInJapanese) {
  const int year = ThisYear();
  // An era list around the present year, so that the labels do not depend on today's date.
  wxArrayString japanese;
  japanese.Add(wxString::Format(wxString::FromUTF8("GEN_WAREKI=%d:新,%d:旧,"), year + 1, year - 9));
  japanese.Add("GEN_LANGUAGE=ja_JP");
  ASSERT_TRUE(Index().SaveSettings(japanese));
  P_Saijiki* almanac = Open();
  EXPECT_EQ(almanac->m_grid->GetColLabelValue(0), wxString::Format(wxString::FromUTF8("A.D. %d\n旧10年"), year));
  EXPECT_EQ(almanac->m_grid->GetColLabelValue(1), wxString::Format(wxString::FromUTF8("A.D. %d\n新元年"), year + 1));
  EXPECT_EQ(almanac->m_grid->GetColLabelValue(2), wxString::Format(wxString::FromUTF8("A.D. %d\n新2年"), year + 2));
  almanac->Destroy();

  StoreSettings({wxString::Format("GEN_WAREKI=%d:X,", year + 50).utf8_str().data()});
  almanac = Open();
  EXPECT_EQ(FirstLabel(almanac), wxString::Format("A.D. %d\n", year)) << "a year before every era: LF and nothing";
  almanac->Destroy();

  // Neither a bare 'ja' nor English adds the era line; of the values tried, only ja_JP does.
  for (const char* language : {"GEN_LANGUAGE=ja", "GEN_LANGUAGE=en_GB"}) {
    StoreSettings({language});
    almanac = Open();
    EXPECT_EQ(FirstLabel(almanac), wxString::Format("A.D. %d", year)) << language;
    almanac->Destroy();
  }
}

TEST_F(SaijikiTest, YearToolsAndTheWheelMoveThePeriod) {
  // A line for this year's June, which lands in row 5, column 0. The second field is year/month.
  ASSERT_TRUE(m_program.WriteFile(File(), wxString::Format("2,%d/06,kept,\n", ThisYear()).ToStdString()));
  P_Saijiki* almanac = Open();
  const int year = ThisYear();
  auto startYear = [&] { return almanac->m_startDate.GetYear(); };
  // True only when the start date, the first column label and the seven-column width all agree on
  // the given first year.
  auto shows = [&](int first) {
    return startYear() == first && FirstLabel(almanac) == wxString::Format("A.D. %d", first) &&
           almanac->m_grid->GetNumberCols() == 7;
  };

  Tool(almanac, P_Saijiki::ID_TOOL_NEXT_YEAR);
  EXPECT_TRUE(shows(year + 1));
  almanac->m_grid->SetCellValue(0, 0, "unsaved");
  almanac->m_statusBar->SetStatusText("old", 0);
  std::vector<ShownBox> asked;
  // Leaving a period with an unsaved edit asks first. Answering No drops the edit and moves
  // anyway, reloading the cells so row 5 shows the file's 'kept' again and clearing the status.
  wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_PREVIOUS_YEAR), ExpectMessage(&asked, wxID_NO));
  EXPECT_EQ(asked.size(), 1u) << "asked before the unsaved edit went";
  EXPECT_TRUE(shows(year));
  EXPECT_EQ(Status(almanac), "");
  EXPECT_EQ(almanac->m_grid->GetCellValue(5, 0), "kept") << "the cells show the file again";
  Tool(almanac, P_Saijiki::ID_TOOL_NEXT_YEAR);
  EXPECT_EQ(almanac->m_grid->GetCellValue(0, 0), "") << "the edit dropped by No went with its column";
  // Two steps back from year + 1 land on year - 1, one year per click.
  Tool(almanac, P_Saijiki::ID_TOOL_PREVIOUS_YEAR);
  Tool(almanac, P_Saijiki::ID_TOOL_PREVIOUS_YEAR);
  EXPECT_TRUE(shows(year - 1));
  Tool(almanac, P_Saijiki::ID_TOOL_THIS_YEAR);
  EXPECT_TRUE(shows(year));

  struct Turn {
    int rotation;
    int startYear;
  };
  // Above 100 goes back a year, below -100 forward; 100 and -100 move nothing.
  const Turn turns[] = {{120, year - 1}, {-120, year}, {-101, year + 1}, {101, year},
                        {100, year},     {-100, year}, {0, year},        {-240, year + 1}};
  // The turns run in sequence from this year. 120 goes back to year - 1, -120 forward again, -101
  // to year + 1 and 101 back. 100, -100 and 0 stay, and -240 moves one year only, not two.
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.rotation);
    // Set before every turn, including those that move nothing, so that each clearing is seen.
    almanac->m_statusBar->SetStatusText("old", 0);
    Wheel(almanac, turn.rotation);
    EXPECT_TRUE(shows(turn.startYear)) << startYear();
    EXPECT_EQ(Status(almanac), "") << "every turn clears the status";
  }
  almanac->Destroy();
}

// Adding a year to 2024-02-29 finds no 29 February in 2025, so the start lands on 2025-02-28 and
// the label follows.
TEST_F(SaijikiTest, AYearMoveFrom29FebruaryLandsOn28February) {
  P_Saijiki* almanac = Open();
  almanac->m_startDate = wxDateTime(29, wxDateTime::Feb, 2024);
  Tool(almanac, P_Saijiki::ID_TOOL_NEXT_YEAR);
  EXPECT_EQ(almanac->m_startDate.FormatISODate(), "2025-02-28");
  EXPECT_EQ(FirstLabel(almanac), "A.D. 2025");
  almanac->Destroy();
}

// The file holds a line of last year and this year's June twice, with a CRLF and an empty line
// between them. The save drops the empty line and writes June once with the new text. Commas
// become <comma>, line breaks become <br>, and every text ends with a comma.
TEST_F(SaijikiTest, SaveWritesTheExactFileAndKeepsOtherYears) {
  const int year = ThisYear();
  const std::string before = wxString::Format("2,%d/12,year-end fair,\n2,%d/06,rainy season\r\n\n2,%d/06,old,\n",
                                              year - 1, year, year)
                                 .ToStdString();
  ASSERT_TRUE(m_program.WriteFile(File(), before));
  P_Saijiki* almanac = Open();
  EXPECT_EQ(almanac->m_grid->GetCellValue(5, 0), "old") << "the later line for a cell shows";
  almanac->m_grid->SetCellValue(5, 0, "rainy season");
  almanac->m_grid->SetCellValue(10, 0, "first frost, maple\nwalk");
  // Row 2, column 1 is March of next year. Its CRLF is saved as a single <br> and reads back as a
  // plain line feed.
  almanac->m_grid->SetCellValue(2, 1, wxString::FromUTF8("梅\r\n咲く"));
  Tool(almanac, P_Saijiki::ID_TOOL_SAVE);
  EXPECT_EQ(Status(almanac), "Save completed");
  const std::string expected = wxString::Format(wxString::FromUTF8("2,%d/12,year-end fair,\n2,%d/06,rainy season,\n"
                                                                    "2,%d/11,first frost<comma> maple<br>walk,\n"
                                                                    "2,%d/03,梅<br>咲く,\n"),
                                                year - 1, year, year, year + 1)
                                   .utf8_str()
                                   .data();
  EXPECT_EQ(m_program.ReadFile(File()), expected);

  // The held lines are what was saved: a move away and back shows it.
  Tool(almanac, P_Saijiki::ID_TOOL_NEXT_YEAR);
  Tool(almanac, P_Saijiki::ID_TOOL_PREVIOUS_YEAR);
  EXPECT_EQ(almanac->m_grid->GetCellValue(10, 0), "first frost, maple\nwalk");
  EXPECT_EQ(almanac->m_grid->GetCellValue(2, 1), wxString::FromUTF8("梅\n咲く"));
  almanac->Destroy();
}

TEST_F(SaijikiTest, SaveKeepsEveryLineItDidNotChangeByteForByte) {
  const std::string year = std::to_string(ThisYear());
  // Undecodable bytes in a version-1 line and a CP932 line of years not shown, in a line of no
  // version, and in a shown cell left alone; a byte-order mark before the first line.
  const std::string v1 = "1\x07" "1998/3\x07\xFF\xFEold\x08text\x07";
  const std::string cp932 = "2,1999/01,\x93\xFA\x8B\x4C,";
  const std::string noVersion = "\x80garbage";
  const std::string untouched = "2," + year + "/05,\xC3(untouched,";
  // In the expected file the byte-order mark is dropped and the CRLF after the CP932 line becomes
  // LF. Unchanged lines keep their bytes, June is rewritten as 'after', and the line of no version
  // ends up last.
  ASSERT_TRUE(m_program.WriteFile(File(), "\xEF\xBB\xBF" + v1 + "\n" + cp932 + "\r\n" + noVersion + "\n" + untouched +
                                              "\n2," + year + "/06,\xE3\x81 before,\n"));
  P_Saijiki* almanac = Open();
  // Row 4 is May. Its invalid byte shows as U+FFFD in the cell, yet the cell is not changed, so
  // the line goes back with its own bytes.
  EXPECT_EQ(almanac->m_grid->GetCellValue(4, 0), wxString(wxUniChar(0xFFFD)) + "(untouched");
  almanac->m_grid->SetCellValue(5, 0, "after");
  const std::string expected = v1 + "\n" + cp932 + "\n" + untouched + "\n2," + year + "/06,after,\n" + noVersion + "\n";
  Tool(almanac, P_Saijiki::ID_TOOL_SAVE);
  EXPECT_EQ(Status(almanac), "Save completed");
  EXPECT_EQ(m_program.ReadFile(File()), expected);

  // The held lines keep their bytes: a second save, in another period, writes them again.
  Tool(almanac, P_Saijiki::ID_TOOL_PREVIOUS_YEAR);
  Tool(almanac, P_Saijiki::ID_TOOL_SAVE);
  EXPECT_EQ(m_program.ReadFile(File()), expected);
  almanac->Destroy();
}

// Row 3 is April. Save commits and closes the open editor, and the comma in its text is written as
// <comma>.
TEST_F(SaijikiTest, SaveCommitsAnEditStillOpenInACell) {
  P_Saijiki* almanac = Open();
  TypeWithoutEntering(almanac, 3, 0, "typed, not yet entered");
  Tool(almanac, P_Saijiki::ID_TOOL_SAVE);
  EXPECT_FALSE(almanac->m_grid->IsCellEditControlEnabled());
  EXPECT_EQ(m_program.ReadFile(File()),
            wxString::Format("2,%d/04,typed<comma> not yet entered,\n", ThisYear()).ToStdString());
  almanac->Destroy();
}

TEST_F(SaijikiTest, AFileThatCannotBeWrittenIsReportedAndNothingChanges) {
  const std::string before = "2,1999/01,kept,\n";
  ASSERT_TRUE(m_program.WriteFile(File(), before));
  P_Saijiki* almanac = Open();
  almanac->m_grid->SetCellValue(0, 0, "new text");
  // A copy taken before the failed save, to show that the held lines are left as they were.
  const wxArrayString held = almanac->m_heldLines;
  // A folder takes the file's place after the window read it.
  BlockFile(File());
  wxString message;
  wxString caption;
  // The save fails with a message box over the almanac that names the file. The status stays empty
  // and the grid keeps the unsaved text.
  wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_SAVE), ExpectMessage(&message, &caption));
  EXPECT_EQ(caption, almanac->GetTitle()) << "titled by the window it is shown over";
  EXPECT_TRUE(message.Contains("could not be saved")) << message;
  EXPECT_TRUE(message.Contains("saijiki.dat")) << message;
  EXPECT_EQ(Status(almanac), "");
  EXPECT_EQ(almanac->m_heldLines, held);
  EXPECT_EQ(almanac->m_grid->GetCellValue(0, 0), "new text");
  UnblockFile(File());
  almanac->Destroy();
}

// Covers two ways the file can be unreadable at open: a folder in its place, then a file without
// read rights. In both the almanac marks it as not readable, and Save shows a message instead of
// writing.
TEST_F(SaijikiTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  // A folder in its place before the window opens.
  BlockFile(File());
  P_Saijiki* almanac = Open();
  EXPECT_FALSE(almanac->m_fileReadable);
  EXPECT_TRUE(wxDirExists(m_program.Abs(File()))) << "nothing was created over it";
  almanac->m_grid->SetCellValue(0, 0, "text");
  wxString message;
  wxString caption;
  wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_SAVE), ExpectMessage(&message, &caption));
  EXPECT_EQ(caption, almanac->GetTitle()) << "titled by the window it is shown over";
  EXPECT_TRUE(message.Contains("saijiki.dat")) << message;
  EXPECT_NE(Status(almanac), "Save completed");
  almanac->Destroy();
  UnblockFile(File());

  // A file without read rights: the almanac opens empty, and the file keeps its texts.
  const std::string before = wxString::Format("2,%d/01,secret,\n2,1999/01,older,\n", ThisYear()).ToStdString();
  ASSERT_TRUE(m_program.WriteFile(File(), before));
  {
    // The block bounds noRead, so the file is read back after noRead is gone.
    WithoutRights noRead(m_program.Abs(File()), m_program.Path());
    almanac = Open();
    EXPECT_FALSE(almanac->m_fileReadable);
    EXPECT_EQ(almanac->m_grid->GetCellValue(0, 0), "");
    almanac->m_grid->SetCellValue(1, 0, "would replace the file");
    wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_SAVE), ExpectMessage(&message, &caption));
    EXPECT_EQ(caption, almanac->GetTitle());
    almanac->Destroy();
  }
  // The file still holds both texts, including this year's 'secret' that the window never showed.
  EXPECT_EQ(m_program.ReadFile(File()), before);
}

TEST_F(SaijikiTest, EndClosesWithoutSavingWhenToldNo) {
  P_Saijiki* almanac = Open();
  // The weak reference turns null once the frame is destroyed, which happens after the click
  // returns, hence the wait.
  wxWeakRef<wxFrame> alive(almanac);
  almanac->m_grid->SetCellValue(0, 0, "unsaved");
  std::vector<ShownBox> asked;
  wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_END), ExpectMessage(&asked, wxID_NO));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(WaitUntil([&] { return !alive; }));
  // The file, created empty at open, was not written.
  EXPECT_EQ(m_program.ReadFile(File()), "");
}
