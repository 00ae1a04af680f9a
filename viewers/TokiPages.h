#pragma once
// The Toki viewer's paging: pages of a fixed number of records (the step) over the current set,
// pane 1 and pane 2 each starting at an index of it, the moves over them, and the date index by
// which a date jumps to the first record of that date. Plain code: the viewer, its tests and the
// benchmark call it.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class Index;

enum class TokiMove { FirstPage, PreviousRecord, NextRecord, LatestPage, PreviousPage, NextPage };

// The two pane starts and the step. A pane shows the records of the current set from its start,
// at most step of them.
struct TokiPanes {
  int step = 0;
  int start1 = 0;
  int start2 = 0;

  // Pane 1 never starts before the first record; moved past the last it falls back to the last
  // full page. Pane 2 never starts before the step; moved past the last record it starts at the
  // end and shows nothing. n is the size of the current set.
  void Back1(int distance);
  void Forward1(int distance, int n);
  void Back2(int distance);
  void Forward2(int distance, int n);
  // A move of both panes, pane 1 first. The first and the latest page move by allRecords, the size
  // of the whole diary; a page is the step, or twice the step in two-screen mode.
  void Move(TokiMove move, bool twoScreens, int n, int allRecords);
};

// The positions [first, first + count) of the current set of n records that a pane starting at
// `start` shows: a start beyond the end shows nothing, a step of 0 no record and a negative step
// every record to the end.
struct PageRange {
  size_t first = 0;
  size_t count = 0;
};
PageRange PaneRange(int start, int step, size_t n);

// The dates of the indexed set and, for each day of the years 1900 to 2099, the index of the first
// record of that day.
class TokiDateIndex {
 public:
  static constexpr int kFirstYear = 1900;
  static constexpr int kYears = 200;

  TokiDateIndex();
  // The dates each once, oldest first in the order of record times (record::DistinctDatesInTimeOrder,
  // also where the records stand out of that order), each day (record::DayOfTime) indexed with its
  // first record; an empty list changes nothing. A date outside the table is listed and not indexed.
  void Build(Index& index, const wxArrayString& records);
  // The index of the first record of the date, or -1.
  int FirstRecordOf(int year, int month, int day) const;

  const wxArrayString& Dates() const { return m_dates; }
  void swap(TokiDateIndex& other);

 private:
  static bool InTable(int year, int month, int day);
  static size_t Slot(int year, int month, int day);

  wxArrayString m_dates;
  std::vector<int> m_days;  // 200 years x 13 months x 32 days; month 0 and day 0 unused
};

// What a Toki viewer's load reads: every record of the month files, in their order, and their date
// index (left empty when there is no record). Read with a facade of its own, beside the windows,
// while the viewer opens.
struct TokiRead {
  wxArrayString records;
  TokiDateIndex dates;
};
void ReadToki(Index& index, const wxArrayString& monthFiles, TokiRead& read);

// The records a long job reads (a print of the whole set, whose preview stays open) as they stood
// when it began, without a copy of them: the job shares the viewer's list until the viewer is
// about to change that list; the list then hands its records over to the jobs still reading it and
// is filled anew.
class SharedRecords {
 public:
  // What a job reads: the viewer's list, or the records it held when it changed.
  class Share {
   public:
    const wxArrayString& Records() const { return m_kept ? *m_kept : *m_list; }

   private:
    friend class SharedRecords;
    const wxArrayString* m_list = nullptr;
    std::shared_ptr<const wxArrayString> m_kept;
  };

  // The records `list` holds now, for as long as the share lives.
  std::shared_ptr<const Share> ShareOf(const wxArrayString& list);
  // Before `list` changes: every share of it keeps the records it holds, and `list` is left empty.
  void HandOver(wxArrayString& list);

 private:
  std::vector<std::weak_ptr<Share>> m_shares;
};
