/*
 * Keeps the Toki viewer's two pane starts inside the current set as they move, and turns a start
 * and the step into the records a pane shows. Indexes each calendar day by its first record. Lets
 * a long job keep a record list that the viewer is about to refill.
 */
#include "viewers/TokiPages.h"

#include "engine/Index.h"
#include "engine/RecordFormat.h"

#include <algorithm>

void TokiPanes::Back1(int distance) { start1 = std::max(start1 - distance, 0); }

// n 10, step 4, start 8, distance 4: 12 passes the last record, so the start falls back to 6 and
// the pane shows the last four records.
void TokiPanes::Forward1(int distance, int n) {
  start1 += distance;
  if (start1 > n - 1) start1 = std::max(n - step, 0);
}

// Step 4, start 5, distance 4: the result 1 is raised to 4.
void TokiPanes::Back2(int distance) {
  start2 -= distance;
  if (start2 < step) start2 = step;
}

// n 10, start 8, distance 4: 12 becomes 10, where PaneRange gives a count of 0.
void TokiPanes::Forward2(int distance, int n) {
  start2 += distance;
  if (start2 > n - 1) start2 = n;
}

// Each pane is clamped on its own, so pane 2 need not stay exactly a step after pane 1.
void TokiPanes::Move(TokiMove move, bool twoScreens, int n, int allRecords) {
  const int page = twoScreens ? 2 * step : step;
  switch (move) {
    case TokiMove::FirstPage:
      Back1(allRecords);
      Back2(allRecords);
      break;
    case TokiMove::PreviousRecord:
      Back1(1);
      Back2(1);
      break;
    case TokiMove::NextRecord:
      Forward1(1, n);
      Forward2(1, n);
      break;
    case TokiMove::LatestPage:
      Forward1(allRecords, n);
      Forward2(allRecords, n);
      break;
    case TokiMove::PreviousPage:
      Back1(page);
      Back2(page);
      break;
    case TokiMove::NextPage:
      Forward1(page, n);
      Forward2(page, n);
      break;
  }
}

// first never passes n, so n - first never wraps: n 10, start 6, step 8 give first 6, count 4.
PageRange PaneRange(int start, int step, size_t n) {
  // Read as unsigned numbers: a negative start lies beyond the end, a negative step has no limit.
  const size_t first = std::min(static_cast<size_t>(static_cast<unsigned>(start)), n);
  const size_t limit = static_cast<size_t>(static_cast<unsigned>(step));
  return {first, std::min(n - first, limit)};
}

TokiDateIndex::TokiDateIndex() : m_days(static_cast<size_t>(kYears) * 13 * 32, -1) {}

bool TokiDateIndex::InTable(int year, int month, int day) {
  return year >= kFirstYear && year < kFirstYear + kYears && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Valid only after InTable. 1900/1/1 gives (0*13+1)*32+1 = 33, and 2099/12/31 gives 83199, the
// table's last slot.
size_t TokiDateIndex::Slot(int year, int month, int day) {
  return (static_cast<size_t>(year - kFirstYear) * 13 + static_cast<size_t>(month)) * 32 + static_cast<size_t>(day);
}

void TokiDateIndex::Build(Index& index, const wxArrayString& records) {
  // Returns before clearing, so an empty list keeps any index built earlier.
  if (records.empty()) return;
  std::fill(m_days.begin(), m_days.end(), -1);
  wxArrayString met;  // each run of one date once
  for (size_t i = 0; i < records.size(); ++i) {
    // Wide texts: a narrow one is converted through the C library at each call.
    const wxString date = record::DateOfTime(index.GetRecordField(records[i], L"time"));
    // met is never empty here, since record 0 is always added. A date whose records are not
    // adjacent is added once per run.
    if (i != 0 && date == met.back()) continue;
    met.Add(date);
    record::YearMonthDay numbers;
    if (!record::DayOfTime(date, numbers) || !InTable(numbers.year, numbers.month, numbers.day)) continue;
    int& first = m_days[Slot(numbers.year, numbers.month, numbers.day)];
    if (first < 0) first = static_cast<int>(i);
  }
  m_dates = record::DistinctDatesInTimeOrder(met);
}

void TokiDateIndex::swap(TokiDateIndex& other) {
  m_dates.swap(other.m_dates);
  m_days.swap(other.m_days);
}

void ReadToki(Index& index, const wxArrayString& monthFiles, TokiRead& read) {
  index.LoadAllRecords(monthFiles, read.records);
  read.dates.Build(index, read.records);
}

int TokiDateIndex::FirstRecordOf(int year, int month, int day) const {
  return InTable(year, month, day) ? m_days[Slot(year, month, day)] : -1;
}

std::shared_ptr<const SharedRecords::Share> SharedRecords::ShareOf(const wxArrayString& list) {
  m_shares.erase(std::remove_if(m_shares.begin(), m_shares.end(), [](const auto& share) { return share.expired(); }),
                 m_shares.end());
  auto share = std::make_shared<Share>();
  share->m_list = &list;
  m_shares.push_back(share);
  return share;
}

// The first live share of list that is not yet kept swaps the records out into one array, which
// every such share then reads, and list is left empty. Without such a share, list is untouched.
void SharedRecords::HandOver(wxArrayString& list) {
  std::shared_ptr<wxArrayString> kept;
  for (const auto& weak : m_shares) {
    const std::shared_ptr<Share> share = weak.lock();
    if (!share || share->m_kept || share->m_list != &list) continue;
    if (!kept) {
      kept = std::make_shared<wxArrayString>();
      kept->swap(list);  // wxArrayString has no move
    }
    share->m_kept = kept;
  }
}
