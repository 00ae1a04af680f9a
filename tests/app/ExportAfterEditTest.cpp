// Dates typed into the record edit frame's cells, then an export with pictures: every picture the
// records name reaches the export's picture folder, and one the diary lacks is named in what the
// export tells.

#include "edit/EditFrameFixture.h"
#include "exchange/ExchangeFormats.h"
#include "exchange/KestrumExport.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>

namespace {

class ExportAfterEditTest : public EditFrameTest {
 protected:
  wxString Img(const wxString& name) const { return DiaryPath("data/2024/img/" + name); }
  static std::vector<wxString> FilesIn(const wxString& folder) {
    wxArrayString paths;
    wxDir::GetAllFiles(folder, &paths, wxEmptyString, wxDIR_FILES);
    std::vector<wxString> names;
    for (const wxString& path : paths) names.push_back(wxFileName(path).GetFullName());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The export dialog on the diary's records: XML with the pictures, saved as `path`; what it told
  // after the export, when `told`.
  wxString ExportXmlWithPictures(const wxString& path, bool told) {
    wxArrayString months;
    months.Add("202401.txt");
    auto* dialog = new KestrumExport(Index().ReadMonthFiles(months), m_frame, -1);
    dialog->Show();
    ChooseComboItem(Named<wxComboBox>(dialog, "ID_COMBOBOX_FORMAT"), "XML");
    ClickCheckBox(Named<wxCheckBox>(dialog, "ID_CHECKBOX_SaveImage"), true);
    wxString message;
    if (told) {
      wxTEST_DIALOG(Press(dialog, "ID_BUTTON_OK"), ExpectFile(path), ExpectMessage(&message));
    } else {
      wxTEST_DIALOG(Press(dialog, "ID_BUTTON_OK"), ExpectFile(path));
    }
    EXPECT_TRUE(dialog->m_exported);
    dialog->Destroy();
    return message;
  }
};

const char* const kTwoRecordsWithPictures =
    "5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|a||L|20240105_1001_lin.png|20240105_1001_org.png||\n"
    "5|1002|2024/01/06 (Sat) 10:00:00|||b||L|20240106_1002_lin.png|20240106_1002_org.png||\n";

}  // namespace

TEST_F(ExportAfterEditTest, DatesTypedIntoTheirCellsKeepEveryPictureAndAMissingOneIsNamed) {
  Month("202401.txt", kTwoRecordsWithPictures);
  for (const char* name : {"20240105_1001_lin.png", "20240105_1001_org.png", "20240106_1002_lin.png",
                           "20240106_1002_org.png"})
    ASSERT_TRUE(MakePicture(Img(name), 20, 20));
  Open();
  TypeIntoGridCell(m_edit->m_grid, 0, m_edit->m_colTime, "2024/01/20 (Sat) 10:00:00", true);
  TypeIntoGridCell(m_edit->m_grid, 1, m_edit->m_colTime, "2024/01/21 (Sun) 10:00:00", true);
  EXPECT_EQ(Column(m_edit->m_colImage), "20240120_1001_lin.png / 20240121_1002_lin.png");
  EXPECT_EQ(Column(m_edit->m_colImageOrg), "20240120_1001_org.png / 20240121_1002_org.png");
  EXPECT_TRUE(wxFileName::FileExists(Img("20240105_1001_lin.png"))) << "the new names wait for the save";
  Press(m_edit, "ID_BUTTON_SAVE");
  ASSERT_EQ(Status(), "Save completed");
  const std::vector<wxString> renamed{"20240120_1001_lin.png", "20240120_1001_org.png", "20240121_1002_lin.png",
                                      "20240121_1002_org.png"};
  EXPECT_EQ(FilesIn(DiaryPath("data/2024/img")), renamed);
  // Every window looks where the names the records hold lead.
  for (const wxString& name : renamed) EXPECT_TRUE(wxFileName::FileExists(Index().GetRecordPicturePath(name)));

  const wxString out = m_program.Abs("out.xml");
  ExportXmlWithPictures(out, false);  // nothing left out: nothing to tell
  EXPECT_EQ(FilesIn(ExchangePictureFolder(out)), renamed);

  ASSERT_TRUE(wxRemoveFile(Img("20240121_1002_org.png")));
  const wxString told = ExportXmlWithPictures(out, true);
  EXPECT_TRUE(told.StartsWith("The export was written, but:")) << told;
  EXPECT_NE(told.Find("2024/01/21 1002: 20240121_1002_org.png"), wxNOT_FOUND) << told;
  EXPECT_EQ(FilesIn(ExchangePictureFolder(out)),
            (std::vector<wxString>{"20240120_1001_lin.png", "20240120_1001_org.png", "20240121_1002_lin.png"}));
}
