// Pictures in the memo window: the photo field's canvas, "Open image" and drops (only pictures of
// an accepted type are staged), "Clear Photo" with the portrait, the size steps with the position
// rule, the position steps, the keyword list's clicks and the Ctrl+arrow keys in the diary text.

#include "MemoTestSupport.h"

#include "memo/A_TavimorMemoSetting.h"
#include "memo/MemoDnDFile.h"
#include "memo/MemoPictures.h"
#include "support/LargePictures.h"
#include "support/ShownChooser.h"
#include "support/ShownLanguage.h"

#include <wx/filename.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/uiaction.h>

TEST(MemoPhotoCanvas, PicturesAreFittedToTheTopLeftOf180) {
  Index index;
  const struct {
    int width;
    int height;
    wxSize opaque;
  } cases[] = {
      {90, 60, wxSize(180, 120)},     // enlarged
      {1000, 2000, wxSize(90, 180)},  // shrunk, at the left
      {180, 180, wxSize(180, 180)},
  };
  for (const auto& c : cases) {
    ProgramFolder folder;
    const wxString path = folder.Abs("p.png");
    wxImage picture(c.width, c.height);
    ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
    wxImage shown;
    ASSERT_TRUE(FitOnPhotoCanvas(index, path, shown));
    EXPECT_EQ(shown.GetSize(), wxSize(180, 180));
    EXPECT_EQ(OpaqueSize(shown), c.opaque) << c.width << "x" << c.height;
  }
}

TEST(MemoPhotoCanvas, ThePortraitIsItsMiddleSquareUnscaled) {
  wxImage wide(40, 28);
  wide.SetRGB(wxRect(0, 0, 40, 28), 0, 0, 0);
  wide.SetRGB(wxRect(6, 0, 28, 28), 255, 0, 0);  // the middle square is red
  const wxImage square = PortraitSquare(wide);
  EXPECT_EQ(square.GetSize(), wxSize(28, 28));
  EXPECT_EQ(square.GetRed(0, 0), 255);
  EXPECT_EQ(square.GetRed(27, 27), 255);

  wxImage tall(28, 60);
  tall.SetRGB(wxRect(0, 0, 28, 60), 0, 0, 0);
  tall.SetRGB(wxRect(0, 16, 28, 28), 0, 255, 0);
  const wxImage upright = PortraitSquare(tall);
  EXPECT_EQ(upright.GetGreen(0, 0), 255);
  EXPECT_EQ(upright.GetGreen(27, 27), 255);
}

class MemoPicturesTest : public MemoWindowTest {};

TEST_F(MemoPicturesTest, OpenImageStagesOnlyPicturesOfAnAcceptedType) {
  P_TavimorMemo* memo = Open();
  ASSERT_TRUE(MakePicture(m_program.Abs("first.png"), 90, 60));
  ASSERT_TRUE(MakePicture(m_program.Abs("scan.tif"), 50, 50));
  ASSERT_TRUE(m_program.WriteFile("notes.png", "not a picture"));

  ShownFileDialog dialog;
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE),
                ExpectFile(m_program.Abs("first.png"), wxID_OK, &dialog));
  EXPECT_EQ(dialog.message, "Opening an image for the diary");
  EXPECT_TRUE(dialog.wildcard.StartsWith("JPG file (*.jpg)|")) << dialog.wildcard;
  EXPECT_TRUE(WaitUntil([&] { return OpaqueSize(ShownPicture(memo)) == wxSize(180, 120); }));
  EXPECT_TRUE(m_program.Exists(memo->m_stagedImageBase + "_org.png"));

  // A TIF and a file that is no picture: the status says so, the picture staged before stays.
  for (const char* refused : {"scan.tif", "notes.png"}) {
    memo->GetStatusBar()->SetStatusText("", 0);
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile(m_program.Abs(refused)));
    EXPECT_TRUE(WaitUntil([&] { return Status(memo) == "This file cannot be used as the picture of a record."; }))
        << refused;
    EXPECT_EQ(OpaqueSize(ShownPicture(memo)), wxSize(180, 120)) << refused;
    EXPECT_TRUE(m_program.Exists(memo->m_stagedImageBase + "_org.png")) << refused;
  }
  // Cancelled: nothing changes.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile("", wxID_CANCEL));
  EXPECT_TRUE(m_program.Exists(memo->m_stagedImageBase + "_org.png"));

  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  const wxString time = Index().GetRecordField(memo->m_savedLine, "time");
  const wxString stem = time.Left(4) + time.Mid(5, 2) + time.Mid(8, 2) + "_1000_";
  EXPECT_EQ(Index().GetRecordField(memo->m_savedLine, "imageorg"), stem + "org.png");
  EXPECT_EQ(PictureSize(Pictures(time.Left(4)) + stem + "org.png"), wxSize(90, 60));
}

// The status bar's refusal of a pick that is no picture goes once a later pick is taken: it no
// longer says what no longer stands.
TEST_F(MemoPicturesTest, ARefusalLeavesTheStatusBarOnceALaterPickIsTaken) {
  ASSERT_TRUE(MakePicture(m_program.Abs("first.png"), 90, 60));
  ASSERT_TRUE(m_program.WriteFile("notes.png", "not a picture"));
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language, {"memo", "ui", "engine"});
    const wxString refused = wxGetTranslation("This file cannot be used as the picture of a record.");
    P_TavimorMemo* memo = Open();
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile(m_program.Abs("notes.png")));
    ASSERT_TRUE(WaitUntil([&] { return Status(memo) == refused; }));
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile(m_program.Abs("first.png")));
    EXPECT_TRUE(WaitUntil([&] { return m_program.Exists(memo->m_stagedImageBase + "_org.png"); }));
    EXPECT_TRUE(WaitUntil([&] { return Status(memo).empty(); })) << Status(memo);
    memo->Destroy();
    PumpEvents();
  }
}

// The memo's two picture choosers ("Opening an image for the diary" and the settings' portrait) on
// a camera's folder, in each language: the JPG entry lists the JPEGs whatever the case of their
// extension (.JPG, .jpeg, .JPEG), the PNG entry the PNGs, the last entry every file; the camera's
// DSC0001.JPG chosen is taken: staged and shown. A record's picture is never a TIFF, so the record's
// chooser offers no TIF entry, while the portrait's lists .tif and .TIFF alike and takes the TIFF.
TEST_F(MemoPicturesTest, ThePictureChoosersListACamerasPicturesAndTakeTheOneChosen) {
  const wxString camera = m_program.Abs("camera");
  ASSERT_TRUE(wxFileName::Mkdir(camera, 0755));
  ASSERT_TRUE(CameraFolder::WriteInto(camera));
  for (const ChooserEntryNames& l : kChooserEntryNames) {
    SCOPED_TRACE(l.language);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), l.language, {"memo", "ui", "engine"});
    std::vector<ChooserEntry> entries = {
        {"every case of .jpg and .jpeg", wxString::FromUTF8(l.jpg), CameraFolder::Jpegs()},
        {"a PNG in either case", wxString::FromUTF8(l.png), CameraFolder::Pngs()},
        {"every file, also one without a dot", wxString::FromUTF8(l.all), CameraFolder::All()},
        {"back to the JPEGs, where the user chooses", wxString::FromUTF8(l.jpg), CameraFolder::Jpegs()},
    };

    P_TavimorMemo* memo = Open();
    CheckChooser([&] { Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE); }, camera, entries, "DSC0001.JPG",
                 wxString::FromUTF8(l.tif));
    EXPECT_TRUE(WaitUntil([&] { return m_program.Exists(memo->m_stagedImageBase + "_org.jpg"); }));
    EXPECT_TRUE(WaitUntil([&] { return OpaqueSize(ShownPicture(memo)) == wxSize(180, 135); }));
    memo->Destroy();
    PumpEvents();

    A_TavimorMemoSetting settings(m_caller.frame);
    settings.Show();
    if (wxFileExists(DiaryPath("img/portrait_L.jpg"))) wxRemoveFile(DiaryPath("img/portrait_L.jpg"));
    entries.back() = {"a TIFF in either case, where the user chooses", wxString::FromUTF8(l.tif), CameraFolder::Tiffs()};
    CheckChooser([&] { Press(&settings, "ID_BITMAPBUTTON9"); }, camera, entries, "h.TIFF");
    EXPECT_EQ(Named<wxTextCtrl>(&settings, "ID_TEXTCTRL4")->GetValue(), camera + "/h.TIFF");
    EXPECT_EQ(PictureSize(DiaryPath("img/portrait_L.jpg")), wxSize(64, 48));
  }
}

TEST_F(MemoPicturesTest, ADropStagesTheFirstFileWhenItIsAPicture) {
  P_TavimorMemo* memo = Open();
  ASSERT_TRUE(MakePicture(m_program.Abs("a.jpg"), 60, 120));
  ASSERT_TRUE(MakePicture(m_program.Abs("b.png"), 90, 60));
  auto* photo = Named<wxStaticBitmap>(memo, "ID_STATICBITMAP_PHOTO");
  auto* target = dynamic_cast<MemoDnDFile*>(photo->GetDropTarget());
  ASSERT_TRUE(target);
  EXPECT_EQ(target->m_stagedImageBase, memo->m_stagedImageBase);

  wxArrayString two;
  two.Add(m_program.Abs("a.jpg"));
  two.Add(m_program.Abs("b.png"));
  EXPECT_TRUE(target->OnDropFiles(5, 5, two));
  EXPECT_TRUE(WaitUntil([&] { return OpaqueSize(ShownPicture(memo)) == wxSize(90, 180); }));
  EXPECT_TRUE(m_program.Exists(memo->m_stagedImageBase + "_org.jpg"));

  wxArrayString noPicture;
  noPicture.Add(m_program.Abs("missing.png"));
  EXPECT_TRUE(target->OnDropFiles(5, 5, noPicture));
  EXPECT_EQ(OpaqueSize(ShownPicture(memo)), wxSize(90, 180));
  EXPECT_TRUE(m_program.Exists(memo->m_stagedImageBase + "_org.jpg"));
}

// A photo cut short, as a broken-off copy leaves it, or with stray bytes between its header's
// segments (its library warns and decodes what is there), is a picture like any: shown and staged,
// nothing refused.
TEST_F(MemoPicturesTest, AWarnedJpegIsShownAndStaged) {
  const wxString picked = m_program.Abs("warned.jpg");
  ASSERT_TRUE(WriteLargeJpeg(picked.utf8_string(), 360, 240));
  const std::string whole = ReadBytes(picked);
  ASSERT_EQ(whole.substr(20, 2), "\xFF\xDB") << "its quantisation tables after the JFIF segment";
  for (const std::string& warned : {whole.substr(0, whole.size() * 6 / 10), whole.substr(0, 20) + "\x12\x34" + whole.substr(20)}) {
    P_TavimorMemo* memo = Open();
    ASSERT_TRUE(WriteBytes(picked, warned));
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile(picked));
    ASSERT_TRUE(WaitUntil([&] { return m_program.Exists(memo->m_stagedImageBase + "_org.jpg"); }));
    EXPECT_TRUE(WaitUntil([&] { return OpaqueSize(ShownPicture(memo)) == wxSize(180, 120); }));
    EXPECT_NE(Status(memo), "This file cannot be used as the picture of a record.");
    memo->Destroy();
    PumpEvents();
  }
}

TEST_F(MemoPicturesTest, ClearPhotoShowsThePortraitWhenItIsOn) {
  ASSERT_TRUE(MakePicture(DiaryPath("img/portrait_M.jpg"), 200, 150));
  ASSERT_TRUE(MakePicture(DiaryPath("img/portrait_S.jpg"), 37, 28));
  for (const char* portrait : {"ON", "OFF"}) {
    wxArrayString change;
    change.Add(wxString("MEMO_PORTRAIT=") + portrait);
    ASSERT_TRUE(Index().SaveSettings(change));
    P_TavimorMemo* memo = Open();
    ASSERT_TRUE(MakePicture(m_program.Abs("b.png"), 90, 60));
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile(m_program.Abs("b.png")));
    ASSERT_TRUE(WaitUntil([&] { return m_program.Exists(memo->m_stagedImageBase + "_org.png"); })) << portrait;
    Choose(memo, P_TavimorMemo::ID_TOOL_CLEAR_PHOTO);
    EXPECT_FALSE(m_program.Exists(memo->m_stagedImageBase + "_org.png")) << portrait;
    if (wxString(portrait) == "ON") {
      // Cut at 180, not scaled.
      EXPECT_TRUE(WaitUntil([&] { return ShownPicture(memo).IsOk() && OpaqueSize(ShownPicture(memo)) == wxSize(180, 150); }));
      ASSERT_TRUE(WaitUntil([&] { return ShownPicture(memo, "ID_STATICBITMAP_PORTRATE").IsOk(); }));
      EXPECT_EQ(ShownPicture(memo, "ID_STATICBITMAP_PORTRATE").GetSize(), wxSize(28, 28));
    } else {
      EXPECT_FALSE(ShownPicture(memo).IsOk());
      EXPECT_FALSE(ShownPicture(memo, "ID_STATICBITMAP_PORTRATE").IsOk());
    }
  }
}

TEST_F(MemoPicturesTest, SizeStepsForceCenterAboveTheFixedSize) {
  P_TavimorMemo* memo = Open();
  auto* left = Named<wxRadioButton>(memo, "ID_RADIOBUTTON_LEFT");
  auto* right = Named<wxRadioButton>(memo, "ID_RADIOBUTTON_RIGHT");
  right->SetValue(true);
  wxCommandEvent radio(wxEVT_RADIOBUTTON, right->GetId());
  radio.SetEventObject(right);
  right->GetEventHandler()->ProcessEvent(radio);
  EXPECT_EQ(memo->m_chosenPosition, "R");

  SpinArrow(memo, wxEVT_SPIN_UP);
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "240");
  EXPECT_EQ(Position(memo), "C");
  EXPECT_FALSE(left->IsEnabled() || right->IsEnabled());
  // A position step above the fixed size is undone at once.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_POSITION_LEFT);
  EXPECT_EQ(Position(memo), "C");

  Choose(memo, P_TavimorMemo::ID_MENUITEM_IMAGE_SIZE_DOWN);
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "200");
  EXPECT_EQ(Position(memo), "R");  // the position chosen before
  EXPECT_TRUE(left->IsEnabled() && right->IsEnabled());

  // Every click runs, and the size stays within its bounds.
  for (int i = 0; i < 12; ++i) SpinArrow(memo, wxEVT_SPIN_UP);
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "520");
  for (int i = 0; i < 20; ++i) SpinArrow(memo, wxEVT_SPIN_DOWN);
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "40");
  Choose(memo, P_TavimorMemo::ID_MENUITEM_IMAGE_SIZE_UP);
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "80");
}

TEST_F(MemoPicturesTest, PositionStepsWrapAround) {
  P_TavimorMemo* memo = Open();
  EXPECT_EQ(Position(memo), "L");
  Choose(memo, P_TavimorMemo::ID_MENUITEM_POSITION_LEFT);
  EXPECT_EQ(Position(memo), "R");
  Choose(memo, P_TavimorMemo::ID_MENUITEM_POSITION_RIGHT);
  EXPECT_EQ(Position(memo), "L");
  Choose(memo, P_TavimorMemo::ID_MENUITEM_POSITION_RIGHT);
  EXPECT_EQ(Position(memo), "C");
  EXPECT_EQ(memo->m_chosenPosition, "C");
}

TEST_F(MemoPicturesTest, CtrlArrowsReachTheirCommandsFromTheDiaryText) {
  P_TavimorMemo* memo = Open();
  memo->Raise();
  auto* diary = Field(memo, "ID_TEXTCTRL_DIARY");
  diary->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == diary; }));
  diary->SetValue("some words here");
  diary->SetInsertionPoint(5);

  wxUIActionSimulator keys;
  const struct {
    int key;
    const char* size;
    const char* position;
  } steps[] = {
      {WXK_UP, "240", "C"},
      {WXK_DOWN, "200", "L"},
      {WXK_RIGHT, "200", "C"},
      {WXK_LEFT, "200", "L"},
  };
  for (const auto& step : steps) {
    keys.Char(step.key, wxMOD_CONTROL);
    EXPECT_TRUE(WaitUntil([&] {
      return Field(memo, "ID_TEXTCTRL1")->GetValue() == step.size && Position(memo) == step.position;
    })) << "key " << step.key;
  }
  EXPECT_EQ(diary->GetValue(), "some words here");
}

TEST_F(MemoPicturesTest, AClickInTheKeywordListTogglesOneEntry) {
  WriteKeywords("cat\ndog\nbird\n");
  P_TavimorMemo* memo = Open();
  auto* list = Named<wxListBox>(memo, "ID_LISTBOX_KEYWORD");
  ASSERT_TRUE(WaitUntil([&] { return list->GetClientSize().y > 40; }));
  const auto rowPoint = [&](int row) {
    wxPoint at(-1, -1);
    ItemPoint(list, row, &at);
    return at;
  };
  Mouse(list, wxEVT_LEFT_DOWN, rowPoint(0));
  Mouse(list, wxEVT_LEFT_DOWN, rowPoint(2));
  EXPECT_EQ(SelectedRows(memo), (std::vector<int>{0, 2}));
  Mouse(list, wxEVT_LEFT_DOWN, rowPoint(0));
  EXPECT_EQ(SelectedRows(memo), (std::vector<int>{2}));
  Choose(memo, P_TavimorMemo::ID_TOOL_CLEAR_KEYWORD);
  EXPECT_TRUE(SelectedRows(memo).empty());
}

TEST_F(MemoPicturesTest, EveryRealClickOnAnArrowOfTheSpinButtonSteps) {
  // The memo window's picture size and the settings dialog's start size step alike.
  P_TavimorMemo* memo = Open();
  auto* setting = new A_TavimorMemoSetting(m_caller.frame);
  m_windows.push_back(setting);
  for (wxTopLevelWindow* top : {static_cast<wxTopLevelWindow*>(memo), static_cast<wxTopLevelWindow*>(setting)}) {
    top->Show();
    top->Raise();
    auto* spin = Named<wxSpinButton>(top, "ID_SPINBUTTON1");
    ASSERT_TRUE(WaitUntil([&] { return spin->IsShownOnScreen() && spin->GetSize().x > 10; }));
    // Steps the toolkit reports, counted before the window handles them.
    int steps = 0;
    spin->Bind(wxEVT_SPIN_UP, [&](wxSpinEvent& event) { ++steps; event.Skip(); });
    spin->Bind(wxEVT_SPIN_DOWN, [&](wxSpinEvent& event) { --steps; event.Skip(); });

    // GTK draws the spin button's arrows side by side: "-" on the left, "+" on the right.
    const wxSize size = spin->GetSize();
    const wxPoint up = spin->ClientToScreen(wxPoint(size.x * 3 / 4, size.y / 2));
    const wxPoint down = spin->ClientToScreen(wxPoint(size.x / 4, size.y / 2));
    wxUIActionSimulator mouse;
    const auto click = [&](const wxPoint& at, int expectedSteps, const char* photoSize) {
      mouse.MouseMove(at);
      WaitUntil([&] { return wxGetMousePosition() == at; });
      mouse.MouseClick();
      return WaitUntil([&] { return steps == expectedSteps && Field(top, "ID_TEXTCTRL1")->GetValue() == photoSize; });
    };
    int expected = 0;
    for (const char* photoSize : {"240", "280", "320", "360", "400", "440", "480", "520"})
      EXPECT_TRUE(click(up, ++expected, photoSize)) << photoSize << " in " << top->GetName();
    EXPECT_TRUE(click(up, ++expected, "520"));  // at the bound the click still runs and the size stays
    EXPECT_TRUE(click(down, --expected, "480"));
    EXPECT_TRUE(click(down, --expected, "440"));
    top->Hide();
  }
}
