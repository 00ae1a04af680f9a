// The picture work of a memo save (measuring, fitting and encoding the record's picture files) runs
// away from the window's thread: while a stand-in decoder holds the staged picture the window
// answers under a progress dialog, and nothing of the record is written; let go, the record lands
// with its picture. A save whose picture work fails keeps the typed text and says why. Until the
// first file goes in, Cancel stops the save and leaves the diary as it stood.

#include "MemoTestSupport.h"

#include "support/CommonDialogs.h"
#include "support/Gate.h"
#include "support/LargePictures.h"
#include "support/ProgressDialogs.h"
#include "support/StandInDecoder.h"
#include "support/TreeSnapshot.h"

#include <wx/dir.h>
#include <wx/thread.h>

#include <atomic>

namespace {

class MemoSaveInBackgroundTest : public MemoWindowTest {
 protected:
  // A memo window with "harbour" typed and a 6000 x 4000 photo staged (by the built decoder); from
  // then on the stand-in decoder whose first run does `firstRun` and later runs `laterRuns` (by
  // default the built decoder) decodes.
  P_TavimorMemo* OpenWithPictureStaged(const std::string& firstRun, const std::string& laterRuns = std::string()) {
    P_TavimorMemo* memo = OpenWithPictureStaged();
    m_decoder = laterRuns.empty() ? StandInDecoderFolder(m_decoderFolder, firstRun)
                                  : StandInDecoderFolder(m_decoderFolder, firstRun, laterRuns);
    EXPECT_FALSE(m_decoder.empty());
    pictures::StartDecoder(wxString::FromUTF8(m_decoder));
    return memo;
  }

  // The same with the built decoder from then on too.
  P_TavimorMemo* OpenWithPictureStaged() {
    P_TavimorMemo* memo = Open();
    m_photo = m_pictures.Path() + "/harbour.jpg";
    EXPECT_TRUE(WriteLargeJpeg(m_photo, 6000, 4000));
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile(wxString::FromUTF8(m_photo)));
    EXPECT_TRUE(WaitUntil([&] { return m_program.Exists(memo->m_stagedImageBase + "_org.jpg"); }, 30000));
    Type(memo, "ID_TEXTCTRL_DIARY", "harbour");
    return memo;
  }

  // The record the window saved last: its diary text and the sizes of its two pictures.
  void ExpectSavedWithItsPicture(P_TavimorMemo* memo, const wxString& diary) const {
    ASSERT_FALSE(memo->m_savedLine.empty());
    EXPECT_EQ(MonthNow(), std::string(memo->m_savedLine.utf8_str())) << "the record, once";
    EXPECT_EQ(Index().GetRecordFieldText(memo->m_savedLine, "diary"), diary);
    const wxString folder = Pictures(Index().GetRecordField(memo->m_savedLine, "time").Left(4));
    EXPECT_EQ(PictureSize(folder + Index().GetRecordField(memo->m_savedLine, "imageorg")), wxSize(6000, 4000));
    EXPECT_EQ(PictureSize(folder + Index().GetRecordField(memo->m_savedLine, "image")), wxSize(200, 133))
        << "fitted to the record's picture size";
  }

  std::string MonthNow() const { return Month(wxDateTime::Now().Format("%Y%m.txt")); }
  bool PictureFolderEmpty() const {
    wxArrayString files;
    const wxString folder = Pictures(wxDateTime::Now().Format("%Y"));
    return !wxDirExists(folder) || wxDir::GetAllFiles(folder, &files) == 0;
  }

  void TearDown() override {
    LoadSave::SetFileCallHook({});
    // Whatever the test left held goes on, so that no later test finds it; the decoder's rest
    // after the deaths is over.
    if (!m_decoder.empty()) {
      LetDecoderGo(m_decoder);
      WaitUntil([this] { return !DecoderHolds(m_decoder); }, 30000);
    }
    pictures::LetRestTimePass(pictures::kDecoderRestMilliseconds);
    MemoWindowTest::TearDown();
  }

  BuiltDecoderAfterwards m_restore;
  ScratchFolder m_pictures{"tavimor-memo-save"};
  ScratchFolder m_decoderFolder{"tavimor-decoder"};
  std::string m_photo;
  std::string m_decoder;
};

}  // namespace

TEST_F(MemoSaveInBackgroundTest, TheWindowAnswersWhileTheSavesPictureIsHeldAndTheRecordLandsOnceLetGo) {
  P_TavimorMemo* memo = OpenWithPictureStaged(HoldsUntilLetGo());
  bool underProgress = false;
  bool nothingWrittenYet = false;
  bool answered = false;
  const LetGoOnceHeld watch(m_decoder, [&] {
    underProgress = ShownProgressDialog() != nullptr;
    nothingWrittenYet = MonthNow().empty() && PictureFolderEmpty();
    // A call queued now runs while the picture is still held.
    memo->CallAfter([&] { answered = DecoderHolds(m_decoder); });
    WaitUntil([&] { return answered; });
  });
  EXPECT_NO_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_SAVE));
  ASSERT_TRUE(watch.Held()) << "the save's picture work went to the decoder while the window answered";
  EXPECT_TRUE(underProgress);
  EXPECT_TRUE(nothingWrittenYet) << "no record and no picture file before its picture work is done";
  EXPECT_TRUE(answered) << "the window's events run while the picture is held";

  ExpectSavedWithItsPicture(memo, "harbour");
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "") << "the window begins the next record";
}

TEST_F(MemoSaveInBackgroundTest, ASaveWhosePictureWorkFailsKeepsTheTextAndSaysWhy) {
  P_TavimorMemo* memo = OpenWithPictureStaged(HoldsUntilLetGo(kDiesAtOnce), kDiesAtOnce);
  const LetGoOnceHeld watch(m_decoder, nullptr);
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_SAVE), ExpectMessage(&shown));
  ASSERT_TRUE(watch.Held());
  EXPECT_NE(ShownText(shown).Find("could not be read or made smaller"), wxNOT_FOUND) << ShownText(shown);
  EXPECT_NE(ShownText(shown).Find(wxString::FromUTF8(m_photo)), wxNOT_FOUND) << "the picture is named";
  EXPECT_EQ(Status(memo), "Can not save!");
  EXPECT_TRUE(memo->m_savedLine.empty());
  EXPECT_EQ(MonthNow(), "") << "no record";
  EXPECT_TRUE(PictureFolderEmpty()) << "no picture file";
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "harbour");
  EXPECT_TRUE(m_program.Exists(memo->m_stagedImageBase + "_org.jpg")) << "the picture stays staged";
}

// A Cancel while the save's picture is held by the decoder stops the save within that step: the
// decoder at work on it is not waited for, the diary stands byte for byte as it stood (no picture
// file, no temporary, the id counter and the settings as they were), the window says so and keeps
// the record as it was typed, with its picture; the next Save stores both.
TEST_F(MemoSaveInBackgroundTest, ACancelWhileThePictureIsHeldLeavesTheDiaryAsItStoodAndTheRecordInTheWindow) {
  P_TavimorMemo* memo = OpenWithPictureStaged(HoldsUntilLetGo());
  // Every Save marks the data changed first, also one refused or cancelled.
  ASSERT_TRUE(Index().SetDataChanged());
  const Snapshot before = TreeSnapshot(m_program.Abs("kestrum"));
  const WatchProgress cancel([this](wxGenericProgressDialog& shown) { return DecoderHolds(m_decoder) && OffersCancel(shown); },
                             [](wxGenericProgressDialog&) { CancelProgress(); }, [this] { LetDecoderGo(m_decoder); },
                             60000);
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_SAVE), ExpectMessage(&shown));
  ASSERT_TRUE(cancel.Acted());
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(m_decoder + "/go"))) << "the save ended without its decoder";
  EXPECT_EQ(DecoderRuns(m_decoder), 1) << "the decoder at work on it was ended, not waited out and asked again";
  ForgetEndedHold(m_decoder);
  EXPECT_EQ(ShownText(shown),
            "The save was cancelled; the diary stands as it was.\nThe record stays in this window as it was.|Memo");
  EXPECT_EQ(Status(memo), "The save was cancelled; the diary stands as it was.");
  EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Abs("kestrum"))), "");
  EXPECT_TRUE(memo->m_savedLine.empty());
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "harbour");
  EXPECT_TRUE(m_program.Exists(memo->m_stagedImageBase + "_org.jpg")) << "the picture stays chosen";

  // The decoder's next run is the built one.
  EXPECT_NO_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_SAVE));
  ExpectSavedWithItsPicture(memo, "harbour");
}

// From the save's first file call in the diary on, Cancel is taken away (greyed), and a click that
// races it counts for nothing: the record lands whole with its picture, and nothing says otherwise.
TEST_F(MemoSaveInBackgroundTest, CancelIsTakenAwayOnceTheRecordsFilesGoIn) {
  P_TavimorMemo* memo = OpenWithPictureStaged();
  Gate letGo;
  std::atomic<bool> atFirstFile{false};
  LoadSave::SetFileCallHook([&] {
    if (wxIsMainThread()) return;
    atFirstFile = true;
    letGo.Wait();
  });
  bool nothingWrittenYet = false;
  const WatchProgress raced([&](wxGenericProgressDialog& shown) { return atFirstFile && !OffersCancel(shown); },
                            [&](wxGenericProgressDialog&) {
                              nothingWrittenYet = MonthNow().empty() && PictureFolderEmpty();
                              CancelProgress();
                              letGo.Open();
                            },
                            [&] { letGo.Open(); }, 60000);
  EXPECT_NO_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_SAVE));
  LoadSave::SetFileCallHook({});
  ASSERT_TRUE(raced.Acted()) << "Cancel greyed while the first file goes in";
  EXPECT_TRUE(nothingWrittenYet);
  ExpectSavedWithItsPicture(memo, "harbour");
  EXPECT_TRUE(Status(memo).EndsWith("Save completed")) << Status(memo);
}
