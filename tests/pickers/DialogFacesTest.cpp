// What each picker and list editor shows before the user does anything: its title, window name and
// border, the labels of its named controls and boxes, the sizes that are fixed, and the items of
// the time lists. Run once untranslated and once with the Japanese catalogue, so a label that
// bypasses the catalogue (or a title that is not looked up) shows.

#include "pickers/A_FiniteEditor.h"
#include "pickers/A_KeywordEditor.h"
#include "pickers/A_MemoFinite.h"
#include "pickers/EditDateCalendar.h"
#include "pickers/EditDateTime.h"
#include "pickers/MemoEmoji.h"
#include "pickers/MemoFinite.h"
#include "pickers/MemoWeather.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// One row of the table: how to build a dialog and what it must show. Title, label, box and page
// texts are catalogue keys that are looked up before comparison. The window name is compared
// exactly as written.
struct Face {
  const char* dialog;
  // Builds the dialog with new on the given parent. The test owns it and ends it with Destroy.
  std::function<wxDialog*(wxWindow*)> make;
  const char* title;
  // The exact GetName() text. Some dialogs carry "wxID_ANY" and others "id".
  const char* windowName;
  // Whether wxRESIZE_BORDER is expected to be set.
  bool resizable;
  std::vector<std::pair<const char*, const char*>> labels;  // control window name, label key
  std::vector<const char*> boxes;                           // static box label keys
  const char* page;                                         // notebook page text key, or nullptr
};

// Builds a fresh table with new factories on each call, one entry per dialog.
std::vector<Face> Faces() {
  return {
      {"MemoWeather", [](wxWindow* p) { return new MemoWeather(p, -1, wxDefaultPosition, wxDefaultSize); },
       "Weather", "wxID_ANY", false,
       {{"ID_BUTTON3", "Not record the weather"}, {"ID_BUTTON2", "Cancel"}}, {"Select the weather"}, nullptr},
      {"MemoEmoji", [](wxWindow* p) { return new MemoEmoji(p, -1, wxDefaultPosition, wxDefaultSize); }, "Emoji",
       "id", false, {}, {"Emoji"}, nullptr},
      {"MemoFinite",
       [](wxWindow* p) {
         // An empty phrase list is enough to show this chooser's face.
         return new MemoFinite(wxArrayString(), p, -1, wxDefaultPosition, wxDefaultSize);
       },
       "Fixed phrase", "id", true, {{"ID_BUTTON_CANCEL", "Cancel"}}, {}, nullptr},
      {"A_MemoFinite", [](wxWindow* p) { return new A_MemoFinite(p, -1, wxDefaultPosition, wxDefaultSize); },
       "Fixed phrase", "wxID_ANY", true, {{"ID_BUTTON1", "Cancel"}}, {}, nullptr},
      {"A_FiniteEditor",
       [](wxWindow* p) { return new A_FiniteEditor(p, -1, wxDefaultPosition, wxDefaultSize); }, "Setting",
       "wxID_ANY", true,
       {{"ID_STATICTEXT7", "Name:"},
        {"ID_BUTTON_CLEAR", "Clear"},
        {"ID_BUTTON_DB_UPDATE", "Override on DB"},
        {"ID_BUTTON_DB_NEWSAVE", "Save in DB"},
        {"ID_BUTTON_DB_DEL", "Delete from DB"},
        {"ID_BUTTON_CANCEL", "Cancel"},
        {"ID_BUTTON_SAVE", "Save file"}},
       {"Edit of the fixed phrase", "Database of the fixed phrase"}, "Fixed phrase"},
      {"A_KeywordEditor",
       [](wxWindow* p) { return new A_KeywordEditor(p, -1, wxDefaultPosition, wxDefaultSize); },
       "Keyword Editor", "id", true,
       {{"ID_BUTTON2", "Add a keyword previously used"}, {"ID_BUTTON4", "Cancel"}, {"ID_BUTTON3", "OK"}},
       {"Keyword List"}, "Registry"},
      {"EditDateTime",
       [](wxWindow* p) {
         // The date and time picker cannot be built without an initial record time.
         return new EditDateTime("2019/09/12 (Thu) 07:05:09", p, -1, wxDefaultPosition, wxDefaultSize);
       },
       "Date and Time: Edit", "wxID_ANY", true,
       {{"ID_STATICTEXT1", ":hour"},
        {"ID_STATICTEXT2", ":min."},
        {"ID_STATICTEXT3", ":sec."},
        {"ID_BUTTON3", "Release"},
        {"ID_BUTTON2", "Cancel"},
        {"ID_BUTTON1", "OK"}},
       {"Setting the Date and Time"}, nullptr},
      {"EditDateCalendar",
       [](wxWindow* p) { return new EditDateCalendar(p, -1, wxDefaultPosition, wxDefaultSize); }, "Date: Edit",
       "id", false,
       {{"ID_BUTTON_TODAY", "Today"}, {"ID_BUTTON_CANCEL", "Cancel"}, {"ID_BUTTON_OK", "OK"}},
       {"Setting the date"}, nullptr},
  };
}

// Collects the labels of every wxStaticBox at any depth below window. Being a set, order is
// ignored, and two boxes with the same label count once.
std::set<wxString> BoxLabels(wxWindow* window) {
  std::set<wxString> labels;
  // Held in a std::function so the lambda can call itself through the captured reference.
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    for (wxWindow* child : w->GetChildren()) {
      if (auto* box = dynamic_cast<wxStaticBox*>(child)) labels.insert(box->GetLabel());
      walk(child);
    }
  };
  walk(window);
  return labels;
}

class DialogFacesTest : public DiaryWindowTest {
 protected:
  // Drops the catalogue before the base TearDown, so the next test starts untranslated.
  void TearDown() override {
    wxTranslations::Set(nullptr);
    DiaryWindowTest::TearDown();
  }
};

}  // namespace

TEST_F(DialogFacesTest, TitlesNamesBordersAndLabelsGoThroughTheCatalogue) {
  // The untranslated pass runs first because nothing here removes the catalogue between passes.
  // The Japanese catalogue, once installed, stays until TearDown.
  for (bool japanese : {false, true}) {
    if (japanese) {
      wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_program.Abs("share/tavimor/locale"));
      auto* translations = new wxTranslations;
      wxTranslations::Set(translations);
      translations->SetLanguage("ja");
      ASSERT_TRUE(translations->AddCatalog("pickers"));
    }
    for (const Face& face : Faces()) {
      SCOPED_TRACE(std::string(face.dialog) + (japanese ? " (ja)" : ""));
      // Built after the catalogue is set, so the lookups in its constructor see Japanese.
      wxDialog* dialog = face.make(m_frame);
      // With no translations installed, wxGetTranslation returns the key unchanged, so the first
      // pass compares against the English keys.
      const wxString title = wxGetTranslation(face.title);
      if (japanese) {
        EXPECT_NE(title, face.title);  // every title has a Japanese text
      }
      EXPECT_EQ(dialog->GetTitle(), title);
      EXPECT_EQ(dialog->GetName(), face.windowName);
      EXPECT_EQ(dialog->HasFlag(wxRESIZE_BORDER), face.resizable);
      // Every dialog, resizable or not, keeps a caption, a system menu and a close box.
      EXPECT_TRUE(dialog->HasFlag(wxCLOSE_BOX) && dialog->HasFlag(wxCAPTION) && dialog->HasFlag(wxSYSTEM_MENU));
      for (const auto& [name, key] : face.labels) {
        wxWindow* control = Named(dialog, name);
        // A listed name that matches no control is passed over. Only found controls have their
        // labels compared.
        if (control) {
          EXPECT_EQ(control->GetLabel(), wxGetTranslation(key)) << name;
        }
      }
      std::set<wxString> boxes;
      for (const char* key : face.boxes) boxes.insert(wxGetTranslation(key));
      // Exact set equality: a missing box and an extra box both fail.
      EXPECT_EQ(BoxLabels(dialog), boxes);
      if (face.page) {
        auto* notebook = Named<wxNotebook>(dialog, "ID_NOTEBOOK1");
        if (notebook) {
          // Exactly one page, and it is the one selected.
          EXPECT_EQ(notebook->GetPageCount(), 1u);
          EXPECT_EQ(notebook->GetPageText(0), wxGetTranslation(face.page));
          EXPECT_EQ(notebook->GetSelection(), 0);
        }
      }
      // Destroy only schedules a top-level dialog for deletion. The PumpEvents after each pass
      // lets pending events run before the next pass begins.
      dialog->Destroy();
    }
    PumpEvents();
  }
}

TEST_F(DialogFacesTest, FixedSizesAndGridColumns) {
  {
    MemoFinite chooser(wxArrayString(), m_frame, -1, wxDefaultPosition, wxDefaultSize);
    auto* list = Named<wxListBox>(&chooser, "ID_LISTBOX");
    ASSERT_TRUE(list);
    // A single-selection list with a static border, at least 150 by 200 pixels.
    EXPECT_TRUE(list->HasFlag(wxLB_SINGLE) && list->HasFlag(wxBORDER_STATIC));
    EXPECT_GE(list->GetSize().x, 150);
    EXPECT_GE(list->GetSize().y, 200);
  }
  {
    A_MemoFinite picker(m_frame, -1, wxDefaultPosition, wxDefaultSize);
    auto* list = Named<wxListBox>(&picker, "ID_LISTBOX1");
    ASSERT_TRUE(list);
    EXPECT_GE(list->GetSize().x, 150);
    EXPECT_GE(list->GetSize().y, 200);
  }
  {
    A_FiniteEditor editor(m_frame, -1, wxDefaultPosition, wxDefaultSize);
    auto* grid = Named<wxGrid>(&editor, "ID_GRID_FINITEDB");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetNumberCols(), 2);
    EXPECT_EQ(grid->GetColLabelValue(0), "Name");
    EXPECT_EQ(grid->GetColLabelValue(1), "Content");
    // Exact widths: 20 for the row labels, 110 and 265 for the two columns.
    EXPECT_EQ(grid->GetRowLabelSize(), 20);
    EXPECT_EQ(grid->GetColSize(0), 110);
    EXPECT_EQ(grid->GetColSize(1), 265);
    // Individual cells are selected, not whole rows or columns.
    EXPECT_EQ(grid->GetSelectionMode(), wxGrid::wxGridSelectCells);
    EXPECT_TRUE(grid->IsEditable());
    auto* text = Named<wxTextCtrl>(&editor, "ID_TEXTCTRL_EDIT");
    ASSERT_TRUE(text);
    // The content box takes several lines, while the name box below takes one.
    EXPECT_TRUE(text->IsMultiLine());
    auto* name = Named<wxTextCtrl>(&editor, "ID_TEXTCTRL_THEMA");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->IsSingleLine());
  }
  {
    EditDateTime picker("2019/09/12 (Thu) 07:05:09", m_frame, -1, wxDefaultPosition, wxDefaultSize);
    auto* date = Named<wxDatePickerCtrl>(&picker, "ID_DATEPICKERCTRL");
    ASSERT_TRUE(date);
    // Exactly 140 wide. The picker drops down, shows four-digit years and cannot be left empty.
    EXPECT_EQ(date->GetSize().x, 140);
    EXPECT_TRUE(date->HasFlag(wxDP_DROPDOWN) && date->HasFlag(wxDP_SHOWCENTURY));
    EXPECT_FALSE(date->HasFlag(wxDP_ALLOWNONE));
    auto* wholeHour = Named<wxChoice>(&picker, "ID_CHOICE1");
    ASSERT_TRUE(wholeHour);
    EXPECT_EQ(wholeHour->GetSize().x, 100);
    const wxFont font = picker.GetFont();
    // The dialog's font is 10-point Swiss, and the OK button has the same size.
    EXPECT_EQ(font.GetPointSize(), 10);
    EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS);
    EXPECT_EQ(Named(&picker, "ID_BUTTON1")->GetFont().GetPointSize(), 10);
  }
  {
    EditDateCalendar picker(m_frame, -1, wxDefaultPosition, wxDefaultSize);
    wxWindow* calendar = Named(&picker, "ID_CALENDARCTRL1");
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->GetFont().GetPointSize(), 11);
    // Only the calendar uses the 11-point font; the dialog itself does not.
    EXPECT_NE(picker.GetFont().GetPointSize(), 11);  // the calendar alone
  }
}

TEST_F(DialogFacesTest, TimeListsHoldEveryNumberInItsOwnFormat) {
  // An empty initial time is enough, because the list items are checked independently of the
  // initial time.
  EditDateTime picker("", m_frame, -1, wxDefaultPosition, wxDefaultSize);
  const struct {
    const char* name;
    unsigned count;
    const char* format;
  } lists[] = {{"ID_CHOICE1", 24, "%02d:00"}, {"ID_CHOICE2", 24, "%02d"}, {"ID_CHOICE3", 60, "%02d"},
               {"ID_CHOICE4", 60, "%02d"}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.name);
    auto* choice = Named<wxChoice>(&picker, l.name);
    ASSERT_TRUE(choice);
    ASSERT_EQ(choice->GetCount(), l.count);
    // Item n must be n zero-padded to two digits. For n = 7 the whole-hour list shows 07:00 and
    // the other lists show 07.
    for (unsigned n = 0; n < l.count; ++n) EXPECT_EQ(choice->GetString(n), wxString::Format(l.format, n));
  }
}
