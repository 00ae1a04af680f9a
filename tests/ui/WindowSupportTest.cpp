// The window support below every window folder: kept child windows, message boxes through the
// platform seam, resource pictures, tool bars and picture buttons, toggling lists and openers.

#include "engine/PictureDecoder.h"
#include "support/Driver.h"
#include "support/FailingDecoder.h"
#include "support/NativeDialogs.h"
#include "support/ProgramFolder.h"
#include "ui/Buttons.h"
#include "ui/EditFrame.h"
#include "ui/KeptWindow.h"
#include "ui/ListToggle.h"
#include "ui/Messages.h"
#include "ui/News.h"
#include "ui/Openers.h"
#include "ui/Resources.h"
#include "ui/ToolBar.h"
#include "ui/UnstoredEdits.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <memory>
#include <utility>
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
  EXPECT_EQ(shown[0].caption, "Tavimor");
}

// Every box has a title on the screen: the caption its caller gives, else the title of the window
// it is shown over, or the program's name over none. GTK shows wx's default caption "Message" as no
// title at all, so each title is read from the box's window while the box is up.
TEST(Messages, EveryBoxIsTitledOnTheScreen) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Memo window");
  auto* inside = new wxPanel(frame);
  auto* untitled = new wxFrame(nullptr, wxID_ANY, wxString());
  frame->Show();
  untitled->Show();
  wxArrayString few;
  few.Add("data/2024/img/1.png");
  few.Add("data/2024/img/2.png");
  wxArrayString many;
  for (int i = 0; i < 40; ++i) many.Add(wxString::Format("data/2024/img/%05d.png", i));

  const struct {
    const char* why;
    std::function<void(wxWindow*)> show;
    const char* caption;  // the caller's own, or null: the box takes the title of where it stands
  } boxes[] = {
      {"a notice", [](wxWindow* parent) { ui::ShowMessage("Saved.", parent); }, nullptr},
      {"an error", [](wxWindow* parent) { ui::ShowError("Not saved.", parent); }, nullptr},
      {"a notice that names a few entries (a plain box)",
       [&](wxWindow* parent) { ui::ShowListedMessage("Kept:", few, "", parent); }, nullptr},
      {"a notice that names a long list (the program's own box)",
       [&](wxWindow* parent) { ui::ShowListedMessage("Kept:", many, "", parent); }, nullptr},
      {"a question given wx's default caption",
       [](wxWindow* parent) { ui::AskYesNo("Go on?", "Message", parent); }, nullptr},
      {"a question about a long list given wx's default caption",
       [&](wxWindow* parent) { ui::AskYesNoListed("Put back:", many, "Go on?", "Message", parent); }, nullptr},
      {"an engine's box given wx's default caption",
       [](wxWindow* parent) { platform::MessageBox("Read only.", "Message", wxOK, parent); }, nullptr},
      {"a question with its own caption", [](wxWindow* parent) { ui::AskOkCancel("Remove it?", "Attention", parent); },
       "Attention"},
  };
  const struct {
    const char* why;
    wxWindow* parent;
    const char* title;
  } places[] = {
      {"over a frame", frame, "Memo window"},
      {"over a control of that frame", inside, "Memo window"},
      {"over a frame without a title", untitled, "Tavimor"},
      {"over no window", nullptr, "Tavimor"},
  };
  for (const auto& box : boxes) {
    for (const auto& place : places) {
      SCOPED_TRACE(std::string(box.why) + ", " + place.why);
      EXPECT_EQ(TitleOfShownBox([&] { box.show(place.parent); }), wxString(box.caption ? box.caption : place.title));
    }
  }
  frame->Destroy();
  untitled->Destroy();
  PumpEvents();
}

// A message naming a list, however long: a few short entries are one plain box; a longer list
// names its first entries, counts the rest and shows all of them in a scrolled text, in a box no
// larger than the screen with its buttons in view.
TEST(Messages, AListedMessageNamesAFewEntriesAndShowsTheWholeListInABoxThatFitsTheScreen) {
  const auto numbered = [](size_t count, const wxString& stem) {
    wxArrayString entries;
    for (size_t i = 0; i < count; ++i) entries.Add(wxString::Format("%s%05zu.png", stem, i));
    return entries;
  };
  const wxString longPath = "data/2024/img/" + wxString('x', 3000) + ".png";
  struct Case {
    const char* why;
    wxArrayString entries;
    bool plain;        // one plain box, the entries a line each
    wxString counted;  // the count of the entries not named ("" when all are named)
  };
  const std::vector<Case> cases = {
      {"as many short entries as are named: a plain box", numbered(platform::kNamedEntries, "data/2024/img/"), true, ""},
      {"one entry more: five named, one counted", numbered(platform::kNamedEntries + 1, "data/2024/img/"), false,
       "and 1 more (the whole list is below)"},
      {"one entry too long to name whole: shortened in the text, whole in the list", wxArrayString(1, &longPath), false, ""},
      {"5000 files put back", numbered(5000, "data/2024/img/"), false, "and 4995 more (the whole list is below)"},
  };
  const wxRect screen = wxDisplay(0u).GetClientArea();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<ShownBox> shown;
    bool yes = false;
    // Looked at as laid out: no larger than the screen, its buttons inside it, the list scrolled.
    const auto look = [&](platform::ListedMessageDialog& box) {
      box.Layout();
      EXPECT_LE(box.GetSize().x, screen.width);
      EXPECT_LE(box.GetSize().y, screen.height);
      const wxRect inside(box.GetClientSize());
      size_t buttons = 0;
      for (wxWindow* child : box.GetChildren())
        if (dynamic_cast<wxButton*>(child)) {
          ++buttons;
          EXPECT_TRUE(inside.Contains(child->GetRect())) << child->GetLabel();
        }
      EXPECT_EQ(buttons, 2u);
    };
    if (c.plain) {
      wxTEST_DIALOG(yes = ui::AskYesNoListed("Put back:", c.entries, "Go on?", "Message"), ExpectMessage(&shown, wxID_YES));
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].message, "Put back:\n" + wxJoin(c.entries, '\n', '\0') + "\n\nGo on?");
    } else {
      wxTEST_DIALOG(yes = ui::AskYesNoListed("Put back:", c.entries, "Go on?", "Message"),
                    ExpectListedMessage(&shown, wxID_YES, look));
      ASSERT_EQ(shown.size(), 1u);
      const wxArrayString lines = wxSplit(shown[0].message, '\n', '\0');
      const size_t named = std::min(c.entries.size(), platform::kNamedEntries);
      ASSERT_EQ(lines.size(), 1 + named + (c.counted.empty() ? 0 : 1) + 2) << shown[0].message;
      for (size_t i = 0; i < named; ++i) {
        EXPECT_LE(lines[1 + i].length(), platform::kLongestNamedEntry);
        EXPECT_EQ(lines[1 + i].Left(20), c.entries[i].Left(20));
        EXPECT_EQ(lines[1 + i].Right(10), c.entries[i].Right(10));
      }
      if (!c.counted.empty()) {
        EXPECT_EQ(lines[1 + named], c.counted);
      }
      EXPECT_EQ(lines.Last(), "Go on?");
      EXPECT_EQ(shown[0].list, wxJoin(c.entries, '\n', '\0')) << "the whole list, each entry whole";
      EXPECT_EQ(shown[0].buttons, "Yes|No");
      EXPECT_EQ(shown[0].caption, "Tavimor");
    }
    EXPECT_TRUE(yes);
  }
  // A notice has its OK, and No answers a question.
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(ui::ShowListedMessage("Kept:", numbered(40, "kestrum/x/")), ExpectListedMessage(&shown));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].buttons, "OK");
  bool yes = true;
  wxTEST_DIALOG(yes = ui::AskYesNoListed("Put back:", numbered(40, "x"), "Go on?", "Message"),
                ExpectListedMessage(&shown, wxID_NO));
  EXPECT_FALSE(yes);
}

// Return and Escape answer the box of a long list as they answer a plain box, also with the focus
// in its list, which would otherwise keep them: the keys as the toolkit first delivers them, from
// the list up.
TEST(Messages, ReturnAndEscapeAnswerAListedMessageWithTheFocusInItsList) {
  wxArrayString entries;
  for (int i = 0; i < 40; ++i) entries.Add(wxString::Format("data/2024/img/%05d.png", i));
  struct Case {
    const char* why;
    long style;
    int key;
    int answer;
  };
  const std::vector<Case> cases = {
      {"Return: OK", wxOK, WXK_RETURN, wxOK},
      {"Escape: OK", wxOK, WXK_ESCAPE, wxOK},
      {"Return: Yes", wxYES_NO, WXK_RETURN, wxYES},
      {"Enter of the number pad: Yes", wxYES_NO, WXK_NUMPAD_ENTER, wxYES},
      {"Escape: No", wxYES_NO, WXK_ESCAPE, wxNO},
      {"Return where No is the default: No", wxYES_NO | wxNO_DEFAULT, WXK_RETURN, wxNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    int answer = 0;
    WithShownModal<platform::ListedMessageDialog>(
        [&] { answer = platform::ListedMessageBox("Kept:", entries, "", "Message", c.style); },
        [&](platform::ListedMessageDialog& box) {
          wxTextCtrl* list = nullptr;
          for (wxWindow* child : box.GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child)) list = text;
          ASSERT_NE(list, nullptr);
          list->SetFocus();
          wxKeyEvent key(wxEVT_CHAR_HOOK);
          key.m_keyCode = c.key;
          key.SetEventObject(list);
          list->GetEventHandler()->ProcessEvent(key);
        });
    EXPECT_EQ(answer, c.answer);
  }
}

using ResourcesTest = ProgramFolderTest;

TEST_F(ResourcesTest, PicturesAreFoundByNameInTheProgramFolder) {
  EXPECT_EQ(ui::ResourcePath("weather/weather01.png"), m_program.Abs("share/tavimor/res/weather/weather01.png"));
  const wxBitmap weather = ui::ResourcePicture("weather/weather01.png");
  ASSERT_TRUE(weather.IsOk());
  EXPECT_EQ(weather.GetSize(), wxSize(32, 32));
  EXPECT_FALSE(Transparent(weather));
}

TEST_F(ResourcesTest, AMissingOrUnreadablePictureGivesAnEmptyOneQuietly) {
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/res/broken.png", "not a picture"));
  for (const char* name : {"no/such.png", "broken.png"}) EXPECT_FALSE(ui::ResourcePicture(name).IsOk()) << name;
  EXPECT_EQ(ui::ResourcePicture("sys_save.png").GetSize(), wxSize(22, 22));
}

// The tools stand in table order, each with its own picture (a transparent stand-in for a missing
// one) and its label, the label as tooltip only where asked; a null picture makes a separator.
TEST_F(ResourcesTest, AToolBarIsBuiltFromItsTable) {
  CallerFrame caller;
  wxToolBar* bar = ui::BuildToolBar(caller.frame, wxID_ANY, "ID_TOOLBAR1",
                                    {{101, "Save", "sys_save.png"},
                                     {0, wxString(), nullptr},
                                     {102, "Quiet", "sys_save.png", false},
                                     {103, "Lost", "no/such.png"}});
  EXPECT_EQ(caller.frame->GetToolBar(), bar);
  EXPECT_EQ(bar->GetName(), "ID_TOOLBAR1");
  ASSERT_EQ(bar->GetToolsCount(), 4u);
  struct Case {
    int position;
    int id;
    const char* label;
    const char* tooltip;
    wxSize picture;
    bool itsOwn;  // shows a picture of its own
  };
  const Case cases[] = {{0, 101, "Save", "Save", wxSize(22, 22), true},
                        {2, 102, "Quiet", "", wxSize(22, 22), true},
                        {3, 103, "Lost", "Lost", wxSize(24, 24), false}};
  for (const Case& c : cases) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(c.position);
    EXPECT_EQ(tool->GetId(), c.id);
    EXPECT_EQ(tool->GetLabel(), c.label);
    EXPECT_EQ(tool->GetShortHelp(), c.tooltip) << c.label;
    EXPECT_EQ(tool->GetNormalBitmap().GetSize(), c.picture) << c.label;
    EXPECT_EQ(Transparent(tool->GetNormalBitmap()), !c.itsOwn) << c.label;
  }
  EXPECT_TRUE(bar->GetToolByPos(1)->IsSeparator());
}

// A picture button carries its name, its picture and its tooltip; a missing picture leaves a
// button that still stands.
TEST_F(ResourcesTest, APictureButtonShowsItsPictureAndTooltip) {
  CallerFrame caller;
  wxBitmapButton* save = ui::PictureButton(caller.frame, wxID_ANY, "sys_save.png", "ID_BITMAPBUTTON1", "Save");
  EXPECT_EQ(Named<wxBitmapButton>(caller.frame, "ID_BITMAPBUTTON1"), save);
  EXPECT_EQ(save->GetBitmapLabel().GetSize(), wxSize(22, 22));
  EXPECT_FALSE(Transparent(save->GetBitmapLabel()));
  ASSERT_TRUE(save->GetToolTip());
  EXPECT_EQ(save->GetToolTipText(), "Save");
  wxBitmapButton* lost = ui::PictureButton(caller.frame, wxID_ANY, "no/such.png", "ID_BITMAPBUTTON2");
  EXPECT_EQ(lost->GetName(), "ID_BITMAPBUTTON2");
  EXPECT_FALSE(lost->GetToolTip()) << "no tooltip asked for";
}

// A window's own pictures wait for no decoder: with none that can start, a window stands with each
// tool's, button's and bitmap's own picture and its icon, and no decoder was asked for any of them.
TEST_F(ResourcesTest, AWindowsOwnPicturesShowWhenNoDecoderCanStart) {
  CallerFrame caller;
  const FailingDecoder failing;
  const pictures::DecoderCounts before = pictures::CountsSoFar();
  wxToolBar* bar = ui::BuildToolBar(caller.frame, wxID_ANY, "ID_TOOLBAR1",
                                    {{101, "Save", "sys_save.png"}, {102, "Memo", "sys_memo.png"}});
  wxBitmapButton* button = ui::PictureButton(caller.frame, wxID_ANY, "sys22_clear.png", "ID_BITMAPBUTTON1");
  wxStaticBitmap* bitmap = ui::ResourceBitmap(caller.frame, wxID_ANY, "resize.png", "ID_STATICBITMAP1");
  ui::SetProgramIcon(*caller.frame);
  const std::pair<wxBitmap, wxSize> shown[] = {{bar->GetToolByPos(0)->GetNormalBitmap(), wxSize(22, 22)},
                                               {bar->GetToolByPos(1)->GetNormalBitmap(), wxSize(22, 22)},
                                               {button->GetBitmapLabel(), wxSize(22, 22)},
                                               {bitmap->GetBitmap(), wxSize(16, 16)}};
  for (const auto& [picture, size] : shown) {
    EXPECT_EQ(picture.GetSize(), size);
    EXPECT_FALSE(Transparent(picture)) << "its own picture";
  }
  EXPECT_FALSE(caller.frame->GetIcons().IsEmpty());
  EXPECT_EQ(pictures::CountsSoFar().requests, before.requests);
  EXPECT_EQ(pictures::CountsSoFar().refusedResting, before.refusedResting);
}

// A click toggles the one item under the pointer and reports the change; a double click toggles
// again, or is left to the list where the dialog acts on it.
TEST(ListToggle, AClickTogglesOneItemAndADoubleClickDoesAsAsked) {
  struct Case {
    ui::DoubleClick doubleClick;
    std::vector<int> afterDoubleClick;
    bool doubleClickLeftToList;
  };
  const Case cases[] = {{ui::DoubleClick::Toggles, {}, false}, {ui::DoubleClick::ListsOwn, {2}, true}};
  for (const Case& c : cases) {
    CallerFrame caller;
    const wxString items[] = {"a", "b", "c"};
    auto* list = new wxListBox(caller.frame, wxID_ANY, wxDefaultPosition, wxSize(150, 150), 3, items, wxLB_MULTIPLE);
    ui::ToggleOnClick(list, c.doubleClick);
    int reported = 0;
    list->Bind(wxEVT_LISTBOX, [&](wxCommandEvent&) { ++reported; });
    const auto selected = [list] {
      wxArrayInt rows;
      list->GetSelections(rows);
      return std::vector<int>(rows.begin(), rows.end());
    };
    wxPoint first, third;
    ASSERT_TRUE(WaitUntil([&] { return ItemPoint(list, 0, &first) && ItemPoint(list, 2, &third); }));
    Mouse(list, wxEVT_LEFT_DOWN, first);
    Mouse(list, wxEVT_LEFT_DOWN, third);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    Mouse(list, wxEVT_LEFT_DOWN, first);
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    EXPECT_EQ(reported, 3);

    wxMouseEvent doubleClick(wxEVT_LEFT_DCLICK);
    doubleClick.SetEventObject(list);
    doubleClick.SetPosition(third);
    doubleClick.m_x = third.x;
    doubleClick.m_y = third.y;
    const bool handled = list->GetEventHandler()->ProcessEvent(doubleClick);
    EXPECT_EQ(selected(), c.afterDoubleClick);
    EXPECT_EQ(handled, !c.doubleClickLeftToList);
  }
}

TEST(ListToggle, NewItemsKeepTheChosenOnesTheyStillHold) {
  const struct {
    const char* why;
    std::vector<const char*> before;
    std::vector<int> chosen;
    std::vector<const char*> after;
    std::vector<int> chosenAfter;
  } cases[] = {
      {"chosen items follow their new places", {"sea", "hill"}, {0, 1}, {"hill", "river", "sea"}, {0, 2}},
      {"an item no longer there is chosen no more", {"sea", "hill"}, {1}, {"sea", "river"}, {}},
      {"a new item is not chosen, even where a chosen one stood", {"sea", "hill"}, {0}, {"river", "sea"}, {1}},
      {"nothing chosen stays so", {"a", "b"}, {}, {"a", "b"}, {}},
      {"whole items only", {"cat"}, {0}, {"category", "cat "}, {}},
  };
  CallerFrame caller;
  auto* list = new wxListBox(caller.frame, wxID_ANY, wxDefaultPosition, wxSize(150, 150), 0, nullptr, wxLB_MULTIPLE);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    wxArrayString before, after;
    for (const char* item : c.before) before.Add(item);
    for (const char* item : c.after) after.Add(item);
    list->Set(before);
    for (int row : c.chosen) list->SetSelection(row);
    ui::SetItemsKeepingChosen(list, after);
    EXPECT_EQ(list->GetStrings(), after);
    wxArrayInt rows;
    list->GetSelections(rows);
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), c.chosenAfter);
  }
}

// Which question an editor's road puts, and what each answer makes of the road.
TEST(UnstoredEdits, TheRoadAsksOnlyAboutWhatItWouldDropAndTheAnswerDecides) {
  const ui::UnstoredQuestions questions = {"replace fields", "close fields", "close list", "close both"};
  const struct {
    const char* why;
    bool fields, list;
    ui::EditorRoad road;
    const char* question;
  } cases[] = {
      {"nothing unstored asks nothing", false, false, ui::EditorRoad::Close, ""},
      {"replacing fields that hold nothing new asks nothing", false, true, ui::EditorRoad::ReplaceFields, ""},
      {"replacing edited fields asks about them", true, true, ui::EditorRoad::ReplaceFields, "replace fields"},
      {"closing with edited fields", true, false, ui::EditorRoad::Close, "close fields"},
      {"closing with an unsaved list", false, true, ui::EditorRoad::Close, "close list"},
      {"closing with both names both", true, true, ui::EditorRoad::Close, "close both"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ui::UnstoredEdits edits;
    edits.fields = c.fields;
    edits.list = c.list;
    EXPECT_EQ(ui::UnstoredQuestion(questions, edits, c.road), c.question);
  }

  const struct {
    const char* why;
    ui::Answer answer;
    bool stores;
    bool storeStands;
    bool goesOn;
  } answers[] = {
      {"Yes stores and goes on", ui::Answer::Yes, true, true, true},
      {"Yes whose store failed stays", ui::Answer::Yes, true, false, false},
      {"No goes on without storing", ui::Answer::No, false, true, true},
      {"Cancel stays without storing", ui::Answer::Cancel, false, true, false},
  };
  ui::UnstoredEdits edited;
  edited.fields = true;
  for (const auto& a : answers) {
    SCOPED_TRACE(a.why);
    wxString asked;
    bool stored = false;
    const bool goesOn = ui::MayGoOnOverEdits(
        questions, edited, ui::EditorRoad::Close,
        [&](const wxString& question) {
          asked = question;
          return a.answer;
        },
        [&] {
          stored = true;
          return a.storeStands;
        });
    EXPECT_EQ(asked, "close fields");
    EXPECT_EQ(stored, a.stores);
    EXPECT_EQ(goesOn, a.goesOn);
  }
  bool asked = false;
  EXPECT_TRUE(ui::MayGoOnOverEdits(questions, ui::UnstoredEdits(), ui::EditorRoad::Close,
                                   [&](const wxString&) {
                                     asked = true;
                                     return ui::Answer::Cancel;
                                   },
                                   [] { return false; }));
  EXPECT_FALSE(asked);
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
