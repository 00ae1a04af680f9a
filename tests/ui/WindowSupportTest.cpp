// The window support below every window folder: kept child windows, message boxes through the
// platform seam, resource pictures and openers.

#include "support/Driver.h"
#include "support/ProgramFolder.h"
#include "ui/Buttons.h"
#include "ui/EditFrame.h"
#include "ui/KeptWindow.h"
#include "ui/Messages.h"
#include "ui/News.h"
#include "ui/Openers.h"
#include "ui/Resources.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

TEST(KeptWindow, ShowsTheLivingFrameAgainAndNeverAClosedOne) {
  auto* parent = new wxFrame(nullptr, wxID_ANY, "parent");
  KeptWindow kept;
  int made = 0;
  auto make = [&] {
    ++made;
    return new wxFrame(parent, wxID_ANY, "child");
  };
  wxFrame* first = kept.Reuse(make);
  first->Show();
  EXPECT_EQ(kept.Reuse(make), first);
  EXPECT_EQ(made, 1);

  first->Close(true);  // closed, deleted only at the next idle time
  wxFrame* second = kept.Reuse(make);
  EXPECT_NE(second, first);
  EXPECT_EQ(made, 2);
  PumpEvents();
  EXPECT_EQ(kept.Reuse(make), second);

  second->Destroy();
  PumpEvents();
  EXPECT_EQ(kept.Alive(), nullptr);  // the frame is gone: nothing dangles
  wxFrame* third = kept.Reuse(make);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(kept.id, third->GetId());
  parent->Destroy();
  PumpEvents();
  EXPECT_EQ(kept.Alive(), nullptr);
}

// Each question gives true only for its own affirmative answer; every box keeps its text and caption.
TEST(Messages, QuestionsReadTheAnswerAndShowTheirTexts) {
  struct Case {
    int answer;
    bool yesNo;
    bool expected;
    const char* why;
  };
  const Case cases[] = {
      {wxID_YES, true, true, "Yes answers a Yes/No question"},
      {wxID_NO, true, false, "No refuses it"},
      {wxID_OK, false, true, "OK answers an OK/Cancel question"},
      {wxID_CANCEL, false, false, "Cancel refuses it"},
  };
  for (const Case& c : cases) {
    std::vector<ShownBox> shown;
    bool answered = !c.expected;
    wxTEST_DIALOG(answered = c.yesNo ? ui::AskYesNo("Delete it?", "Delete") : ui::AskOkCancel("Go on?", "Go"),
                  ExpectMessage(&shown, c.answer));
    EXPECT_EQ(answered, c.expected) << c.why;
    ASSERT_EQ(shown.size(), 1u) << c.why;
    EXPECT_EQ(shown[0].caption, c.yesNo ? "Delete" : "Go") << c.why;
  }

  std::vector<ShownBox> shown;
  wxTEST_DIALOG(ui::ShowMessage("Saved."), ExpectMessage(&shown));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, "Saved.");
  EXPECT_EQ(shown[0].caption, "Message");
}

using ResourcesTest = ProgramFolderTest;

TEST_F(ResourcesTest, PicturesAreFoundByNameInTheProgramFolder) {
  EXPECT_EQ(ui::ResourcePath("weather/weather01.png"), m_program.Abs("share/tavimor/res/weather/weather01.png"));
  const wxBitmap weather = ui::LoadResourcePicture("weather/weather01.png");
  EXPECT_TRUE(weather.IsOk());
  EXPECT_GT(weather.GetWidth(), 0);
}

TEST_F(ResourcesTest, AMissingOrUnreadablePictureGivesAnEmptyOneQuietly) {
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/res/broken.png", "not a picture"));
  for (const char* name : {"no/such.png", "broken.png"}) {
    EXPECT_FALSE(ui::LoadResourceImage(name).IsOk()) << name;
    EXPECT_FALSE(ui::LoadResourcePicture(name).IsOk()) << name;
    // A tool still stands: a transparent picture of the usual size.
    const wxBitmap tool = ui::LoadToolPicture(name);
    EXPECT_TRUE(tool.IsOk()) << name;
    EXPECT_EQ(tool.GetSize(), wxSize(24, 24)) << name;
  }
  EXPECT_EQ(ui::LoadToolPicture("sys_save.png").GetSize(), ui::LoadResourcePicture("sys_save.png").GetSize());
}

// Only a top-level window titled exactly "Edit" is the record edit frame; a closed one is gone.
TEST(EditFrame, IsTheTopLevelWindowTitledEdit) {
  auto* other = new wxFrame(nullptr, wxID_ANY, "Edit mode");
  auto* panel = new wxPanel(other, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "Edit");
  panel->SetLabel("Edit");
  EXPECT_EQ(ui::FindRecordEditFrame(), nullptr);

  auto* edit = new wxFrame(nullptr, wxID_ANY, "Edit");
  EXPECT_EQ(ui::FindRecordEditFrame(), edit);
  edit->Close(true);  // deleted at the next idle time, but no longer counted
  EXPECT_EQ(ui::FindRecordEditFrame(), nullptr);
  other->Destroy();
  PumpEvents();
}

TEST(News, VersionTextReadsThreeNumbers) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"4.001.000", "4.1.0"}, {"4.12", "4.12.0"}, {"", "0.0.0"}, {"v4.2.3", "0.2.3"}};
  for (const auto& c : cases) EXPECT_EQ(ui::VersionText(c.stored), c.shown) << c.stored;
}

TEST(Openers, OpenNothingUntilTheirFolderSetsThem) {
  ui::Opener<wxWindow*(wxWindow*, const wxString&)> viewer;
  EXPECT_FALSE(viewer.IsSet());
  EXPECT_EQ(viewer.Open(nullptr, "page"), nullptr);

  CallerFrame caller;
  std::vector<wxString> pages;
  viewer.Set([&](wxWindow* parent, const wxString& page) -> wxWindow* {
    pages.push_back(page);
    return parent;
  });
  EXPECT_EQ(viewer.Open(caller.frame, "page"), caller.frame);
  EXPECT_EQ(pages, std::vector<wxString>{"page"});
}

TEST(Buttons, ARowPushesItsNamedButtonsToTheRight) {
  CallerFrame caller;
  wxButton* cancel = ui::NamedButton(caller.frame, wxID_ANY, "Cancel", "ID_BUTTON_CANCEL");
  wxButton* ok = ui::NamedButton(caller.frame, wxID_ANY, "OK", "ID_BUTTON_OK");
  wxBoxSizer* row = ui::ButtonRow({cancel, ok});
  caller.frame->SetSizer(row);
  EXPECT_EQ(Named<wxButton>(caller.frame, "ID_BUTTON_OK"), ok);
  ASSERT_EQ(row->GetItemCount(), 3u);
  EXPECT_TRUE(row->GetItem(size_t{0})->IsSpacer());
  EXPECT_EQ(row->GetItem(size_t{2})->GetWindow(), ok);
}
