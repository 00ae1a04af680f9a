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
  std::vector<month_bytes::Lines> files;
  size_t count = 0;
  for (const wxString& name : names) {
    // Taken before the read: a change made while it is read shows as a change at the save.
    read.identities[name] = LoadSave::IdentityOf(index.GetMonthFilePath(name));
    month_bytes::Lines lines;
    if (!index.ReadMonthLines(name, lines)) {
      read.unreadable.Add(name);
      continue;
    }
    const bool allRecords = std::all_of(lines.begin(), lines.end(), [&](const month_bytes::Line& line) {
      return !ShownId(index, line.text).empty();
    });
    if (!allRecords) read.withoutRecords.Add(name);
    count += lines.size();
    files.push_back(std::move(lines));
  }
  // Joined once all are read, each line's text and bytes swapped in: a wxString has no move of its
  // own, and a growing list would copy every text it held at each growth.
  auto stored = std::make_shared<month_bytes::Lines>();
  stored->reserve(count);
  for (month_bytes::Lines& lines : files)
    for (month_bytes::Line& line : lines) {
      month_bytes::Line& kept = stored->emplace_back();
      kept.text.swap(line.text);
      kept.bytes.swap(line.bytes);
      kept.undecodable = line.undecodable;
    }
  read.stored = std::move(stored);
  return read;
}

RowLines::RowLines(RowLines&& other) noexcept { *this = std::move(other); }

RowLines& RowLines::operator=(RowLines&& other) noexcept {
  lines.swap(other.lines);
  from.swap(other.from);
  mayBeAsRead.swap(other.mayBeAsRead);
  return *this;
}

MonthContent::MonthContent(const wxString& monthName, wxArrayString monthLines, bool isRegistered)
    : name(monthName), registered(isRegistered) {
  lines.swap(monthLines);
}

MonthContent::MonthContent(MonthContent&& other) noexcept { *this = std::move(other); }

MonthContent& MonthContent::operator=(MonthContent&& other) noexcept {
  name.swap(other.name);
  lines.swap(other.lines);
  registered = other.registered;
  from.swap(other.from);
  mayBeAsRead.swap(other.mayBeAsRead);
  held.swap(other.held);
  return *this;
}

void RowLines::Add(const wxString& line, const month_bytes::Line* source, bool asRead) {
  from.resize(lines.size());
  mayBeAsRead.resize(lines.size(), true);
  lines.Add(line);
  from.push_back(source);
  mayBeAsRead.push_back(asRead);
}

namespace {

std::vector<MonthContent> ContentsOf(const SavePlan& plan, RowLines& records, bool spare) {
  std::vector<MonthContent> months;
  months.reserve(plan.writes.size());
  for (const MonthWrite& write : plan.writes) {
    MonthContent month{write.name, wxArrayString(), write.registered};
    month.lines.reserve(write.records.size());
    month.from.reserve(write.records.size());
    month.mayBeAsRead.reserve(write.records.size());
    for (size_t position : write.records) {
      // A wxString has no move: an empty one added, then the line swapped in.
      month.lines.Add(spare ? wxString() : records.lines[position]);
      if (spare) month.lines.Last().swap(records.lines[position]);
      month.from.push_back(records.From(position));
      month.mayBeAsRead.push_back(records.MayBeAsRead(position));
    }
    months.push_back(std::move(month));
  }
  return months;
}

}  // namespace

std::vector<MonthContent> ContentsOf(const SavePlan& plan, const RowLines& records) {
  return ContentsOf(plan, const_cast<RowLines&>(records), false);
}

std::vector<MonthContent> ContentsOf(const SavePlan& plan, RowLines&& records) { return ContentsOf(plan, records, true); }

MovedRecordsAdded AddMovedRecords(Index& index, const RowLines& moved, std::vector<MonthContent>& months,
                                  MonthIdentities& read) {
  MovedRecordsAdded added;
  if (moved.lines.empty()) return added;
  const wxArrayString registered = index.GetMonthFileNames(index.LoadSettings());
  for (size_t i = 0; i < moved.size(); ++i) {
    const wxString& record = moved.lines[i];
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
      // Its records in time order, as every month is written (one an earlier build left out of it
      // too), each standing for itself.
      MonthContent content{name, wxArrayString(), registered.Index(name) != wxNOT_FOUND};
      content.held = now.stored;
      const month_bytes::Lines& stored = *now.stored;
      for (size_t position : record::TimeOrder(stored.size(), [&](size_t k) {
             return index.GetRecordField(stored[k].text, "time");
           })) {
        content.lines.Add(stored[position].text);
        content.from.push_back(&stored[position]);
      }
      months.push_back(std::move(content));
      month = months.end() - 1;
    }
    // In its place in the month's time order: before the first record of a later time.
    const wxString time = index.GetRecordField(record, "time");
    size_t at = 0;
    while (at < month->lines.size() && !record::TimeBefore(time, index.GetRecordField(month->lines[at], "time"))) ++at;
    month->lines.Insert(record, at);
    month->from.resize(month->lines.size() - 1);
    month->from.insert(month->from.begin() + static_cast<std::ptrdiff_t>(at), moved.From(i));
    month->mayBeAsRead.resize(month->lines.size() - 1, true);
    month->mayBeAsRead.insert(month->mayBeAsRead.begin() + static_cast<std::ptrdiff_t>(at), moved.MayBeAsRead(i));
  }
  return added;
}

namespace {

// A line whose row was not edited since its stored line was read is that line as it stands: the
// month's other records keep their layout and what their rows do not show (an older layout, a
// weather code no label names), which the record rebuilt from its row would write anew. A line that
// is its stored line to the letter needs nothing, nor one whose row is known to be edited; any other
// is compared with the stored line's own row, read back.
void KeepLinesNotEdited(Index& index, const RowReader& reader, MonthContent& month) {
  for (size_t k = 0; k < month.lines.size() && k < month.from.size(); ++k) {
    const month_bytes::Line* stored = month.from[k];
    if (!stored || (k < month.mayBeAsRead.size() && !month.mayBeAsRead[k])) continue;
    wxString& line = month.lines[k];
    const size_t length = !line.empty() && line.Last() == L'\n' ? line.length() - 1 : line.length();
    if (length == stored->text.length() && line.compare(0, length, stored->text) == 0) continue;
    if (line == reader.RecordOfRow(ShownRow(index, stored->text))) line = stored->text;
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
    // Its lines' bytes alone, each line's text read where it is compared: a month is not held as
    // text whole once more.
    month_bytes::Lines lines;
    if (!index.ReadMonthLines(month.name, lines, false)) {
      found.unreadable.Add(month.name);
      changed.push_back(std::move(month));
      continue;
    }
    // The lines the grid would write back for this file unchanged: its records in time order (as
    // every month is written), each through its row. A file that holds them, in whatever order an
    // earlier build left them, is not this save's to rewrite.
    std::vector<size_t> records;
    bool dropsLine = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!ShownId(index, month_bytes::TextOf(lines[i], 2)).empty()) records.push_back(i);
      else dropsLine = dropsLine || month.lines.Index(month_bytes::TextOf(lines[i])) == wxNOT_FOUND;
    }
    bool same = records.size() == month.lines.size();
    if (same) {
      const std::vector<size_t> order = record::TimeOrder(
          records.size(), [&](size_t i) { return index.GetRecordField(month_bytes::TextOf(lines[records[i]], 3), "time"); });
      for (size_t next = 0; next < order.size() && same; ++next) {
        const wxString line = month_bytes::TextOf(lines[records[order[next]]]);
        // A line written as it was read needs no round through the row.
        same = month.lines[next] == line + '\n' || month.lines[next] == reader.RecordOfRow(ShownRow(index, line));
      }
    }
    if (same) continue;
    if (dropsLine) found.withoutRecords.Add(month.name);
    KeepLinesNotEdited(index, reader, month);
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
  // Each month composed from the stored lines its lines stand for, before anything is made: a line
  // not changed keeps its own bytes, and a change never replaces bytes that are no UTF-8.
  std::vector<month_bytes::Target> contents;
  contents.reserve(months.size());
  for (const MonthContent& month : months)
    contents.push_back({index.GetMonthFilePath(month.name), month_bytes::Pair(month.lines, month.from), {}});
  const std::vector<month_bytes::Refusal> refused = month_bytes::Compose(contents);
  if (!refused.empty()) {
    result.outcome = SaveOutcome::WouldReplaceBytes;
    for (const month_bytes::Refusal& line : refused) {
      const auto month = std::find_if(contents.begin(), contents.end(),
                                      [&line](const month_bytes::Target& target) { return target.path == line.path; });
      const MonthContent& content = months[static_cast<size_t>(month - contents.begin())];
      result.names.Add(content.name);
      result.records.Add(content.lines[line.line]);
    }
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
