#include "edit/EditSave.h"

#include "engine/MonthBytes.h"
#include "engine/RecordFormat.h"
#include "engine/RecordIds.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace edit {

PeriodRead ReadPeriod(Index& index, const wxArrayString& names) {
  PeriodRead read;
  for (const wxString& name : names) {
    // Taken before the read: a change made while it is read shows as a change at the save.
    read.identities[name] = LoadSave::IdentityOf(index.GetMonthFilePath(name));
    wxArrayString lines;
    if (!index.TryReadMonthFile(name, lines)) {
      read.unreadable.Add(name);
      continue;
    }
    bool allRecords = true;
    for (wxString& line : lines) {
      allRecords = allRecords && !ShownId(index, line).empty();
      read.records.Add(std::move(line));
    }
    if (!allRecords) read.withoutRecords.Add(name);
  }
  return read;
}

std::vector<MonthContent> ContentsOf(const SavePlan& plan, const wxArrayString& records) {
  std::vector<MonthContent> months;
  months.reserve(plan.writes.size());
  for (const MonthWrite& write : plan.writes) months.push_back({write.name, LinesOf(write, records), write.registered});
  return months;
}

MovedRecordsAdded AddMovedRecords(Index& index, const wxArrayString& moved, std::vector<MonthContent>& months,
                                  MonthIdentities& read) {
  MovedRecordsAdded added;
  if (moved.empty()) return added;
  const wxArrayString registered = index.GetMonthFileNames(index.LoadSettings());
  for (const wxString& record : moved) {
    const wxString name = MonthFileOfTime(index, index.GetRecordField(record, "time"));
    // Left out, the record would be in no month file at all: the save is refused.
    if (name.empty()) {
      added.withoutMonth = record;
      return added;
    }
    if (added.unreadable.Index(name) != wxNOT_FOUND) continue;
    auto month = std::find_if(months.begin(), months.end(), [&](const MonthContent& m) { return m.name == name; });
    if (month == months.end()) {
      const PeriodRead now = ReadPeriod(index, wxArrayString(1, &name));
      if (!now.unreadable.empty()) {
        added.unreadable.Add(name);
        continue;
      }
      read[name] = now.identities.at(name);
      // Its records in time order, as every month is written (one an earlier build left out of it too).
      wxArrayString ordered;
      ordered.reserve(now.records.size());
      for (size_t position : index.RecordTimeOrder(now.records)) ordered.Add(now.records[position]);
      months.push_back({name, ordered, registered.Index(name) != wxNOT_FOUND});
      month = months.end() - 1;
    }
    // In its place in the month's time order: before the first record of a later time.
    const wxString time = index.GetRecordField(record, "time");
    size_t at = 0;
    while (at < month->lines.size() && !record::TimeBefore(time, index.GetRecordField(month->lines[at], "time"))) ++at;
    month->lines.Insert(record, at);
  }
  return added;
}

namespace {

// A row not edited since its line was read is written as that line stands: the month's other records
// keep their bytes (bytes that are no UTF-8, an older layout, a weather code no label names), which the
// record rebuilt from its row would write anew. A new line that is a stored line to the letter needs
// nothing; each other one that a stored line shows as (RecordOfRow of its ShownRow) becomes that line,
// each stored line taken once. Rows are rebuilt only for the stored lines left over, so a save of a
// few edits rebuilds none.
// Hashes a text's characters as they stand (wxStringHash goes a character at a time).
struct TextHash {
  size_t operator()(const wxString& text) const {
    return std::hash<std::wstring_view>()(std::wstring_view(text.wc_str(), text.length()));
  }
};

void KeepLinesNotEdited(Index& index, const RowReader& reader, const wxArrayString& records, wxArrayString& lines) {
  const auto withoutEnd = [](const wxString& line) {
    return !line.empty() && line.Last() == L'\n' ? line.Left(line.length() - 1) : line;
  };
  std::unordered_map<wxString, size_t, TextHash> unmatchedStored;
  for (const wxString& record : records) ++unmatchedStored[withoutEnd(record)];
  std::vector<size_t> rebuilt;
  for (size_t k = 0; k < lines.size(); ++k) {
    const auto same = unmatchedStored.find(withoutEnd(lines[k]));
    if (same != unmatchedStored.end() && same->second > 0) --same->second;
    else rebuilt.push_back(k);
  }
  if (rebuilt.empty()) return;
  std::unordered_map<wxString, std::vector<size_t>, TextHash> storedOfShown;
  for (size_t k = records.size(); k-- > 0;) {
    auto left = unmatchedStored.find(withoutEnd(records[k]));
    if (left->second == 0) continue;
    --left->second;
    storedOfShown[withoutEnd(reader.RecordOfRow(ShownRow(index, records[k])))].push_back(k);  // the first taken first
  }
  for (size_t k : rebuilt) {
    const auto found = storedOfShown.find(withoutEnd(lines[k]));
    if (found == storedOfShown.end() || found->second.empty()) continue;
    lines[k] = records[found->second.back()];
    found->second.pop_back();
  }
}

}  // namespace

MonthsAgainstFiles LeaveUnchangedMonths(Index& index, std::vector<MonthContent>& months) {
  MonthsAgainstFiles found;
  const RowReader reader(index);
  std::vector<MonthContent> changed;
  // Sized once: a month is copied, not moved, when the vector grows.
  changed.reserve(months.size());
  for (MonthContent& month : months) {
    month_bytes::Lines file;
    if (!index.ReadMonthLines(month.name, file)) {
      found.unreadable.Add(month.name);
      changed.push_back(std::move(month));
      continue;
    }
    const wxArrayString lines = month_bytes::TextsOf(file);
    // The lines the grid would write back for this file unchanged: its records in time order (as
    // every month is written), each through its row. A file that holds them, in whatever order an
    // earlier build left them, is not this save's to rewrite.
    wxArrayString records;
    bool dropsLine = false;
    for (const wxString& line : lines) {
      if (!ShownId(index, line).empty()) records.Add(line);
      else dropsLine = dropsLine || month.lines.Index(line) == wxNOT_FOUND;
    }
    bool same = records.size() == month.lines.size();
    size_t next = 0;
    for (size_t position : index.RecordTimeOrder(records)) {
      if (!same) break;
      const wxString& line = records[position];
      // A line written as it was read needs no round through the row.
      same = month.lines[next] == line + '\n' || month.lines[next] == reader.RecordOfRow(ShownRow(index, line));
      ++next;
    }
    if (same) continue;
    if (dropsLine) found.withoutRecords.Add(month.name);
    KeepLinesNotEdited(index, reader, records, month.lines);
    month.file = std::move(file);
    month.fileRead = true;
    changed.push_back(std::move(month));
  }
  months = std::move(changed);
  return found;
}

SaveResult SaveMonths(Index& index, const std::vector<MonthContent>& months, MonthIdentities& read,
                      const StagedCommit::MoveHook& afterStep, const staging::RecordMoves& moves) {
  wxLogNull quiet;
  SaveResult result;
  if (months.empty()) return result;
  for (const MonthContent& month : months) {
    const auto known = read.find(month.name);
    const LoadSave::FileIdentity expected = known == read.end() ? LoadSave::FileIdentity() : known->second;
    if (LoadSave::IdentityOf(index.GetMonthFilePath(month.name)) != expected) result.names.Add(month.name);
  }
  if (!result.names.empty()) {
    result.outcome = SaveOutcome::Changed;
    return result;
  }

  const auto fail = [&result](const wxString& name) {
    result.outcome = SaveOutcome::Failed;
    result.names.Add(name);
    return result;
  };
  // Each month composed against its file as read (it stands so: its identity is the one read), before
  // anything is made: a line not changed keeps its own bytes, and a change never replaces bytes that
  // are no UTF-8.
  std::vector<month_bytes::Lines> readNow(months.size());
  std::vector<month_bytes::Source> sources;
  std::vector<month_bytes::Target> contents;
  sources.reserve(months.size());
  contents.reserve(months.size());
  for (size_t i = 0; i < months.size(); ++i) {
    const MonthContent& month = months[i];
    const wxString path = index.GetMonthFilePath(month.name);
    // A file that cannot be read has no lines to keep: what keeps it from being written is told
    // when it is staged (the save's own road refuses such a file before).
    if (!month.fileRead) month_bytes::ReadLines(path, readNow[i]);
    sources.push_back({path, month.fileRead ? month.file : readNow[i]});
    contents.push_back({path, month.lines, {}});
  }
  const wxArrayString losing = month_bytes::Compose(sources, contents);
  if (!losing.empty()) {
    result.outcome = SaveOutcome::WouldReplaceBytes;
    for (const MonthContent& month : months)
      if (losing.Index(index.GetMonthFilePath(month.name)) != wxNOT_FOUND) result.names.Add(month.name);
    return result;
  }

  // A month that has no file yet is registered (and its year's folders made) first.
  for (const MonthContent& month : months) {
    if (month.registered) continue;
    const wxString time = month.lines.empty() ? wxString() : index.GetRecordField(month.lines[0], "time");
    if (index.GetMonthFileForTime(time) != index.GetMonthFilePath(month.name)) return fail(month.name);
  }

  const wxString diaryDir = Index().m_diaryDir;
  size_t steps = 0;
  const auto step = [&](size_t) {
    if (afterStep) afterStep(++steps);
  };
  // Removed again, with the diary as it was, on every way out short of the commit. Each entry it
  // loses once the commit stood is a step too.
  StagedCommit staging(diaryDir, StagedCommit::kEditSavePurpose, {}, [&](StagedCommit::LifeStep life) {
    if (life == StagedCommit::LifeStep::EntryRemoved) step(0);
  });
  // Noted before anything is staged: it stays until the files set aside are gone.
  if (!moves.empty() && !staging.NoteRecordMoves(moves)) {
    result.outcome = SaveOutcome::Failed;
    for (const MonthContent& month : months) result.names.Add(month.name);
    return result;
  }
  for (size_t i = 0; i < months.size(); ++i) {
    const wxString& path = contents[i].path;
    const wxString relative = path.Mid(diaryDir.length() + 1);
    const wxString staged =
        staging.Usable() && path.StartsWith(diaryDir + "/") ? staging.StageFile(relative, &result.reason) : wxString();
    if (staged.empty() || !LoadSave::ReplaceFileContent(staged, contents[i].bytes)) return fail(months[i].name);
    step(0);
  }
  const StagedCommit::Outcome committed = staging.Commit(wxArrayString(), step);
  if (committed == StagedCommit::Outcome::kNotCommitted) {
    for (const MonthContent& month : months) result.names.Add(month.name);
    result.outcome = SaveOutcome::Failed;
    return result;
  }
  if (committed == StagedCommit::Outcome::kCommittedSyncFailed)
    result.syncError = wxString(strerror(staging.SyncError()), wxConvLocal);
  for (const MonthContent& month : months) read[month.name] = LoadSave::IdentityOf(index.GetMonthFilePath(month.name));
  return result;
}

void TakeMemoWrites(const std::vector<MemoMonthWrite>& writes, MonthIdentities& read) {
  for (const MemoMonthWrite& write : writes) {
    const auto month = read.find(write.name);
    if (month != read.end() && month->second == write.before) month->second = write.after;
  }
}

}  // namespace edit
