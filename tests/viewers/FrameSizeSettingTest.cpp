// The two frame-size dialogs, as one table: the lines handed in fill the fields, "Current size"
// and "Set default" refill them, "OK" gives exactly the two typed lines, "Cancel" and the close box
// give nothing.

#include "ViewerFixture.h"

#include <wx/notebook.h>
#include <wx/stattext.h>

#include <memory>

namespace {

// One row per dialog: a name for the trace, a factory that builds the dialog on a parent, its
// notebook page label and its two setting keys. Each test loops over kKinds, so both dialogs must
// pass the same checks. Both keys end in '=', and the value is whatever follows the key on a line.
struct Kind {
  const char* name;
  std::function<FrameSizeSetting*(wxWindow*)> make;
  const char* pageLabel;
  const char* widthKey;
  const char* heightKey;
};

const Kind kKinds[] = {
    {"text viewer", [](wxWindow* parent) -> FrameSizeSetting* { return new A_TextViewerSetting(parent); },
     "Text View Setting", "TextViewer_FrameSizeWidth=", "TextViewer_FrameSizeHeight="},
    {"multi viewer", [](wxWindow* parent) -> FrameSizeSetting* { return new A_MultiViewerSetting(parent); },
     "Multi View Setting", "MultiViewer_FrameSizeWidth=", "MultiViewer_FrameSizeHeight="},
};

class FrameSizeSettingTest : public ViewerTest {
 protected:
  // A dialog of the kind, shown without a modal run; destroyed with the test.
  FrameSizeSetting* Open(const Kind& kind) {
    // reset destroys the dialog held from an earlier Open through DialogDeleter before it keeps
    // the new one. A loop that opens a dialog for each case therefore never has two alive at once.
    m_dialog.reset(kind.make(m_frame));
    // Show, not ShowModal: with no modal loop running, the test can set fields, press buttons and
    // read results directly.
    m_dialog->Show();
    return m_dialog.get();
  }
  // Both field values come back as one pair, so a single EXPECT_EQ against a Pair checks width and
  // height together.
  std::pair<wxString, wxString> Fields() const {
    return {m_dialog->m_widthField->GetValue(), m_dialog->m_heightField->GetValue()};
  }

  struct DialogDeleter {
    // Top-level wx windows are released with Destroy, which defers deletion to the event loop,
    // rather than with delete.
    void operator()(wxDialog* dialog) const { dialog->Destroy(); }
  };
  std::unique_ptr<FrameSizeSetting, DialogDeleter> m_dialog;
};

using Pair = std::pair<wxString, wxString>;

}  // namespace

TEST_F(FrameSizeSettingTest, FacesFollowTheTable) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    FrameSizeSetting* dialog = Open(kind);
    EXPECT_EQ(dialog->GetTitle(), "Setting");
    EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
    auto* notebook = Named<wxNotebook>(dialog, "ID_NOTEBOOK1");
    ASSERT_TRUE(notebook);
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_EQ(notebook->GetPageText(0), kind.pageLabel);
    EXPECT_EQ(Named<wxStaticText>(dialog, "ID_STATICTEXT9")->GetLabel(), "Width:");
    EXPECT_EQ(Named<wxStaticText>(dialog, "ID_STATICTEXT8")->GetLabel(), "Hight:");
    EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL10"), dialog->m_widthField);
    EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL9"), dialog->m_heightField);
    EXPECT_EQ(Named<wxButton>(dialog, "ID_BUTTON4")->GetLabel(), "Current size");
    EXPECT_EQ(Named<wxButton>(dialog, "ID_BUTTON1")->GetLabel(), "Set default");
    EXPECT_EQ(Named<wxButton>(dialog, "ID_BUTTON13")->GetLabel(), "Cancel");
    EXPECT_EQ(Named<wxButton>(dialog, "ID_BUTTON11")->GetLabel(), "OK");
    // A dialog that has just been built, before any SetValues, has both fields empty and m_chosen
    // false.
    EXPECT_EQ(Fields(), Pair("", ""));
    EXPECT_FALSE(dialog->m_chosen);
  }
}

TEST_F(FrameSizeSettingTest, LinesHandedInFillTheFields) {
  struct Case {
    const char* why;
    std::vector<wxString> lines;  // "{W}" and "{H}" stand for the dialog's own keys
    Pair fields;
  };
  // Worked case for the text viewer: "x{W}6{W}4" becomes
  // "xTextViewer_FrameSizeWidth=6TextViewer_FrameSizeWidth=4". Every copy of the key is removed,
  // which leaves "x64". When several lines carry the same key, the last one sets the field.
  const Case cases[] = {
      {"its own pair", {"{W}640", "{H}480"}, {"640", "480"}},
      {"a later line wins", {"{W}640", "{W}800", "{H}480", "{H}200"}, {"800", "200"}},
      {"the key anywhere, every copy removed", {"x{W}6{W}4", " {H}5"}, {"x64", " 5"}},
      {"values stand as typed", {"{W}", "{H}wide"}, {"", "wide"}},
      {"no line with a key empties its field", {"{H}480"}, {"", "480"}},
      {"other windows' keys are not its own", {"ViewToki_FrameSizeWidth=706", "Saijiki_FrameSizeHeight=605"},
       {"", ""}},
  };
  for (const Kind& kind : kKinds) {
    FrameSizeSetting* dialog = Open(kind);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.why);
      // Both fields are seeded with "old" before each case. An expected "" then proves that
      // SetValues clears a field with no matching line instead of leaving the earlier value in
      // place.
      dialog->m_widthField->ChangeValue("old");
      dialog->m_heightField->ChangeValue("old");
      wxArrayString lines;
      // The line is taken by value, so Replace changes only the local copy and the const case
      // table stays as written.
      for (wxString line : c.lines) {
        line.Replace("{W}", kind.widthKey);
        line.Replace("{H}", kind.heightKey);
        lines.Add(line);
      }
      dialog->SetValues(lines);
      EXPECT_EQ(Fields(), c.fields);
    }
  }
}

// "Current size" (ID_BUTTON4) fills the fields from the Current_ lines given to SetValues. "Set
// default" (ID_BUTTON1) puts in 600 and 600. The present size from SetValues is still there after
// Set default.
TEST_F(FrameSizeSettingTest, CurrentSizeShowsThePresentSizeAlsoAfterSetDefault) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    FrameSizeSetting* dialog = Open(kind);
    dialog->SetValues(Lines({wxString(kind.widthKey) + "640", wxString(kind.heightKey) + "480",
                             "Current_FrameSizeWidth=812", "Current_FrameSizeHeight=377"}));
    EXPECT_EQ(Fields(), Pair("640", "480"));
    Press(dialog, "ID_BUTTON4");
    EXPECT_EQ(Fields(), Pair("812", "377"));

    Press(dialog, "ID_BUTTON1");
    EXPECT_EQ(Fields(), Pair("600", "600"));
    Press(dialog, "ID_BUTTON4");
    EXPECT_EQ(Fields(), Pair("812", "377")) << "the default lines carry no present size";
  }
}

// With no Current_ lines handed in, "Current size" has no present size to show and empties both
// fields.
TEST_F(FrameSizeSettingTest, WithoutPresentSizeLinesCurrentSizeEmptiesTheFields) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    FrameSizeSetting* dialog = Open(kind);
    dialog->SetValues(Lines({wxString(kind.widthKey) + "640", wxString(kind.heightKey) + "480"}));
    Press(dialog, "ID_BUTTON1");
    EXPECT_EQ(Fields(), Pair("600", "600"));
    Press(dialog, "ID_BUTTON4");
    EXPECT_EQ(Fields(), Pair("", ""));
  }
}

// Three ways to leave the dialog: OK (ID_BUTTON11), Cancel (ID_BUTTON13), and the close box,
// written as "".
TEST_F(FrameSizeSettingTest, OkGivesExactlyTheTwoTypedLinesAndCancelOrCloseNothing) {
  for (const Kind& kind : kKinds) {
    struct Case {
      const char* button;  // "" for the close box
      bool chosen;
    };
    for (const Case& c : {Case{"ID_BUTTON11", true}, Case{"ID_BUTTON13", false}, Case{"", false}}) {
      SCOPED_TRACE(std::string(kind.name) + " " + c.button);
      FrameSizeSetting* dialog = Open(kind);
      // The Current_ line is handed in here so that OK's result can show it is not carried over:
      // only the two typed lines come back.
      dialog->SetValues(Lines({wxString(kind.widthKey) + "640", "Current_FrameSizeWidth=900"}));
      // The fields are "640a" and empty. OK returns the text as typed, without checking it, and an
      // empty field gives its key with nothing after it.
      dialog->m_widthField->ChangeValue("640a");
      dialog->m_heightField->ChangeValue("");
      PressOrClose(dialog, c.button);
      // All three endings hide the dialog; only OK sets m_chosen and fills m_resultLines.
      EXPECT_FALSE(dialog->IsShown());
      EXPECT_EQ(dialog->m_chosen, c.chosen);
      if (c.chosen) {
        EXPECT_EQ(dialog->m_resultLines, Lines({wxString(kind.widthKey) + "640a", kind.heightKey}));
      } else {
        EXPECT_TRUE(dialog->m_resultLines.empty());
      }
    }
  }
}
