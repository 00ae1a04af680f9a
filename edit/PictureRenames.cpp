/*
 * Holds the frame's pending picture renames as a map from each new name to the file it comes from,
 * and runs the save of the period shown around them. SavePeriod plans the save, gives moved
 * records free ids (GiveMovedRecordsFreeIds may add renames), and drops unchanged months, stopping
 * at the first refusal. SaveMonthsAndPictures then copies each source to its new name
 * (MakeNewNames), writes the months through SaveMonths, and only afterwards removes old names and
 * removals that no saved line names. On any failure the ReplacedFiles sets are put back and
 * nothing is removed.
 */
#include "edit/PictureRenames.h"

#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"
#include "engine/RecordIds.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <set>

namespace edit {

// A path with no pending rename is its own file on disk.
wxString PictureRenames::OnDisk(const wxString& shown) const {
  const auto found = m_sourceOf.find(shown);
  return found == m_sourceOf.end() ? shown : found->second;
}

void PictureRenames::Rename(const wxString& shown, const wxString& renamed) {
  // Forget first so renames chain: renaming A to B and then B to C maps C to A, because Forget(B)
  // returns A and drops B.
  const wxString source = Forget(shown);
  // A picture given back its first name waits for nothing.
  if (renamed != source) m_sourceOf[renamed] = source;
}

// The source is looked up before the entry is erased; erasing an absent key changes nothing.
wxString PictureRenames::Forget(const wxString& shown) {
  const wxString source = OnDisk(shown);
  m_sourceOf.erase(shown);
  return source;
}

// Clearing m_made too leaves OldNamesOfCopies empty until the next MakeNewNames.
void PictureRenames::Clear() {
  m_sourceOf.clear();
  m_made.Clear();
}

namespace {

// The year whose picture folder `folder` is; empty when it is none.
wxString YearOfPictureFolder(Index& index, const wxString& folder) {
  // The year is the second-to-last folder name, and it is accepted only if Index gives exactly
  // this folder back for that year.
  const wxArrayString dirs = wxFileName::DirName(folder).GetDirs();
  if (dirs.size() < 2) return wxString();
  const wxString year = dirs[dirs.size() - 2];
  return index.GetImageDirOfYear(year) == folder ? year : wxString();
}

}  // namespace

bool PictureRenames::MakeNewNames(Index& index, const wxArrayString& named, ReplacedFiles& copies, wxString& failed,
                                  const StagedCommit::MoveHook& afterStep) {
  // Cleared first so a failed earlier attempt leaves no made names behind.
  m_made.Clear();
  size_t steps = 0;
  for (const auto& [renamed, source] : m_sourceOf) {
    // New names that no saved line names, and sources already gone, give no copy and are not
    // recorded in m_made.
    if (named.Index(renamed) == wxNOT_FOUND || !wxFileName::FileExists(source)) continue;
    const wxString year = YearOfPictureFolder(index, wxFileName(renamed).GetPath());
    // Any of three failures ends the whole step: no picture-folder year, year folders not made, or
    // the copy not made.
    if (year.empty() || !index.MakeYearFolders(year) ||
        !LoadSave::ReplaceFilesUsing({{renamed, LoadSave::CopyOf(source)}}, LoadSave::kKeepMode, &copies)) {
      failed = renamed;
      copies.PutBack();
      m_made.Clear();
      return false;
    }
    m_made.Add(renamed);
    // Steps count made copies from 1, so afterStep sees 1, 2, 3 and so on.
    if (afterStep) afterStep(++steps);
  }
  return true;
}

// m_made holds new names; OnDisk still maps each to its source, since m_sourceOf is only cleared
// after the save.
wxArrayString PictureRenames::OldNamesOfCopies() const {
  wxArrayString old;
  for (const wxString& renamed : m_made) old.Add(OnDisk(renamed));
  return old;
}

wxString PicturePath(Index& index, const wxString& time, const wxString& name) {
  long date = 0;
  // The date itself is unused; only whether the time parses decides.
  if (!index.DateToNumber(time, date)) return wxString();
  return index.GetRecordPicturePath(name);
}

// Each record adds up to two paths, and duplicates are not removed.
wxArrayString PicturesNamedBy(Index& index, const wxArrayString& records) {
  wxArrayString named;
  for (const wxString& record : records) {
    const wxString time = index.GetRecordField(record, "time");
    for (const char* field : {"image", "imageorg"}) {
      const wxString path = PicturePath(index, time, index.GetRecordField(record, field));
      if (!path.empty()) named.Add(path);
    }
  }
  return named;
}

namespace {

// What the save of `months` changes in them: the lines they hold now and not after, and those they
// will hold and not now. False when a month could not be read.
bool LinesChanged(Index& index, const std::vector<MonthContent>& months, ReplacedFiles::StepLines& step) {
  // Sets ignore order and duplicates, so a line moved from one month to another counts as neither
  // added nor removed.
  std::set<wxString> before;
  std::set<wxString> after;
  for (const MonthContent& month : months) {
    wxArrayString lines;
    // A month that cannot be read aborts the whole comparison.
    if (!index.TryReadMonthFile(month.name, lines)) return false;
    step.months.Add(month.name);
    before.insert(lines.begin(), lines.end());
    // As the month file will be read back: without line ends, no empty line.
    for (const wxString& line : month.lines)
      for (const wxString& piece : LoadSave::SplitLines(line))
        if (!piece.empty()) after.insert(piece);
  }
  for (const wxString& line : after)
    if (!before.count(line)) step.added.Add(line);
  for (const wxString& line : before)
    if (!after.count(line)) step.removed.Add(line);
  return true;
}

}  // namespace

SaveResult SaveMonthsAndPictures(Index& index, const std::vector<MonthContent>& months, MonthIdentities& read,
                                 PictureRenames& renames, const wxArrayString& removals, const wxArrayString& named,
                                 const StagedCommit::MoveHook& afterStep, const std::vector<ReplacedFiles*>& standing,
                                 const staging::RecordMoves& moves) {
  size_t steps = 0;
  // One counter serves copies, SaveMonths steps and removals, so afterStep gets a single rising
  // sequence; the argument passed in is ignored.
  const StagedCommit::MoveHook step = [&](size_t) {
    if (afterStep) afterStep(++steps);
  };
  // The new names stand beside the old ones while the months are written: the lines name files
  // that are there, before the step and after it.
  // A file that stood at a new name already comes back when the months are not saved.
  ReplacedFiles copies;
  wxString notWritten;
  if (!renames.MakeNewNames(index, named, copies, notWritten, step)) {
    SaveResult failed;
    failed.outcome = SaveOutcome::Failed;
    failed.names.Add(notWritten);
    return failed;
  }
  // Every kept file notes, before the months are written, what tells at the next opening that they were.
  std::vector<ReplacedFiles*> kept = standing;
  kept.push_back(&copies);
  bool ready = true;
  // The line diff is computed only when some kept set holds old files; otherwise ready stays true.
  if (std::any_of(kept.begin(), kept.end(), [](const ReplacedFiles* files) { return files->HoldsOldFiles(); })) {
    ReplacedFiles::StepLines changed;
    ready = LinesChanged(index, months, changed);
    // Because of the &&, once one set reports not ready, the later sets' Ready is not called.
    for (ReplacedFiles* files : kept) ready = ready && files->Ready(changed);
  }
  SaveResult saved;
  if (ready) {
    saved = SaveMonths(index, months, read, step, moves);
  } else {
    saved.outcome = SaveOutcome::Failed;
    for (const MonthContent& month : months) saved.names.Add(month.name);
  }
  // Any outcome other than Saved, including refusal, tells standing sets NotReady and puts this
  // save's copies back.
  if (saved.outcome != SaveOutcome::Saved) {
    for (ReplacedFiles* files : standing) files->NotReady();
    copies.PutBack();
    return saved;
  }
  for (ReplacedFiles* files : kept) files->Keep();
  wxArrayString gone = renames.OldNamesOfCopies();
  // Removals are merged into the old names without duplicates.
  for (const wxString& path : removals)
    if (gone.Index(path) == wxNOT_FOUND) gone.Add(path);
  for (const wxString& path : gone) {
    // A file that a saved line still names is kept, even when it was listed as a removal.
    if (named.Index(path) != wxNOT_FOUND) continue;
    if (wxFileName::FileExists(path)) wxRemoveFile(path);
    // The step is counted for each candidate, even when its file was already gone.
    step(0);
  }
  renames.Clear();
  return saved;
}

wxString PictureIdOnNewTime(Index& index, const wxString& id, const wxString& newTime, const wxArrayString& others,
                            const wxArrayString& periodMonths) {
  // The year is the first four characters of the new time.
  const wxString year = newTime.Left(4);
  std::map<wxString, wxArrayString> written;
  for (const wxString& month : periodMonths)
    if (month.Left(4) == year) written[month];
  for (const wxString& line : others) {
    const wxString month = MonthFileOfTime(index, index.GetRecordField(line, "time"));
    if (month.Left(4) != year) continue;
    // A month outside the period holds its file's records beside the one that goes there.
    if (!written.count(month) && !index.TryReadMonthFile(month, written[month])) return wxString();
    written[month].Add(line);
  }
  const record::YearIds ids(year, written, true);
  if (!ids.Unreadable().empty()) return wxString();
  // The id is kept unless another record of the year already names pictures under it on that time.
  return ids.NamesPictureOf(id, newTime) ? ids.FreeIdOf(id, newTime) : id;
}

wxArrayString GiveMovedRecordsFreeIds(Index& index, wxArrayString& moved, const std::vector<MonthContent>& months,
                                      PictureRenames& renames) {
  if (moved.empty()) return wxArrayString();
  std::map<wxString, wxArrayString> written;
  // Months are taken as the save will write them, not as their files stand now.
  for (const MonthContent& month : months) written[month.name] = month.lines;
  std::map<wxString, record::YearIds> years;
  for (wxString& line : moved) {
    RowTexts stored = StoredFields(index, line);
    const wxString& time = stored[kTime];
    const wxString year = time.Left(4);
    auto found = years.find(year);
    // One YearIds per year is kept across the loop, so each moved record sees the ids given before
    // it.
    if (found == years.end()) found = years.emplace(year, record::YearIds(year, written)).first;
    record::YearIds& ids = found->second;
    if (!ids.Unreadable().empty()) return ids.Unreadable();
    const wxString id = ids.FreeIdOf(stored[kId], time);
    // Added even when unchanged, so a later moved record into the same year cannot take this id.
    ids.Add(id);
    if (id == stored[kId]) continue;
    // The record's pictures take names of its new id with the save, as a new time's do.
    for (const Column column : {kImage, kImageOrg}) {
      const wxString shown = PicturePath(index, time, stored[column]);
      // OnDisk lets a picture with a rename already pending still count as having a file.
      if (shown.empty() || !wxFileName::FileExists(renames.OnDisk(shown))) continue;
      const wxString renamed = column == kImage ? index.MakeLinkImagePath(id, time, stored[column])
                                                : index.MakeOriginalImagePath(id, time, stored[column]);
      // A target path that is a folder leaves the picture under its old name.
      if (renamed.empty() || wxDirExists(renamed)) continue;
      renames.Rename(shown, renamed);
      // The row keeps only the file name, the part after the last separator.
      stored[column] = renamed.AfterLast(index.m_separatorChar);
    }
    stored[kId] = id;
    line = index.MakeRecordLine(KeyLinesOfRow(stored));
  }
  return wxArrayString();
}

PeriodSaved SavePeriod(Index& index, const RowLines& records, const wxString& period, bool monthMode,
                       wxArrayString& periodFiles, RowLines& moved, MonthIdentities& read,
                       PictureRenames& renames, const wxArrayString& removals,
                       const std::vector<ReplacedFiles*>& standing, const StagedCommit::MoveHook& afterStep) {
  PeriodSaved result;
  result.plan = PlanSave(index, records.lines, period, monthMode, periodFiles);
  if (result.plan.refusedRecord >= 0) return result;
  // The flag is set before anything is written, so a later refusal still leaves it set.
  index.SetDataChanged();
  std::vector<MonthContent> months = ContentsOf(result.plan, records);
  // Copied before the ids are rewritten, so the moves below can name each record's old id.
  const wxArrayString movedAsShown = moved.lines;
  result.moved.unreadable = GiveMovedRecordsFreeIds(index, moved.lines, months, renames);
  if (result.moved.Refused()) return result;
  // A record leaves the year of the period shown: noted by its year and id there and in its new year.
  const wxString yearShown = monthMode ? index.GetYearOf(period) : period;
  staging::RecordMoves moves;
  // For example, a record shown in year Y1 whose time now lies in Y2 is noted as Y1 with its old
  // id, then Y2 with its new id.
  for (size_t i = 0; i < moved.size(); ++i) {
    const wxString year = index.GetRecordField(moved.lines[i], "time").Left(4);
    if (year != yearShown)
      moves.push_back({yearShown + "/" + record::IdOfRecordLine(movedAsShown[i]),
                       year + "/" + record::IdOfRecordLine(moved.lines[i])});
  }
  result.moved = AddMovedRecords(index, moved, months, read);
  if (result.moved.Refused()) return result;
  result.stored = LeaveUnchangedMonths(index, months);
  if (result.stored.Refused()) return result;
  // Moved records are included so the pictures they name count as named and are not removed.
  wxArrayString saving = records.lines;
  for (const wxString& record : moved.lines) saving.Add(record);
  result.saved = SaveMonthsAndPictures(index, months, read, renames, removals, PicturesNamedBy(index, saving),
                                       afterStep, standing, moves);
  if (result.saved.outcome != SaveOutcome::Saved) return result;
  // periodFiles grows only after a successful save, and each month is added once.
  for (const MonthWrite& month : result.plan.writes)
    if (periodFiles.Index(month.name) == wxNOT_FOUND) periodFiles.Add(month.name);
  return result;
}

}  // namespace edit
