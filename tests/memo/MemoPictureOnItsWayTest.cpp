// A picture picked in the memo window is decoded away from the window's thread: while a stand-in
// decoder holds it the window answers and its photo field shows the sign; let go, the picture lands
// in the field and is staged. Save, close and the question between them while it is on its way. A
// pick goes before the pictures a page has queued.

#include "MemoTestSupport.h"

#include "engine/ShownPictures.h"
#include "memo/MemoPictureField.h"
#include "render/HtmlWindow.h"
#include "support/CommonDialogs.h"
#include "support/LargePictures.h"
#include "support/ProgressDialogs.h"
#include "support/StandInDecoder.h"

#include <cstring>

namespace {

bool SamePixels(const wxImage& one, const wxImage& other) {
  return one.IsOk() && other.IsOk() && one.GetSize() == other.GetSize() &&
         std::memcmp(one.GetData(), other.GetData(), 3 * static_cast<size_t>(one.GetWidth()) * one.GetHeight()) == 0;
}

bool ShowsTheSign(P_TavimorMemo* memo) { return SamePixels(ShownPicture(memo), PictureOnItsWaySign(kPhotoSide)); }

const char kWithoutIt[] = "The picture is still being read.\nSave the record without it?|Picture";

class MemoPictureOnItsWayTest : public MemoWindowTest {
 protected:
  // A 6000 x 4000 photo, and from now on a decoder whose first run holds it until LetDecoderGo.
  wxString PhotoToHold() {
    const std::string photo = m_pictures.Path() + "/held.jpg";
    EXPECT_TRUE(WriteLargeJpeg(photo, 6000, 4000));
    m_decoder = StandInDecoderFolder(m_decoderFolder, HoldsUntilLetGo());
    EXPECT_FALSE(m_decoder.empty());
    pictures::StartDecoder(wxString::FromUTF8(m_decoder));
    return wxString::FromUTF8(photo);
  }
  // A memo window whose pick of that photo the decoder holds.
  P_TavimorMemo* OpenWithPictureHeld() {
    P_TavimorMemo* memo = Open();
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile(PhotoToHold()));
    EXPECT_TRUE(ShowsTheSign(memo));
    return memo;
  }
  void TearDown() override {
    // Whatever the test left held goes on, so that no later test finds it.
    if (!m_decoder.empty()) {
      LetDecoderGo(m_decoder);
      WaitUntil([this] { return !DecoderHolds(m_decoder); }, 30000);
    }
    MemoWindowTest::TearDown();
  }

  BuiltDecoderAfterwards m_restore;
  ScratchFolder m_pictures{"tavimor-memo-held"};
  ScratchFolder m_decoderFolder{"tavimor-decoder"};
  std::string m_decoder;
};

}  // namespace

TEST_F(MemoPictureOnItsWayTest, TheWindowAnswersWhileThePictureIsHeldAndTakesItWhenLetGo) {
  P_TavimorMemo* memo = OpenWithPictureHeld();
  memo->Raise();
  ASSERT_TRUE(WaitUntil([this] { return DecoderHolds(m_decoder); }, 30000));

  bool handled = false;
  memo->CallAfter([&handled] { handled = true; });
  EXPECT_TRUE(WaitUntil([&handled] { return handled; }));
  EXPECT_TRUE(TypeIntoField(Field(memo, "ID_TEXTCTRL_DIARY"), "harbour")) << "typing goes in while the picture is held";
  EXPECT_TRUE(ShowsTheSign(memo));
  EXPECT_FALSE(m_program.Exists(memo->m_stagedImageBase + "_org.jpg")) << "staged only once it arrived";

  ASSERT_TRUE(LetDecoderGo(m_decoder));
  ASSERT_TRUE(WaitUntil([memo] { return OpaqueSize(ShownPicture(memo)) == wxSize(180, 120); }, 30000));
  EXPECT_TRUE(m_program.Exists(memo->m_stagedImageBase + "_org.jpg"));
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "harbour");
}

// Save waits for the picture under a progress dialog that answers, and stores it with the record.
TEST_F(MemoPictureOnItsWayTest, ASaveWaitsForThePictureUnderAProgressDialog) {
  P_TavimorMemo* memo = OpenWithPictureHeld();
  Type(memo, "ID_TEXTCTRL_DIARY", "harbour");
  bool waitedUnderProgress = false;
  memo->CallAfter([&] {
    waitedUnderProgress = ShownProgressDialog() != nullptr;
    LetDecoderGo(m_decoder);
  });
  EXPECT_NO_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_SAVE));
  EXPECT_TRUE(waitedUnderProgress);
  ASSERT_FALSE(memo->m_savedLine.empty());
  EXPECT_EQ(Index().GetRecordFieldText(memo->m_savedLine, "diary"), "harbour");
  const wxString time = Index().GetRecordField(memo->m_savedLine, "time");
  const wxString original = Index().GetRecordField(memo->m_savedLine, "imageorg");
  ASSERT_FALSE(original.empty()) << "saved with the picture";
  EXPECT_EQ(PictureSize(Pictures(time.Left(4)) + original), wxSize(6000, 4000));
}

// The wait cancelled: the user is asked. No keeps the window as it was, the picture still on its
// way; Yes saves the record without it.
TEST_F(MemoPictureOnItsWayTest, ACancelledWaitSavesWithoutThePictureOnlyAfterTheQuestion) {
  P_TavimorMemo* memo = OpenWithPictureHeld();
  Type(memo, "ID_TEXTCTRL_DIARY", "harbour");
  std::vector<ShownBox> shown;
  bool cancelled = false;
  memo->CallAfter([&cancelled] { cancelled = CancelProgress(); });
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_SAVE), ExpectMessage(&shown, wxID_NO));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(ShownText(shown), kWithoutIt);
  EXPECT_TRUE(memo->m_savedLine.empty());
  EXPECT_TRUE(ShowsTheSign(memo)) << "still on its way";
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "harbour");

  shown.clear();
  memo->CallAfter([&cancelled] { cancelled = CancelProgress(); });
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_SAVE), ExpectMessage(&shown, wxID_YES));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(ShownText(shown), kWithoutIt);
  ASSERT_FALSE(memo->m_savedLine.empty());
  EXPECT_EQ(Index().GetRecordFieldText(memo->m_savedLine, "diary"), "harbour");
  EXPECT_EQ(Index().GetRecordField(memo->m_savedLine, "imageorg"), "");

  // Given up, the picture that arrives later is not taken into the next record.
  ASSERT_TRUE(LetDecoderGo(m_decoder));
  ASSERT_TRUE(WaitUntil([this] { return !DecoderHolds(m_decoder); }, 30000));
  PumpEvents();
  EXPECT_FALSE(m_program.Exists(memo->m_stagedImageBase + "_org.jpg"));
  EXPECT_FALSE(ShownPicture(memo).IsOk());
}

// A close while the picture is on its way asks as for any unsaved change: Cancel keeps the window,
// No closes it without a save; the picture arriving after it is gone finds nothing.
TEST_F(MemoPictureOnItsWayTest, ACloseWhileThePictureIsOnItsWayAsksFirst) {
  P_TavimorMemo* memo = OpenWithPictureHeld();
  const wxString staged = memo->m_stagedImageBase + "_org.jpg";
  wxWeakRef<wxWindow> alive(memo);
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_END), ExpectMessage(&shown, wxID_CANCEL));
  EXPECT_EQ(ShownText(shown), "The record has changes that have not been saved.\nDo you want to save them?|Memo");
  PumpEvents();
  ASSERT_TRUE(alive);
  EXPECT_TRUE(ShowsTheSign(memo));

  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_END), ExpectMessage(&shown, wxID_NO));
  ASSERT_TRUE(WaitUntil([&alive] { return !alive; }));
  ASSERT_TRUE(LetDecoderGo(m_decoder));
  ASSERT_TRUE(WaitUntil([this] { return !DecoderHolds(m_decoder); }, 30000));
  PumpEvents();
  EXPECT_FALSE(m_program.Exists(staged));
  EXPECT_EQ(Month(wxDateTime::Now().Format("%Y%m.txt")), "") << "nothing saved";
}

// A picture picked while a page's pictures wait behind one the decoder holds goes next, before every
// picture the page queued: it waits for no more than the picture under way.
TEST_F(MemoPictureOnItsWayTest, APickGoesBeforeThePicturesAPageQueued) {
  P_TavimorMemo* memo = Open();
  const wxString photo = PhotoToHold();
  wxFrame* frame = Frame("a day");
  auto* view = new HtmlWindow(frame);
  wxString page = "<img src=\"" + photo + "\" width=120 height=80>";
  for (int i = 0; i < 6; ++i) {
    const wxString queued = m_program.Abs(wxString::Format("page%d.png", i));
    ASSERT_TRUE(MakePicture(queued, 40 + i, 30));
    page += "<img src=\"" + queued + "\">";
  }
  ASSERT_TRUE(view->SetPage(page));
  ASSERT_TRUE(WaitUntil([this] { return DecoderHolds(m_decoder) && pictures::QueuedPictures().size() == 6; }, 30000));

  const wxString picked = m_program.Abs("picked.png");
  ASSERT_TRUE(MakePicture(picked, 90, 60));
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile(picked));
  const std::vector<wxString> queued = pictures::QueuedPictures();
  ASSERT_EQ(queued.size(), 7u);
  EXPECT_EQ(queued.front(), picked) << "the pick goes next";

  ASSERT_TRUE(LetDecoderGo(m_decoder));
  ASSERT_TRUE(WaitUntil([&] { return m_program.Exists(memo->m_stagedImageBase + "_org.png"); }, 30000));
  EXPECT_EQ(OpaqueSize(ShownPicture(memo)), wxSize(180, 120));
}
