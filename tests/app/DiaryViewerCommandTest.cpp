// The main frame's diary viewers: "Diary" opens a new viewer each time, the start setting opens one
// after the memo window, and the viewer's searches and export reach the real dialogs through the
// openers that the application registers.

#include "AppDialogs.h"
#include "MainFrameDiary.h"
#include "exchange/KestrumExport.h"
#include "exchange/Openers.h"
#include "grid/P_Saijiki.h"
#include "search/HtmlViewDetailedSearch.h"
#include "search/HtmlViewSimpleSearch.h"
#include "search/Openers.h"
#include "ui/Openers.h"
#include "viewers/P_ViewDiary.h"

#include <wx/statusbr.h>

#include <vector>

namespace {

template <class Dialog>
class AnswerDialog : public wxExpectModalBase<Dialog, AnswerDialog<Dialog>> {
 public:
  explicit AnswerDialog(std::function<int(Dialog*)> act) : m_act(std::move(act)) {}

 protected:
  int OnInvoked(Dialog* dialog) const override { return m_act(dialog); }

 private:
  std::function<int(Dialog*)> m_act;
};

class DiaryViewerCommandTest : public MainFrameDiaryTest {
 protected:
  void TearDown() override {
    ui::SimpleSearch.Set(nullptr);
    ui::AdvancedSearch.Set(nullptr);
    ui::ExportRecords.Set(nullptr);
    MainFrameDiaryTest::TearDown();
  }
  std::vector<P_ViewDiary*> Viewers() const {
    std::vector<P_ViewDiary*> viewers;
    for (wxWindow* child : m_frame->GetChildren())
      if (auto* viewer = dynamic_cast<P_ViewDiary*>(child)) viewers.push_back(viewer);
    return viewers;
  }
};

}  // namespace

TEST_F(DiaryViewerCommandTest, DiaryOpensANewViewerEachTime) {
  m_frame = new PA_TavimorMain(nullptr);
  EXPECT_TRUE(Viewers().empty());
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DIARY);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_DIARY);
  const auto viewers = Viewers();
  ASSERT_EQ(viewers.size(), 2u);
  EXPECT_NE(viewers[0], viewers[1]);
  EXPECT_TRUE(viewers[0]->IsShown());
  EXPECT_TRUE(viewers[1]->IsShown());
}

TEST_F(DiaryViewerCommandTest, TheStartSettingOpensTheViewerAfterTheMemoWindowAndBeforeTheAlmanac) {
  wxArrayString changes;
  for (const char* line : {"GEN_START_MEMO=ON", "GEN_START_DIARY=ON", "GEN_START_SAIJIKI=ON"}) changes.Add(line);
  ASSERT_TRUE(Index().SaveSettings(changes));
  m_frame = new PA_TavimorMain(nullptr);
  std::vector<wxString> order;
  for (wxWindow* child : m_frame->GetChildren()) {
    if (dynamic_cast<P_ViewDiary*>(child)) order.push_back("diary");
    if (child == m_frame->m_memo.Alive()) order.push_back("memo");
    if (dynamic_cast<P_Saijiki*>(child)) order.push_back("almanac");
  }
  EXPECT_EQ(order, (std::vector<wxString>{"memo", "diary", "almanac"}));
  EXPECT_FALSE(m_frame->IsShown());
}

TEST_F(DiaryViewerCommandTest, TheViewersSearchesAndExportOpenTheRealDialogs) {
  wxArrayString keyLines;
  keyLines.Add("Tavimor_Time=2019/03/01 (Fri) 10:00:00");
  keyLines.Add("Tavimor_Diary=text");
  ASSERT_FALSE(Index().AppendRecord(keyLines).empty());
  RegisterSearchOpeners();
  RegisterExchangeOpeners();
  m_frame = new PA_TavimorMain(nullptr);
  auto* viewer = new P_ViewDiary(m_frame);

  wxTEST_DIALOG(ChooseMenuItem(viewer, P_ViewDiary::ID_MENUITEM_SIMPLE_SEARCH),
                AnswerDialog<HtmlViewSimpleSearch>([](HtmlViewSimpleSearch* dialog) {
                  Press(dialog, "ID_BUTTON_SEARCH2");
                  return wxID_OK;
                }));
  EXPECT_EQ(viewer->m_statusBar->GetStatusText(0), "Number of searches: 1");
  wxTEST_DIALOG(ChooseMenuItem(viewer, P_ViewDiary::ID_MENUITEM_ADVANCED_SEARCH),
                AnswerDialog<HtmlViewDetailedSearch>([](HtmlViewDetailedSearch*) { return wxID_CANCEL; }));
  wxTEST_DIALOG(ChooseMenuItem(viewer, P_ViewDiary::ID_MENUITEM_EXPORT),
                AnswerDialog<KestrumExport>([](KestrumExport* dialog) {
                  EXPECT_EQ(dialog->m_allRecords.size(), 1u);
                  return wxID_CANCEL;
                }));
  EXPECT_EQ(viewer->m_statusBar->GetStatusText(0), "Number of searches: 1");
}
