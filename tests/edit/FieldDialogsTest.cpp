// The record edit frame's field dialogs, each built as the frame builds it, driven through its
// controls and read through its public results.

#include "edit/EditJournal.h"
#include "edit/EditKeyword.h"
#include "edit/EditPhotoPosition.h"
#include "edit/KestrumHyperlink.h"
#include "edit/P_EditPhoto.h"
#include "memo/MemoDnDFile.h"
#include "engine/StagingSeal.h"
#include "pickers/MemoEmoji.h"
#include "pickers/MemoFinite.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/FailingDecoder.h"
#include "support/LargePictures.h"
#include "support/ProgressDialogs.h"
#include "support/ShownChooser.h"
#include "support/ShownLanguage.h"
#include "support/StandInDecoder.h"
#include "support/TreeSnapshot.h"
#include "support/WriteLimit.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/radiobox.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <sys/stat.h>

namespace {

class FieldDialogTest : public DiaryWindowTest {
 protected:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    DiaryWindowTest::SetUp();
  }
  // The user picks a choice of the scope box.
  static void ChooseScope(wxWindow* dialog, int choice) {
    ChooseRadioBoxItem(Named<wxRadioBox>(dialog, "ID_RADIOBOX_AREA"), choice);
  }
};

}  // namespace

TEST_F(FieldDialogTest, PositionStartsAtTheGivenTextAndReturnsItsScope) {
  struct Case {
    const char* given;
    bool centreOnly;
    const char* radioOn;
    const char* returned;
    bool sidesEnabled;
  };
  const Case cases[] = {
      {"L", false, "ID_RADIOBUTTON1", "L", true},   {"C", false, "ID_RADIOBUTTON2", "C", true},
      {"R", false, "ID_RADIOBUTTON3", "R", true},   {"", false, "ID_RADIOBUTTON3", "", true},
      {"X", false, "ID_RADIOBUTTON3", "X", true},   {"L", true, "ID_RADIOBUTTON2", "C", false},
  };
  for (const Case& c : cases) {
    EditPhotoPosition dialog(c.given, c.centreOnly, m_frame, wxID_ANY);
    EXPECT_TRUE(Named<wxRadioButton>(&dialog, c.radioOn)->GetValue()) << c.given;
    EXPECT_EQ(dialog.m_left->IsEnabled(), c.sidesEnabled) << c.given;
    Press(&dialog, "ID_BUTTON_OK");
    EXPECT_TRUE(dialog.m_ok);
    EXPECT_EQ(dialog.m_position, c.returned) << c.given;
    EXPECT_EQ(dialog.m_scope, "Only");
  }

  // Centre only: the choice for every record frees the sides and puts the centre back.
  EditPhotoPosition dialog("R", true, m_frame, wxID_ANY);
  ChooseScope(&dialog, 1);
  EXPECT_EQ(dialog.m_scope, "All");
  EXPECT_TRUE(dialog.m_left->IsEnabled());
  ClickRadio(dialog.m_left);
  EXPECT_EQ(dialog.m_position, "L");
  ChooseScope(&dialog, 0);
  EXPECT_EQ(dialog.m_position, "C");
  EXPECT_FALSE(dialog.m_right->IsEnabled());
  ClickRadio(dialog.m_center);
  Press(&dialog, "ID_BUTTON_CANCEL");
  EXPECT_FALSE(dialog.m_ok);
}

TEST_F(FieldDialogTest, KeywordsComeInListOrderEachFollowedByAComma) {
  ASSERT_TRUE(m_program.WriteFile(KeywordList(), "tea\nwalk\ntea\nrain\n"));
  {
    EditKeyword dialog(m_frame, wxID_ANY);
    ASSERT_EQ(dialog.m_list->GetCount(), 4u) << "a keyword listed twice stands twice";
    dialog.m_list->SetSelection(3);
    dialog.m_list->SetSelection(0);
    dialog.m_list->SetSelection(2);
    ChooseScope(&dialog, 1);
    Press(&dialog, "ID_BUTTON_OK");
    EXPECT_TRUE(dialog.m_ok);
    EXPECT_EQ(dialog.m_result, "tea,tea,rain,");
    EXPECT_EQ(dialog.m_scope, "All");
  }
  {
    EditKeyword dialog(m_frame, wxID_ANY);
    dialog.m_list->SetSelection(1);
    Press(&dialog, "ID_BUTTON_CLEAR");
    EXPECT_TRUE(dialog.m_ok);
    EXPECT_EQ(dialog.m_result, "") << "Delete clears whatever is selected";
  }
  {
    EditKeyword dialog(m_frame, wxID_ANY);
    dialog.m_list->SetSelection(1);
    Press(&dialog, "ID_BUTTON_CANCEL");
    EXPECT_FALSE(dialog.m_ok);
  }
  wxRemoveFile(m_program.Abs(KeywordList()));
  EditKeyword dialog(m_frame, wxID_ANY);
  EXPECT_EQ(dialog.m_list->GetCount(), 0u) << "a missing list";
  Press(&dialog, "ID_BUTTON_OK");
  EXPECT_TRUE(dialog.m_ok);
  EXPECT_EQ(dialog.m_result, "");
}

TEST_F(FieldDialogTest, DiaryTextKeepsItsLineBreaksAndAppendsPhrasesAndEmojiAtTheEnd) {
  {
    EditJournal dialog(RecordText("one~two~"), m_frame, wxID_ANY);
    EXPECT_EQ(dialog.m_text->GetValue(), "one\ntwo\n");
    Press(&dialog, "ID_BUTTON1");
    EXPECT_TRUE(dialog.m_ok);
    EXPECT_EQ(dialog.m_result, RecordText("one~two~"));
  }
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("greet|Hello~there|\nbye|Bye|\n|nameless|\ngreet|Again|\n")));
  EditJournal dialog("a word here", m_frame, wxID_ANY);
  dialog.m_text->SetSelection(2, 6);  // "word" selected, the caret inside the text
  wxArrayString offered;
  wxPoint pickerAt;
  wxTEST_DIALOG(Press(&dialog, "ID_BITMAPBUTTON_FINITE"), ExpectDialog<MemoFinite>([&](MemoFinite* picker) {
                  auto* list = Named<wxListBox>(picker, "ID_LISTBOX");
                  offered = list->GetStrings();
                  pickerAt = picker->GetPosition();
                  PickRow(list, 0);
                }));
  EXPECT_EQ(offered, Lines({"greet", "bye", "greet"})) << "a nameless entry is not offered";
  EXPECT_EQ(pickerAt, EditJournal::PhrasePickerPosition(dialog.GetScreenPosition()));
  wxTEST_DIALOG(Press(&dialog, "ID_BITMAPBUTTON_EMOJI"),
                ExpectDialog<MemoEmoji>([](MemoEmoji* picker) { Press(picker, "ID_BITMAPBUTTONV390"); }));
  EXPECT_EQ(dialog.m_text->GetValue(), "a word hereHello\nthereAgain_[v390]_") << "both phrases of the name, then the tag";
  EXPECT_EQ(dialog.m_text->GetInsertionPoint(), dialog.m_text->GetLastPosition());
  dialog.m_text->AppendText("\nend");
  std::vector<ShownBox> asked;
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON2"), ExpectMessage(&asked, wxID_NO));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_FALSE(dialog.m_ok);
  EXPECT_EQ(dialog.m_result, "");

  EXPECT_EQ(EditJournal::PhrasePickerPosition(wxPoint(100, 50)), wxPoint(580, 60));
  EXPECT_EQ(EditJournal::PhrasePickerPosition(wxPoint(300, 50)), wxPoint(120, 60));
}

TEST_F(FieldDialogTest, HyperlinkEndsAsItsTableSays) {
  const wxString item = RecordText("1~Site~http://example.org~^");
  struct Case {
    const char* why;
    wxString stored;
    const char* name;  // typed over the stored one (nullptr: left)
    const char* link;
    const char* button;
    bool ok;
    wxString result;
  };
  const Case cases[] = {
      {"empty field, OK", "", nullptr, nullptr, "ID_BUTTON_OK", true, ""},
      {"stored item unchanged", item, nullptr, nullptr, "ID_BUTTON_OK", true, item},
      {"first of two items", item + RecordText("0~B~http://b~^"), nullptr, nullptr, "ID_BUTTON_OK", true, item},
      {"both typed, Space", "", "N", "http://x", "ID_BUTTON_OK", true, RecordText("0~N~http://x~^")},
      {"Release", item, nullptr, nullptr, "ID_BUTTON_LINKDELETE", true, ""},
      {"Cancel", item, "Other", nullptr, "ID_BUTTON_CANCEL", false, ""},
  };
  for (const Case& c : cases) {
    KestrumHyperlink dialog(c.stored, m_frame, wxID_ANY);
    if (c.name) dialog.m_name->ChangeValue(c.name);
    if (c.link) dialog.m_link->ChangeValue(c.link);
    Press(&dialog, c.button);
    EXPECT_EQ(dialog.m_ok, c.ok) << c.why;
    EXPECT_EQ(dialog.m_result, c.result) << c.why;
  }
  KestrumHyperlink stored(item, m_frame, wxID_ANY);
  EXPECT_TRUE(stored.m_return->GetValue()) << "style 1 is Return";
}

TEST_F(FieldDialogTest, HyperlinkFileButtonAndDropGiveAFileLink) {
  const wxString photo = m_program.Abs("photo one.jpg");
  ASSERT_TRUE(m_program.WriteFile("photo one.jpg", "x"));
  {
    KestrumHyperlink dialog("", m_frame, wxID_ANY);
    ShownFileDialog shown;
    wxTEST_DIALOG(Press(&dialog, "ID_BITMAPBUTTON_FILE"), ExpectFile(photo, wxID_OK, &shown));
    EXPECT_EQ(dialog.m_link->GetValue(), "file://" + photo);
    EXPECT_EQ(dialog.m_name->GetValue(), "photo one.jpg");
    EXPECT_EQ(shown.wildcard, "ALL file (*.*)|*");
  }
  {
    KestrumHyperlink dialog(RecordText("0~Kept~http://old~^"), m_frame, wxID_ANY);
    wxTEST_DIALOG(Press(&dialog, "ID_BITMAPBUTTON_FILE"), ExpectFile(photo, wxID_CANCEL));
    EXPECT_EQ(dialog.m_link->GetValue(), "http://old") << "a cancelled chooser leaves the typed link";
    EXPECT_EQ(dialog.m_name->GetValue(), "Kept");
    wxTEST_DIALOG(Press(&dialog, "ID_BITMAPBUTTON_FILE"), ExpectFile(photo));
    EXPECT_EQ(dialog.m_link->GetValue(), "file://" + photo) << "a chosen file takes the link's place";
    EXPECT_EQ(dialog.m_name->GetValue(), "Kept");
  }
  KestrumHyperlink dialog(RecordText("0~Kept~http://old~^"), m_frame, wxID_ANY);
  wxArrayString dropped;
  dropped.Add(photo);
  dropped.Add(m_program.Abs("other.png"));
  EXPECT_TRUE(dialog.m_dropTarget->OnDropFiles(1, 1, dropped));
  EXPECT_EQ(dialog.m_link->GetValue(), "file://" + photo);
  EXPECT_EQ(dialog.m_name->GetValue(), "Kept");
  EXPECT_EQ(KestrumHyperlink::FileLink("/home/u/photo.jpg"), "file:///home/u/photo.jpg");
}

// OK with only one of the two fields filled says which one is missing and keeps the dialog open
// with what was typed; once both are there, OK hands the item over.
TEST_F(FieldDialogTest, HyperlinkOkWithAFieldMissingSaysWhichAndStays) {
  const struct {
    const char* name;
    const char* link;
    const char* message;
    const char* focused;  // the field the user is sent to
    const char* completion;
  } cases[] = {
      {"", "http://x", "Please enter the link name.\nTo have no hyperlink, press \"Release\".", "ID_TEXTCTRL_LINKNAME",
       "Name"},
      {"Name", "", "Please enter the link.\nTo have no hyperlink, press \"Release\".", "ID_TEXTCTRL_LINKPOINT",
       "http://x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    KestrumHyperlink dialog(RecordText("0~Old~http://old~^"), m_frame, wxID_ANY);
    bool stayed = false;
    wxString focused;
    std::vector<ShownBox> shown;
    RunModal(dialog, [&] {
      dialog.m_name->ChangeValue(c.name);
      dialog.m_link->ChangeValue(c.link);
      ClickRadio(dialog.m_return);
      wxTEST_DIALOG(Press(&dialog, "ID_BUTTON_OK"), ExpectMessage(&shown));
      WaitUntil([&] { return wxWindow::FindFocus() != nullptr && wxWindow::FindFocus()->GetName() == c.focused; }, 2000);
      stayed = dialog.IsModal() && !dialog.m_ok;
      if (wxWindow::FindFocus()) focused = wxWindow::FindFocus()->GetName();
      (std::string(c.focused) == "ID_TEXTCTRL_LINKNAME" ? dialog.m_name : dialog.m_link)->ChangeValue(c.completion);
      Press(&dialog, "ID_BUTTON_OK");
    });
    EXPECT_EQ(ShownText(shown), wxString(c.message) + "|Hyperlink");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focused, c.focused);
    EXPECT_TRUE(dialog.m_ok);
    EXPECT_EQ(dialog.m_result, RecordText("1~Name~http://x~^")) << "what was typed, the layout kept";
  }
}

namespace {

enum class CloseRoad { CancelButton, EscapeKey, CloseBox };

// Ends the diary-text dialog's run by one of the user's roads.
void CloseJournal(EditJournal& dialog, CloseRoad road) {
  switch (road) {
    case CloseRoad::CancelButton:
      Press(&dialog, "ID_BUTTON2");
      break;
    case CloseRoad::EscapeKey: {
      wxKeyEvent key(wxEVT_CHAR_HOOK);
      key.m_keyCode = WXK_ESCAPE;
      key.SetEventObject(dialog.m_text);
      dialog.m_text->GetEventHandler()->ProcessEvent(key);
      break;
    }
    case CloseRoad::CloseBox:
      ASSERT_TRUE(CloseByWindowManager(&dialog));
      break;
  }
}

}  // namespace

// Cancel, Escape and the close box: a text left as it opened closes at once; a changed one asks.
// Yes keeps it as OK does, No drops it, Cancel stays with it.
TEST_F(FieldDialogTest, DiaryTextAsksBeforeAClosingDropsAChange) {
  const struct {
    CloseRoad road;
    const char* name;
  } roads[] = {{CloseRoad::CancelButton, "Cancel"}, {CloseRoad::EscapeKey, "Escape"}, {CloseRoad::CloseBox, "close box"}};
  const struct {
    bool changed;
    int answer;  // 0: no question
    bool closes;
    bool ok;
    const char* result;
    const char* why;
  } answers[] = {
      {false, 0, true, false, "", "nothing changed: closes without a question, nothing handed over"},
      {true, wxID_YES, true, true, "one~two and more", "Yes keeps the change as OK does"},
      {true, wxID_NO, true, false, "", "No drops the change"},
      {true, wxID_CANCEL, false, false, "", "Cancel stays with the changed text"},
  };
  for (const auto& road : roads) {
    for (const auto& c : answers) {
      SCOPED_TRACE(std::string(road.name) + ": " + c.why);
      EditJournal dialog(RecordText("one~two"), m_frame, wxID_ANY);
      std::vector<ShownBox> shown;
      bool stayed = false;
      wxString kept;
      RunModal(dialog, [&] {
        if (c.changed) dialog.m_text->AppendText(" and more");
        const auto close = [&] {
          CloseJournal(dialog, road.road);
          WaitUntil([&] { return !shown.empty() || !dialog.IsModal(); }, 2000);
        };
        if (c.answer == 0) {
          EXPECT_NO_DIALOG(close());
        } else {
          wxTEST_DIALOG(close(), ExpectMessage(&shown, c.answer));
        }
        WaitUntil([&] { return !dialog.IsModal(); }, c.closes ? 5000 : 200);
        stayed = dialog.IsModal();
        kept = dialog.m_text->GetValue();
        if (stayed) dialog.EndModal(wxID_ABORT);
      });
      EXPECT_EQ(stayed, !c.closes);
      EXPECT_EQ(ShownText(shown), c.answer ? "The diary text has been changed.\nDo you want to keep the changes?|Edit diary"
                                           : "");
      EXPECT_EQ(dialog.m_ok, c.ok);
      EXPECT_EQ(Readable(dialog.m_result), c.result);
      EXPECT_EQ(kept, c.changed ? "one\ntwo and more" : "one\ntwo");
    }
  }
}

namespace {

class PictureDialogTest : public FieldDialogTest {
 protected:
  wxString Img(const wxString& name) const { return DiaryPath("data/2024/img/" + name); }
  // A record of 2024/01/05 with id 7 and the two picture names.
  static wxString Record(const wxString& image, const wxString& imageOrg, const wxString& position = "L") {
    return RecordText(("5|7|2024/01/05 (Fri) 10:00:00|Sun|T|text||" + position + "|").utf8_string()) + image + "\x07" +
           imageOrg + "\x07\x07\n";
  }
  static wxArrayString Paths(std::initializer_list<wxString> paths) {
    wxArrayString list;
    for (const wxString& path : paths) list.Add(path);
    return list;
  }
  // After a Save that stored nothing: the dialog stays open, lists nothing for removal, and the
  // record's two files are there, its original as `original`.
  void ExpectNothingStored(const P_EditPhoto& dialog, const std::string& original) const {
    EXPECT_FALSE(dialog.m_ok);
    EXPECT_TRUE(dialog.m_removeAfterSave.empty());
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/img/20240105_7_org.bmp"), original);
    wxArrayString files;
    wxDir::GetAllFiles(DiaryPath("data/2024/img"), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 2u);
  }
  // The record's two stored pictures (BMP, 150 x 100), with the original's bytes.
  bool StoreRecordPictures(std::string& original) const {
    if (!MakePicture(Img("20240105_7_lin.bmp"), 150, 100) || !MakePicture(Img("20240105_7_org.bmp"), 150, 100))
      return false;
    original = m_program.ReadFile("kestrum/data/2024/img/20240105_7_org.bmp");
    return true;
  }
  bool StagedFilesExist(const wxString& base) const {
    wxString found = wxFindFirstFile(m_program.Abs(base + "_*"));
    return !found.empty();
  }
};

}  // namespace

TEST_F(PictureDialogTest, SizeStepsAndTheCentreRuleAtTheThreshold) {
  const std::pair<int, int> steps[] = {{30, 40}, {40, 40}, {41, 80}, {100, 120}, {300, 320}, {480, 480}, {481, 520}, {900, 520}};
  for (const auto& step : steps) EXPECT_EQ(P_EditPhoto::SizeStep(step.first), step.second) << step.first;

  ASSERT_TRUE(MakePicture(Img("20240105_7_lin.png"), 300, 100));
  ASSERT_TRUE(MakePicture(Img("20240105_7_org.png"), 600, 200));
  P_EditPhoto dialog(m_frame, wxID_ANY);
  dialog.SetRecord(Record("20240105_7_lin.png", "20240105_7_org.png"));
  EXPECT_EQ(dialog.m_size, 320);
  EXPECT_EQ(dialog.m_sizeText->GetValue(), "320");
  // The original arrives after the dialog stands, decoded away from its thread.
  EXPECT_TRUE(WaitUntil([&] {
    const wxImage arrived = dialog.m_photo->GetBitmap().ConvertToImage();
    return arrived.IsOk() && arrived.HasAlpha() && arrived.GetAlpha(1, 150) == 0;
  }));
  const wxImage shown = dialog.m_photo->GetBitmap().ConvertToImage();
  ASSERT_EQ(shown.GetSize(), wxSize(200, 200));
  EXPECT_TRUE(!shown.HasAlpha() || shown.GetAlpha(1, 1) == 255) << "the original is shown, fitted at the top left";
  EXPECT_TRUE(shown.HasAlpha() && shown.GetAlpha(1, 150) == 0) << "below the fitted picture the canvas is clear";
  EXPECT_EQ(dialog.m_fixSize, 200);
  EXPECT_TRUE(dialog.m_center->GetValue()) << "above the threshold only the centre";
  EXPECT_FALSE(dialog.m_left->IsEnabled());
  wxSpinEvent down(wxEVT_SPIN_DOWN, dialog.m_spin->GetId());
  down.SetEventObject(dialog.m_spin);
  for (int i = 0; i < 3; ++i) dialog.m_spin->GetEventHandler()->ProcessEvent(down);
  EXPECT_EQ(dialog.m_size, 200);
  EXPECT_TRUE(dialog.m_left->GetValue()) << "at the threshold the record's own position again";
  EXPECT_TRUE(dialog.m_left->IsEnabled());
  for (int i = 0; i < 10; ++i) dialog.m_spin->GetEventHandler()->ProcessEvent(down);
  EXPECT_EQ(dialog.m_size, 40);
}

TEST_F(PictureDialogTest, SaveWithoutAChangeKeepsTheNamesAndACancelLeavesNoStagedFile) {
  wxString base;
  {
    P_EditPhoto dialog(m_frame, wxID_ANY);
    base = dialog.m_stagedBase;
    std::vector<ShownBox> shown;
    wxTEST_DIALOG(dialog.SetRecord(Record("gone_lin.jpg", "gone_org.jpg")), ExpectMessage(&shown));
    EXPECT_EQ(ShownText(shown), "File does not exist|Check the image file");
    Press(&dialog, "ID_BUTTON_OK");
    EXPECT_TRUE(dialog.m_ok);
    EXPECT_EQ(dialog.m_result, Record("gone_lin.jpg", "gone_org.jpg")) << "nothing staged: the stored names";
    EXPECT_FALSE(dialog.m_imageRemoved);
  }
  ASSERT_TRUE(MakePicture(Img("20240105_7_lin.png"), 100, 100));
  ASSERT_TRUE(MakePicture(Img("20240105_7_org.png"), 100, 100));
  {
    P_EditPhoto dialog(m_frame, wxID_ANY);
    base = dialog.m_stagedBase;
    dialog.SetRecord(Record("20240105_7_lin.png", "20240105_7_org.png"));
    EXPECT_TRUE(StagedFilesExist(base));
    Press(&dialog, "ID_BUTTON_CANCEL");
    EXPECT_FALSE(dialog.m_ok);
  }
  EXPECT_FALSE(StagedFilesExist(base)) << "the staged files go with the dialog";
  EXPECT_TRUE(wxFileName::FileExists(Img("20240105_7_org.png")));
}

// The picture dialog's chooser on a camera's folder, in each language: the JPG entry lists the
// JPEGs whatever the case of their extension (.JPG, .jpeg, .JPEG), the PNG entry the PNGs, the
// first entry every file; the camera's DSC0001.JPG chosen is staged as the record's picture. A
// record's picture is never a TIFF: no TIF entry is offered.
TEST_F(PictureDialogTest, TheChooserListsACamerasPicturesAndTakesTheOneChosen) {
  const wxString camera = m_program.Abs("camera");
  ASSERT_TRUE(wxFileName::Mkdir(camera, 0755));
  ASSERT_TRUE(CameraFolder::WriteInto(camera));
  for (const ChooserEntryNames& l : kChooserEntryNames) {
    SCOPED_TRACE(l.language);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), l.language, {"edit", "ui", "engine"});
    P_EditPhoto dialog(m_frame, wxID_ANY);
    dialog.SetRecord(Record("", ""));
    dialog.Show();
    CheckChooser([&] { Press(&dialog, "ID_BUTTON1"); }, camera,
                 {{"every file, also one without a dot", wxString::FromUTF8(l.all), CameraFolder::All()},
                  {"every case of .jpg and .jpeg", wxString::FromUTF8(l.jpg), CameraFolder::Jpegs()},
                  {"a PNG in either case", wxString::FromUTF8(l.png), CameraFolder::Pngs()},
                  {"back to the JPEGs, where the user chooses", wxString::FromUTF8(l.jpg), CameraFolder::Jpegs()}},
                 "DSC0001.JPG", wxString::FromUTF8(l.tif));
    EXPECT_TRUE(WaitUntil([&] { return dialog.m_pictureSource == camera + "/DSC0001.JPG"; }));
    EXPECT_TRUE(wxFileName::FileExists(m_program.Abs(dialog.m_stagedBase + "_org.jpg")));
  }
}

TEST_F(PictureDialogTest, DeleteAsksBeforeRemovingAndAPictureOpenedAfterItIsStored) {
  ASSERT_TRUE(MakePicture(Img("20240105_7_lin.png"), 100, 100));
  ASSERT_TRUE(MakePicture(Img("20240105_7_org.png"), 100, 100));
  {
    P_EditPhoto dialog(m_frame, wxID_ANY);
    dialog.SetRecord(Record("20240105_7_lin.png", "20240105_7_org.png"));
    Press(&dialog, "ID_BUTTON_DELETE");
    std::vector<ShownBox> shown;
    wxTEST_DIALOG(Press(&dialog, "ID_BUTTON_OK"), ExpectMessage(&shown, wxID_CANCEL));
    EXPECT_EQ(ShownText(shown), "Remove it. Are you ready?|Attention");
    EXPECT_FALSE(dialog.m_ok);
    EXPECT_TRUE(wxFileName::FileExists(Img("20240105_7_org.png")));

    // Then a new picture opened: Save stores it, no question.
    ASSERT_TRUE(MakePicture(m_program.Abs("new.jpg"), 60, 30));
    wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(m_program.Abs("new.jpg")));
    EXPECT_NO_DIALOG(Press(&dialog, "ID_BUTTON_OK"));
    EXPECT_TRUE(dialog.m_ok);
    EXPECT_EQ(dialog.m_result, Record("20240105_7_lin.jpg", "20240105_7_org.jpg"));
    EXPECT_EQ(PictureSize(Img("20240105_7_org.jpg")), wxSize(60, 30));
    // The old files go only once the frame has written the line that no longer names them.
    EXPECT_TRUE(wxFileName::FileExists(Img("20240105_7_org.png")));
    EXPECT_EQ(dialog.m_removeAfterSave, Paths({Img("20240105_7_lin.png"), Img("20240105_7_org.png")}));
    EXPECT_TRUE(dialog.m_imageRemoved) << "a removal always counts";
    // The frame's save lets the files go that the new ones replaced; without it they come back.
    ASSERT_TRUE(dialog.m_replaced);
    dialog.m_replaced->Keep();
  }
  P_EditPhoto dialog(m_frame, wxID_ANY);
  dialog.SetRecord(Record("20240105_7_lin.jpg", "20240105_7_org.jpg"));
  // A file that staging does not take keeps what was staged.
  ASSERT_TRUE(MakePicture(m_program.Abs("scan.tif"), 50, 50));
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(m_program.Abs("scan.tif")), ExpectMessage(&shown));
  EXPECT_EQ(shown.size(), 1u);
  Press(&dialog, "ID_BUTTON_DELETE");
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON_OK"), ExpectMessage(&shown, wxID_OK));
  EXPECT_TRUE(dialog.m_ok);
  EXPECT_TRUE(dialog.m_imageRemoved);
  EXPECT_EQ(dialog.m_result, Record("", ""));
  EXPECT_TRUE(wxFileName::FileExists(Img("20240105_7_org.jpg")));
  EXPECT_EQ(dialog.m_removeAfterSave, Paths({Img("20240105_7_lin.jpg"), Img("20240105_7_org.jpg")}));
}

// A full disk: Save says so and stays open; the record's files keep their content and nothing is
// listed for removal. With room again the same Save goes through.
TEST_F(PictureDialogTest, APictureThatCannotBeWrittenChangesNothing) {
  std::string original;
  ASSERT_TRUE(StoreRecordPictures(original));
  ASSERT_TRUE(MakePicture(m_program.Abs("new.bmp"), 140, 100));
  P_EditPhoto dialog(m_frame, wxID_ANY);
  dialog.SetRecord(Record("20240105_7_lin.bmp", "20240105_7_org.bmp"));
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(m_program.Abs("new.bmp")));
  ASSERT_TRUE(WaitUntil([&] { return dialog.m_pictureSource == m_program.Abs("new.bmp"); }, 30000)) << "staged";
  std::vector<ShownBox> shown;
  {
    const WriteLimit full(original.size() / 2);
    wxTEST_DIALOG(Press(&dialog, "ID_BUTTON_OK"), ExpectMessage(&shown));
  }
  EXPECT_EQ(ShownText(shown), "The picture could not be written into the diary's picture folder (is the disk "
                              "full?).\nThe record keeps its pictures.|Image:Edit");
  ExpectNothingStored(dialog, original);

  Press(&dialog, "ID_BUTTON_OK");
  EXPECT_TRUE(dialog.m_ok);
  EXPECT_EQ(dialog.m_result, Record("20240105_7_lin.bmp", "20240105_7_org.bmp"));
  EXPECT_EQ(PictureSize(Img("20240105_7_org.bmp")), wxSize(140, 100));
  EXPECT_TRUE(dialog.m_removeAfterSave.empty()) << "the same names were written anew";
  // Not handed to a frame that saves: the old files come back, and nothing else stays.
  dialog.m_replaced.reset();
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/img/20240105_7_org.bmp"), original);
  wxArrayString files;
  wxDir::GetAllFiles(DiaryPath("data/2024/img"), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
  EXPECT_EQ(files.size(), 2u);
}

// Old pictures are kept only under a sealed name: with a key file others may read, Save tells why
// once (in place of its own failure), stays open and changes nothing.
TEST_F(PictureDialogTest, APictureSavedWithoutAKeyToTrustTellsWhyAndChangesNothing) {
  std::string original;
  ASSERT_TRUE(StoreRecordPictures(original));
  ASSERT_TRUE(MakePicture(m_program.Abs("new.bmp"), 140, 100));
  ASSERT_TRUE(WriteBytes(seal::KeyPath(), std::string(32, 'k')));
  ASSERT_EQ(chmod(seal::KeyPath().fn_str(), 0644), 0);
  P_EditPhoto dialog(m_frame, wxID_ANY);
  dialog.SetRecord(Record("20240105_7_lin.bmp", "20240105_7_org.bmp"));
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(m_program.Abs("new.bmp")));
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON_OK"), ExpectMessage(&shown));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].message.StartsWith("Tavimor's key file cannot be used:\n" + seal::KeyPath() + "\n"))
      << shown[0].message;
  ExpectNothingStored(dialog, original);
}

// A picture that cannot be fitted at Save (the decoder fails after the pick, as on a loaded
// machine): Save names it and stays open, and the record's files are as they were. With the
// decoder back the same Save goes through.
TEST_F(PictureDialogTest, APictureThatCannotBeFittedIsNamedAndChangesNothing) {
  std::string original;
  ASSERT_TRUE(StoreRecordPictures(original));
  const wxString picked = m_program.Abs("new.png");
  ASSERT_TRUE(MakePicture(picked, 900, 600));
  P_EditPhoto dialog(m_frame, wxID_ANY);
  dialog.SetRecord(Record("20240105_7_lin.bmp", "20240105_7_org.bmp"));
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(picked));
  // The decoder fails only after the pick arrived: until then a failing decoder would fail the pick
  // itself (see below).
  ASSERT_TRUE(WaitUntil([&] { return dialog.m_pictureSource == picked; }, 30000)) << "staged";
  std::vector<ShownBox> shown;
  {
    const FailingDecoder failing;
    wxTEST_DIALOG(Press(&dialog, "ID_BUTTON_OK"), ExpectMessage(&shown));
  }
  EXPECT_EQ(ShownText(shown), "The picture \"" + picked +
                                  "\" could not be read or made smaller to the picture size.\nThe record keeps its "
                                  "pictures.|Image:Edit");
  ExpectNothingStored(dialog, original);

  Press(&dialog, "ID_BUTTON_OK");
  EXPECT_TRUE(dialog.m_ok);
  EXPECT_EQ(dialog.m_result, Record("20240105_7_lin.jpg", "20240105_7_org.jpg"));
  EXPECT_EQ(PictureSize(Img("20240105_7_lin.jpg")), wxSize(160, 106));
}

// A picked picture that the decoder cannot read, arriving while Save waits for it: Save names that
// picture and stays open, storing nothing, neither the pick nor the picture staged before it. The
// picture picked again with the decoder back is the one Save stores.
TEST_F(PictureDialogTest, APickedPictureThatFailsWhileSaveWaitsIsNamedAndNothingIsStored) {
  BuiltDecoderAfterwards restore;
  ScratchFolder decoderFolder{"tavimor-decoder"};
  std::string original;
  ASSERT_TRUE(StoreRecordPictures(original));
  const wxString picked = m_program.Abs("new.png");
  ASSERT_TRUE(MakePicture(picked, 90, 60));
  P_EditPhoto dialog(m_frame, wxID_ANY);
  dialog.SetRecord(Record("20240105_7_lin.bmp", "20240105_7_org.bmp"));
  ASSERT_TRUE(WaitUntil([&] { return dialog.m_photo->GetBitmap().ConvertToImage().HasAlpha(); }, 30000))
      << "its own picture";
  // The pick's decoder holds it, and once let go no decoder can start.
  const std::string decoder = StandInDecoderFolder(decoderFolder, HoldsUntilLetGo(), "exit 3");
  ASSERT_FALSE(decoder.empty());
  pictures::StartDecoder(wxString::FromUTF8(decoder));
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(picked));
  ASSERT_TRUE(WaitUntil([&decoder] { return DecoderHolds(decoder); }, 30000));

  dialog.CallAfter([&decoder] { LetDecoderGo(decoder); });
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON_OK"), ExpectMessage(&shown));
  EXPECT_EQ(ShownText(shown), "The picture \"" + picked +
                                  "\" could not be read or made smaller to the picture size.\nThe record keeps its "
                                  "pictures.|Image:Edit");
  EXPECT_NO_DIALOG(PumpEvents());
  ExpectNothingStored(dialog, original);

  pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM);
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(picked));
  ASSERT_TRUE(WaitUntil([&] { return dialog.m_pictureSource == picked; }, 30000)) << "staged";
  EXPECT_NO_DIALOG(Press(&dialog, "ID_BUTTON_OK"));
  EXPECT_TRUE(dialog.m_ok);
  EXPECT_EQ(dialog.m_result, Record("20240105_7_lin.png", "20240105_7_org.png"));
  EXPECT_EQ(PictureSize(Img("20240105_7_org.png")), wxSize(90, 60));
}

// A photo cut short, as a broken-off copy leaves it, or with stray bytes between its header's
// segments (its library warns and decodes what is there), is a picture like any: taken without a
// word, and Save stores it at its size.
TEST_F(PictureDialogTest, AWarnedJpegIsTakenAndStored) {
  const wxString picked = m_program.Abs("warned.jpg");
  ASSERT_TRUE(WriteLargeJpeg(picked.utf8_string(), 640, 480));
  const std::string whole = ReadBytes(picked);
  ASSERT_EQ(whole.substr(20, 2), "\xFF\xDB") << "its quantisation tables after the JFIF segment";
  for (const std::string& warned : {whole.substr(0, whole.size() * 6 / 10), whole.substr(0, 20) + "\x12\x34" + whole.substr(20)}) {
    ASSERT_TRUE(WriteBytes(picked, warned));
    P_EditPhoto dialog(m_frame, wxID_ANY);
    dialog.SetRecord(Record("", ""));
    wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(picked));
    EXPECT_NO_DIALOG(Press(&dialog, "ID_BUTTON_OK"));
    EXPECT_TRUE(dialog.m_ok);
    EXPECT_EQ(dialog.m_result, Record("20240105_7_lin.jpg", "20240105_7_org.jpg"));
    EXPECT_EQ(PictureSize(Img("20240105_7_org.jpg")), wxSize(640, 480));
  }
}

// A right click on the dialog's background is no way out: the picture chosen, its size and its
// position stay, and Save stores them.
TEST_F(PictureDialogTest, ARightClickKeepsTheDialogWithWhatWasChosen) {
  ASSERT_TRUE(MakePicture(m_program.Abs("new.png"), 60, 30));
  P_EditPhoto dialog(m_frame, wxID_ANY);
  dialog.SetRecord(Record("", "", "L"));
  int rightClicks = 0;
  Named(&dialog, "ID_PANEL1")->Bind(wxEVT_RIGHT_DOWN, [&](wxMouseEvent& event) {
    ++rightClicks;
    event.Skip();
  });
  bool stayed = false;
  RunModal(dialog, [&] {
    wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(m_program.Abs("new.png")));
    ClickRadio(dialog.m_right);
    // On the background between "Preview" and "Cancel", as the user clicks there.
    ASSERT_TRUE(WaitUntilDrawn(Named(&dialog, "ID_PANEL1"), [] {}));
    const wxRect preview = Named(&dialog, "ID_BUTTON_PREVIEW")->GetScreenRect();
    const wxRect cancel = Named(&dialog, "ID_BUTTON_CANCEL")->GetScreenRect();
    wxUIActionSimulator user;
    ASSERT_TRUE(MovePointer(user, wxPoint((preview.GetRight() + cancel.GetLeft()) / 2, preview.GetTop() + preview.height / 2)));
    user.MouseClick(wxMOUSE_BTN_RIGHT);
    WaitUntil([&] { return rightClicks > 0; });
    PumpEvents();
    stayed = dialog.IsModal();
    Press(&dialog, "ID_BUTTON_OK");
  });
  EXPECT_EQ(rightClicks, 1);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(dialog.m_ok);
  EXPECT_EQ(dialog.m_result, Record("20240105_7_lin.png", "20240105_7_org.png", "R"));
  EXPECT_EQ(PictureSize(Img("20240105_7_org.png")), wxSize(60, 30));
}

// A picture dropped on the dialog is decoded away from its thread: while a stand-in decoder holds it
// the dialog answers, and Save waits for it under a progress dialog and then stores it.
TEST_F(PictureDialogTest, SaveWaitsForADroppedPictureThatTheDecoderHolds) {
  BuiltDecoderAfterwards restore;
  ScratchFolder pictures{"tavimor-dialog-held"};
  ScratchFolder decoderFolder{"tavimor-decoder"};
  ASSERT_TRUE(MakePicture(Img("20240105_7_lin.bmp"), 150, 100));
  ASSERT_TRUE(MakePicture(Img("20240105_7_org.bmp"), 150, 100));
  P_EditPhoto dialog(m_frame, wxID_ANY);
  dialog.SetRecord(Record("20240105_7_lin.bmp", "20240105_7_org.bmp"));
  ASSERT_TRUE(WaitUntil([&] { return dialog.m_photo->GetBitmap().ConvertToImage().HasAlpha(); })) << "its own picture";
  const std::string photo = pictures.Path() + "/held.jpg";
  ASSERT_TRUE(WriteLargeJpeg(photo, 6000, 4000));
  const std::string decoder = StandInDecoderFolder(decoderFolder, HoldsUntilLetGo());
  ASSERT_FALSE(decoder.empty());
  pictures::StartDecoder(wxString::FromUTF8(decoder));

  wxArrayString dropped;
  dropped.Add(wxString::FromUTF8(photo));
  EXPECT_TRUE(dialog.m_dropTarget->OnDropFiles(1, 1, dropped));
  ASSERT_TRUE(WaitUntil([&decoder] { return DecoderHolds(decoder); }, 30000));
  bool handled = false;
  dialog.CallAfter([&handled] { handled = true; });
  EXPECT_TRUE(WaitUntil([&handled] { return handled; }));

  bool waitedUnderProgress = false;
  dialog.CallAfter([&] {
    waitedUnderProgress = ShownProgressDialog() != nullptr;
    LetDecoderGo(decoder);
  });
  EXPECT_NO_DIALOG(Press(&dialog, "ID_BUTTON_OK"));
  EXPECT_TRUE(waitedUnderProgress);
  EXPECT_TRUE(dialog.m_ok);
  EXPECT_EQ(dialog.m_result, Record("20240105_7_lin.jpg", "20240105_7_org.jpg"));
  EXPECT_EQ(PictureSize(Img("20240105_7_org.jpg")), wxSize(6000, 4000));
}

// The picture work of Save (fitting the picture, its stored copies) runs away from the dialog's
// thread: while the decoder holds it the dialog answers under a progress dialog and no file of the
// record is written yet; let go, both files are there.
TEST_F(PictureDialogTest, SavesPictureWorkRunsWhileTheDialogAnswers) {
  BuiltDecoderAfterwards restore;
  ScratchFolder decoderFolder{"tavimor-decoder"};
  const wxString picked = m_program.Abs("new.jpg");
  ASSERT_TRUE(WriteLargeJpeg(picked.utf8_string(), 6000, 4000));
  P_EditPhoto dialog(m_frame, wxID_ANY);
  dialog.SetRecord(Record("", ""));
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(picked));
  ASSERT_TRUE(WaitUntil([&] { return m_program.Exists(dialog.m_stagedBase + "_org.jpg"); }, 30000));
  const std::string decoder = StandInDecoderFolder(decoderFolder, HoldsUntilLetGo());
  ASSERT_FALSE(decoder.empty());
  pictures::StartDecoder(wxString::FromUTF8(decoder));

  bool underProgress = false;
  bool nothingWrittenYet = false;
  const LetGoOnceHeld watch(decoder, [&] {
    underProgress = ShownProgressDialog() != nullptr;
    nothingWrittenYet = !wxFileExists(Img("20240105_7_lin.jpg")) && !wxFileExists(Img("20240105_7_org.jpg"));
  });
  EXPECT_NO_DIALOG(Press(&dialog, "ID_BUTTON_OK"));
  ASSERT_TRUE(watch.Held()) << "the picture work went to the decoder while the dialog answered";
  EXPECT_TRUE(underProgress);
  EXPECT_TRUE(nothingWrittenYet);
  EXPECT_TRUE(dialog.m_ok);
  EXPECT_EQ(dialog.m_result, Record("20240105_7_lin.jpg", "20240105_7_org.jpg"));
  EXPECT_EQ(PictureSize(Img("20240105_7_lin.jpg")), wxSize(200, 133));
  EXPECT_EQ(PictureSize(Img("20240105_7_org.jpg")), wxSize(6000, 4000));
}

// A Cancel while the decoder holds the picture of Save stops it within that step: the dialog says
// so and stays open with what was chosen, and the diary stands byte for byte as it stood (the
// record's own files, no new file, no temporary). The next Save stores the picture.
TEST_F(PictureDialogTest, ACancelWhileThePictureIsHeldKeepsTheRecordsFilesAndTheDialog) {
  BuiltDecoderAfterwards restore;
  ScratchFolder decoderFolder{"tavimor-decoder"};
  ASSERT_TRUE(MakePicture(Img("20240105_7_lin.bmp"), 150, 100));
  ASSERT_TRUE(MakePicture(Img("20240105_7_org.bmp"), 150, 100));
  const wxString picked = m_program.Abs("new.jpg");
  ASSERT_TRUE(WriteLargeJpeg(picked.utf8_string(), 6000, 4000));
  P_EditPhoto dialog(m_frame, wxID_ANY);
  dialog.SetRecord(Record("20240105_7_lin.bmp", "20240105_7_org.bmp"));
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(picked));
  ASSERT_TRUE(WaitUntil([&] { return dialog.m_pictureSource == picked; }, 30000)) << "staged";
  const std::string decoder = StandInDecoderFolder(decoderFolder, HoldsUntilLetGo());
  ASSERT_FALSE(decoder.empty());
  pictures::StartDecoder(wxString::FromUTF8(decoder));
  const Snapshot before = TreeSnapshot(m_program.Abs("kestrum"));

  const WatchProgress cancel([&](wxGenericProgressDialog& shown) { return DecoderHolds(decoder) && OffersCancel(shown); },
                             [](wxGenericProgressDialog&) { CancelProgress(); }, [&] { LetDecoderGo(decoder); }, 60000);
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON_OK"), ExpectMessage(&shown));
  ASSERT_TRUE(cancel.Acted());
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(decoder + "/go"))) << "Save ended without its decoder";
  EXPECT_EQ(DecoderRuns(decoder), 1) << "the decoder at work on it was ended, not waited out and asked again";
  ForgetEndedHold(decoder);
  EXPECT_EQ(ShownText(shown), "The save was cancelled.\nThe record keeps its pictures.|Image:Edit");
  EXPECT_FALSE(dialog.m_ok);
  EXPECT_TRUE(dialog.m_removeAfterSave.empty());
  EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Abs("kestrum"))), "");

  // The decoder's next run is the built one.
  EXPECT_NO_DIALOG(Press(&dialog, "ID_BUTTON_OK"));
  EXPECT_TRUE(dialog.m_ok);
  EXPECT_EQ(dialog.m_result, Record("20240105_7_lin.jpg", "20240105_7_org.jpg"));
  EXPECT_EQ(PictureSize(Img("20240105_7_org.jpg")), wxSize(6000, 4000));
  EXPECT_EQ(dialog.m_removeAfterSave, Paths({Img("20240105_7_lin.bmp"), Img("20240105_7_org.bmp")}));
}

// The preview of a picked picture names the staged picture and its display copy, fitted to the
// dialog's size from the pixels the pictures' worker hands over.
TEST_F(PictureDialogTest, ThePreviewTakesThePicturesDisplayCopyOnceItArrived) {
  const wxString picked = m_program.Abs("new.png");
  ASSERT_TRUE(MakePicture(picked, 900, 600));
  P_EditPhoto dialog(m_frame, wxID_ANY);
  dialog.SetRecord(Record("", ""));
  wxTEST_DIALOG(Press(&dialog, "ID_BUTTON1"), ExpectFile(picked));
  ASSERT_TRUE(WaitUntil([&] { return m_program.Exists(dialog.m_stagedBase + "_org.png"); }, 30000));
  Press(&dialog, "ID_BUTTON_PREVIEW");
  ASSERT_TRUE(WaitUntil([&] { return !Index().GetRecordField(dialog.m_recordLine, "image").empty(); }, 30000));
  EXPECT_EQ(PictureSize(m_program.Abs(Index().GetRecordField(dialog.m_recordLine, "image"))), wxSize(200, 133));
  EXPECT_EQ(Index().GetRecordField(dialog.m_recordLine, "imageorg"), dialog.m_stagedBase + "_org.png");
}
