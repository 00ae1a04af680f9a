// The text viewer: the text handed to it replaces whatever the field held, the window opens at its
// stored frame size, and its settings dialog stores and applies the two frame-size lines.

#include "ViewerFixture.h"

#include "viewers/P_TextViewer.h"

#include <wx/tokenzr.h>

namespace {

class TextViewerTest : public ViewerTest {
 protected:
  // Destroy on a top-level window deletes it at idle time, so events are pumped to finish that
  // before the base fixture tears down the parent frame.
  void TearDown() override {
    if (m_viewer) m_viewer->Destroy();
    PumpEvents();
    ViewerTest::TearDown();
  }
  P_TextViewer* Open() {
    m_viewer = new P_TextViewer(m_frame, wxID_ANY);
    m_viewer->Show();
    return m_viewer;
  }
  // The lines of the settings file.
  std::vector<std::string> SettingsFile() const {
    std::vector<std::string> lines;
    // wxTOKEN_RET_EMPTY keeps blank lines as empty tokens, so comparing whole vectors also catches
    // lines added, dropped or moved.
    wxStringTokenizer tokens(wxString::FromUTF8(m_program.ReadFile("kestrum/kestrum.cfg")), "\n", wxTOKEN_RET_EMPTY);
    while (tokens.HasMoreTokens()) lines.push_back(tokens.GetNextToken().utf8_str().data());
    return lines;
  }
  void UseSettingTool(FrameSizeAnswer answer) {
    // The click opens the modal settings dialog. wxTEST_DIALOG requires that dialog to appear and
    // answers it through the FrameSizeAnswer: what to do in it, the button to press, and where to
    // copy the fields as first shown.
    wxTEST_DIALOG(ClickTool(m_viewer->m_toolBar, P_TextViewer::ID_TOOL_SETTING),
                  ExpectDialog<A_TextViewerSetting>(std::move(answer)));
  }

  P_TextViewer* m_viewer = nullptr;
};

}  // namespace

TEST_F(TextViewerTest, OpensUnshownAtItsStoredSizeWithItsNames) {
  // Built without Open, so the test can check that it starts hidden.
  m_viewer = new P_TextViewer(m_frame, wxID_ANY);
  EXPECT_FALSE(m_viewer->IsShown());
  EXPECT_EQ(m_viewer->GetTitle(), "Text Viewer");
  EXPECT_EQ(m_viewer->GetName(), "Text Viewer");
  EXPECT_EQ(wxWindow::FindWindowByName("Text Viewer"), m_viewer);
  EXPECT_EQ(m_viewer->GetSize(), wxSize(600, 600)) << "the default settings";
  EXPECT_TRUE(m_viewer->m_text->IsMultiLine());
  EXPECT_TRUE(m_viewer->m_text->IsEditable());
  EXPECT_TRUE(m_viewer->m_text->HasFlag(wxTE_PROCESS_TAB));
  EXPECT_EQ(m_viewer->m_text->GetValue(), "");
  EXPECT_EQ(m_viewer->m_toolBar->GetToolShortHelp(P_TextViewer::ID_TOOL_SETTING), "Setting");

  m_viewer->Destroy();
  StoreSettings({"TextViewer_FrameSizeWidth=720", "TextViewer_FrameSizeHeight=510"});
  // A new viewer is built so the stored lines are read as the window is constructed.
  m_viewer = new P_TextViewer(m_frame, wxID_ANY);
  EXPECT_EQ(m_viewer->GetSize(), wxSize(720, 510));
}

TEST_F(TextViewerTest, EachTextReplacesAllThatTheFieldHeld) {
  Open();
  m_viewer->SetText("first\n\tindented");
  EXPECT_EQ(m_viewer->m_text->GetValue(), "first\n\tindented");
  m_viewer->SetText("second");
  EXPECT_EQ(m_viewer->m_text->GetValue(), "second");
  // Text typed into the field after a SetText is dropped by the next SetText too.
  m_viewer->m_text->SetInsertionPointEnd();
  m_viewer->m_text->WriteText(" typed by the user");
  m_viewer->SetText("third");
  EXPECT_EQ(m_viewer->m_text->GetValue(), "third");
  m_viewer->SetText("");
  EXPECT_EQ(m_viewer->m_text->GetValue(), "");
}

TEST_F(TextViewerTest, AConfirmedDialogStoresAndAppliesTheTypedSizeAndIsFilledFromItNextTime) {
  Open();
  const std::vector<std::string> before = SettingsFile();
  wxString shownWidth, shownHeight;
  // ID_BUTTON11 confirms. The fields first show the stored 600 x 600, and "640a" is stored as
  // typed while the frame gets 640 from its leading digits.
  UseSettingTool({Type("640a", "455"), "ID_BUTTON11", &shownWidth, &shownHeight});
  EXPECT_EQ(shownWidth, "600");
  EXPECT_EQ(shownHeight, "600");

  EXPECT_EQ(m_viewer->m_settings, Lines({"TextViewer_FrameSizeWidth=640a", "TextViewer_FrameSizeHeight=455"}));
  EXPECT_EQ(m_viewer->GetSize(), wxSize(640, 455));
  std::vector<std::string> expected = before;
  // rfind with position 0 matches only at the start, so this is a prefix test. Every other line of
  // the file must stay as it was.
  for (std::string& line : expected) {
    if (line.rfind("TextViewer_FrameSizeWidth=", 0) == 0) line = "TextViewer_FrameSizeWidth=640a";
    if (line.rfind("TextViewer_FrameSizeHeight=", 0) == 0) line = "TextViewer_FrameSizeHeight=455";
  }
  EXPECT_EQ(SettingsFile(), expected) << "only the two lines change";

  // The next opening is filled from the kept lines, which hold nothing else.
  UseSettingTool({nullptr, "ID_BUTTON13", &shownWidth, &shownHeight});
  EXPECT_EQ(shownWidth, "640a");
  EXPECT_EQ(shownHeight, "455");
}

TEST_F(TextViewerTest, AnEmptyWidthIsStoredAsTypedButTheFrameKeepsItsMinimum) {
  Open();
  UseSettingTool({Type("", "0"), "ID_BUTTON11"});
  EXPECT_EQ(Stored("TextViewer_FrameSizeWidth="), "");
  EXPECT_EQ(Stored("TextViewer_FrameSizeHeight="), "0");
  // Width "" and height "0" both read as 0, so the frame falls back to its layout's minimum rather
  // than a zero size.
  EXPECT_EQ(m_viewer->GetSize(), m_viewer->GetMinSize());
  EXPECT_GT(m_viewer->GetSize().GetWidth(), 0);
  EXPECT_GT(m_viewer->GetSize().GetHeight(), 0);
}

TEST_F(TextViewerTest, CurrentSizeInTheDialogIsTheFramesOuterSize) {
  Open();
  m_viewer->SetSize(733, 521);
  // ID_BUTTON4 copies the frame's present outer size into the fields before the dialog is
  // confirmed.
  UseSettingTool({[](FrameSizeSetting* dialog) { Press(dialog, "ID_BUTTON4"); }, "ID_BUTTON11"});
  EXPECT_EQ(Stored("TextViewer_FrameSizeWidth="), "733");
  EXPECT_EQ(Stored("TextViewer_FrameSizeHeight="), "521");
  EXPECT_EQ(m_viewer->GetSize(), wxSize(733, 521));
}

TEST_F(TextViewerTest, CancelOrTheCloseBoxStoresAndAppliesNothing) {
  // The empty name presses no button, so the dialog is closed as by its close box.
  for (const char* button : {"ID_BUTTON13", ""}) {
    SCOPED_TRACE(button);
    Open();
    const std::string before = m_program.ReadFile("kestrum/kestrum.cfg");
    const wxArrayString kept = m_viewer->m_settings;
    UseSettingTool({Type("300", "300"), button});
    EXPECT_EQ(m_program.ReadFile("kestrum/kestrum.cfg"), before);
    EXPECT_EQ(m_viewer->m_settings, kept);
    // 600 x 600 is the default size, unchanged by the "300" typed and then dropped.
    EXPECT_EQ(m_viewer->GetSize(), wxSize(600, 600));
    m_viewer->Destroy();
    // Reset so that TearDown does not destroy the window a second time.
    m_viewer = nullptr;
  }
}

TEST_F(TextViewerTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheSizeStillApplied) {
  Open();
  // The block makes the settings write fail, which brings a message box after the dialog. The file
  // is unblocked before the checks so that TearDown finds it writable.
  BlockFile("kestrum/kestrum.cfg");
  wxString message;
  wxTEST_DIALOG(ClickTool(m_viewer->m_toolBar, P_TextViewer::ID_TOOL_SETTING),
                ExpectDialog<A_TextViewerSetting>(FrameSizeAnswer{Type("640", "480"), "ID_BUTTON11"}),
                ExpectMessage(&message));
  UnblockFile("kestrum/kestrum.cfg");
  EXPECT_TRUE(message.StartsWith("The settings could not be stored in:\n")) << message.utf8_str().data();
  EXPECT_EQ(m_viewer->GetSize(), wxSize(640, 480)) << "the user asked for the size now";
}
