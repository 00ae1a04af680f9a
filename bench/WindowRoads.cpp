/*
 * Replays, through an Index facade, the engine calls that the viewers, memo window, export and
 * import dialogs and record edit frame make for one user action. Each road rebuilds what its
 * window builds (search forms, paging panes, held memo content, edit grids) and returns the text,
 * records or outcome the benchmark checks. The edit roads work as a pair: LoadEditYear or
 * LoadEditMonth fills an EditGrid and identities, and SaveEditYear or SaveEditPeriod writes that
 * grid back. HoldRecord likewise prepares what ChangeRecord saves.
 */
#include "bench/WindowRoads.h"

#include "edit/PictureRenames.h"
#include "engine/RecordFormat.h"
#include "exchange/ExportRecords.h"
#include "exchange/ExportWriter.h"
#include "exchange/ImportRecords.h"
#include "memo/MemoPictures.h"
#include "memo/MemoRules.h"
#include "memo/MemoSave.h"
#include "search/SearchCondition.h"
#include "viewers/DiaryTables.h"
#include "viewers/TokiPages.h"
#include "viewers/ViewerCommands.h"

#include <wx/filefn.h>

namespace roads {

namespace {

// Removes every trailing \n and \r, so "a\r\n" becomes "a"; empty text stays empty.
wxString StripLineEnd(wxString line) {
  while (!line.empty() && (line.Last() == wxT('\n') || line.Last() == wxT('\r'))) line.RemoveLast();
  return line;
}

}  // namespace

// Same order as a viewer: settings, then the month file names they register, then the records of
// those files.
wxArrayString LoadAllRecords(Index& index) {
  const wxArrayString settings = index.LoadSettings();
  const wxArrayString names = index.GetMonthFileNames(settings);
  wxArrayString records;
  index.LoadAllRecords(names, records);
  return records;
}

wxArrayString SimpleSearch(Index& index, const wxArrayString& records, const wxString& allOfWords) {
  // Built: the keyword list (the dialog reads the opener's records in place). "Search": the
  // condition, then its hits.
  const wxArrayString keywords = index.ReadKeywordList(wxEmptyString);
  SearchForm form;
  form.wordsAll = allOfWords;
  // The condition is built from a form in which only the all-of words are filled. The search list
  // argument is empty here, whereas ApplyCondition passes the index's m_searchListPath.
  const wxString condition = JoinConditionParts(WriteConditionParts(form, keywords));
  return index.ApplySearchCondition(wxEmptyString, condition, records);
}

wxArrayString ApplyCondition(Index& index, const wxArrayString& records, const wxString& condition) {
  return index.ApplySearchCondition(index.m_searchListPath, condition, records);
}

wxArrayString ViewLines(Index& index) { return index.GetViewLines(index.LoadSettings()); }

wxArrayString RecordsOfDate(const wxArrayString& records, const wxString& date) {
  wxArrayString day;
  for (const wxString& line : records) {
    // Lines with fewer than two field ends are skipped. The date is matched against the start of
    // the third field.
    const size_t first = line.find(record::kFieldEnd);
    if (first == wxString::npos) continue;
    const size_t second = line.find(record::kFieldEnd, first + 1);
    if (second == wxString::npos) continue;
    // The time field starts with the date.
    if (line.compare(second + 1, date.length(), date) == 0) day.Add(line);
  }
  return day;
}

wxString BuildTokiPage(Index& index, const wxArrayString& records, const wxArrayString& viewLines) {
  return index.BuildTokiPage(records, viewLines);
}

wxString BuildDiaryPage(Index& index, const wxArrayString& records, const wxArrayString& viewLines) {
  return index.BuildDiaryPage(records, viewLines);
}

wxString OpenDiaryViewer(Index& index, wxArrayString& shownRecords) {
  const wxArrayString settings = index.LoadSettings();
  const wxArrayString monthFiles = index.GetMonthFileNames(settings);
  const wxArrayString viewLines = index.GetViewLines(settings);
  wxArrayString records;
  index.LoadAllRecords(monthFiles, records);
  DiaryTables tables(index);
  // The records are moved into the tables, so the local array is empty afterwards.
  tables.TakeAllRecords(std::move(records));
  const wxArrayString listed = DatesNewestFirst(tables.DateList());
  // The newest-first copy is made as the viewer makes it. If there are no dates, the road ends
  // with empty text.
  if (listed.empty()) return wxString();
  PagePlace place;
  // The last entry of DateList is passed as the starting date. An empty result means no page could
  // be placed.
  if (!CurrentPagePlace(index, tables.DateList(), tables.DateList().back(), false, place)) return wxString();
  // One screen: pane 2 is hidden and not built.
  tables.DateRecords(place.date1, shownRecords);
  return index.BuildDiaryPage(shownRecords, viewLines);
}

wxString OpenTokiViewer(Index& index, wxArrayString& shownRecords) {
  const wxArrayString settings = index.LoadSettings();
  const wxArrayString monthFiles = index.GetMonthFileNames(settings);
  const wxArrayString viewLines = index.GetViewLines(settings);
  TokiPanes panes;
  // The step is the leading number of the VIEW_STEP design value.
  panes.step = record::ReadLeadingNumber(index.GetDesignValue(viewLines, wxT("VIEW_STEP")));
  wxArrayString records;
  index.LoadAllRecords(monthFiles, records);
  TokiDateIndex dates;
  dates.Build(index, records);
  const wxArrayString listed = DatesNewestFirst(dates.Dates());
  const int all = static_cast<int>(records.size());
  // Both counts are the full record count, as when the viewer first opens on all records.
  panes.Move(TokiMove::LatestPage, false, all, all);
  shownRecords.clear();
  const PageRange range = PaneRange(panes.start1, panes.step, records.size());
  // Copies the records from range.first through range.first + range.count - 1 into the shown list.
  for (size_t i = 0; i < range.count; ++i) shownRecords.Add(records[range.first + i]);
  // Pane 2 is built from no records and its text is discarded; only the cost of the call is kept.
  index.BuildTokiPage(wxArrayString(), viewLines);  // pane 2, past the last record
  return index.BuildTokiPage(shownRecords, viewLines);
}

namespace {

// The memo window's save: data-changed flag, its settings read again for the id counter, then the
// save road the window takes. Nothing is staged, so no picture is written.
MemoSaveResult SaveAsMemoWindow(Index& index, const MemoRecordContent& content, const MemoRecordMode& mode,
                                const wxString& stagedBase) {
  // The flag is set before the settings are read, in the window's order.
  index.SetDataChanged();
  MemoSettings settings;
  settings.Read(index.LoadSettings());
  // The id counter passed is the lastId just read; the save time is now.
  return SaveMemoRecord(index, content, mode, settings.lastId, stagedBase, wxDateTime::Now());
}

}  // namespace

wxString SaveNewRecord(Index& index, const wxString& time, const wxString& theme,
                       const wxString& diaryText) {
  MemoRecordContent content;
  content.weather = wxT("Sun");
  content.theme = theme;
  content.diary = diaryText;
  content.position = wxT("L");
  MemoRecordMode mode;
  mode.timeUnchanged = false;
  mode.recordTime = time;
  // A name nothing is staged under: the new record has no picture.
  const MemoSaveResult result = SaveAsMemoWindow(index, content, mode, wxT("bench_memo_new"));
  // Only Saved yields a line here; SavedCounterNotStored gives empty text, unlike ChangeRecord,
  // which accepts both outcomes.
  return result.outcome == MemoSaveOutcome::Saved ? StripLineEnd(result.line) : wxString();
}

HeldRecord HoldRecord(Index& index, const wxString& storedLine, const wxString& newDiaryText,
                      const wxString& stagedBase) {
  HeldRecord held;
  held.content.weather = index.GetRecordField(storedLine, wxT("weather"));
  held.content.theme = index.GetRecordField(storedLine, wxT("theme"));
  held.content.diary = newDiaryText;
  held.content.keywordField = index.GetRecordField(storedLine, wxT("key"));
  held.content.position = index.GetRecordField(storedLine, wxT("position"));
  held.content.hyperlinkField = index.GetRecordField(storedLine, wxT("hyperlink"));
  held.mode.isNew = false;
  // The stored time and id identify the record the save replaces.
  held.mode.recordTime = index.GetRecordField(storedLine, wxT("time"));
  held.mode.loadedId = index.GetRecordField(storedLine, wxT("id"));
  held.stagedBase = stagedBase;

  // As the window: the size is the step of the display picture, the original is staged (the
  // display picture when the original is gone).
  const wxString folder = index.GetImageDirOfTime(held.mode.recordTime);
  const auto pathOf = [&](const wxChar* field) {
    const wxString name = index.GetRecordField(storedLine, field);
    // A path is empty when the record's picture folder is empty or the field is not a plain
    // picture name.
    return folder.empty() || !IsPlainPictureName(name) ? wxString() : folder + name;
  };
  const wxString displayPath = pathOf(wxT("image"));
  const wxString originalPath = pathOf(wxT("imageorg"));
  MemoSettings settings;
  settings.Read(index.LoadSettings());
  // The start size from the settings is used unless the display picture exists; then its largest
  // side picks the step.
  held.content.imageSize = settings.startImageSize;
  if (!displayPath.empty() && wxFileExists(displayPath))
    held.content.imageSize = ImageSizeStepOfSide(index.GetImageMaxSide(displayPath));
  // The original is preferred, then the display picture; with neither, nothing is staged.
  const wxString kept = !originalPath.empty() && wxFileExists(originalPath) ? originalPath
                        : !displayPath.empty() && wxFileExists(displayPath) ? displayPath
                                                                            : wxString();
  // Cleared before staging, even when nothing is kept, so the base holds at most the picture just
  // chosen.
  index.ClearStagedImages(stagedBase);
  if (!kept.empty()) index.StageImage(kept, stagedBase);
  return held;
}

bool ChangeRecord(Index& index, const HeldRecord& held) {
  const MemoSaveOutcome outcome = SaveAsMemoWindow(index, held.content, held.mode, held.stagedBase).outcome;
  return outcome == MemoSaveOutcome::Saved || outcome == MemoSaveOutcome::SavedCounterNotStored;
}

wxArrayString ExportRecordsOfMainFrame(Index& index, const wxArrayString& monthFiles) {
  wxArrayString records;
  index.LoadAllRecords(monthFiles, records);
  return records;
}

wxString ExportPreview20(const wxArrayString& records) {
  const ExportOptions options;
  // Default options, the last "20" records and no third argument, as the dialog shows on opening.
  return BuildExportText(options, PreviewRecords(records, "20"), wxEmptyString);
}

bool ExportAll(Index& index, const wxArrayString& records, const wxString& format, const wxString& path) {
  ExportOptions options;
  options.formatName = format;
  // Only the format differs from the default options.
  return SaveExport(index, options, records, path).written;
}

std::vector<edit::RowTexts> OpenEditFrame(Index& index, long& counted) {
  const wxArrayString settings = index.LoadSettings();
  const wxArrayString names = index.GetMonthFileNames(settings);
  // The results of GetLanguage, GetYearOf and GetMonthOfDataFile are discarded; the calls are made
  // for what they cost the frame.
  index.GetLanguage();
  counted = 0;
  for (const wxString& name : names) {
    counted += static_cast<long>(index.ReadMonthFile(name).size());
    index.GetYearOf(name);
    index.GetMonthOfDataFile(name);
  }
  std::vector<edit::RowTexts> rows;
  // With no registered month, counted stays 0 and no rows are returned.
  if (names.empty()) return rows;
  // The newest month is read a second time, now into rows.
  for (const wxString& record : index.ReadMonthFile(names.Last())) rows.push_back(edit::ShownRow(index, record));
  return rows;
}

namespace {

EditGrid LoadEditPeriod(Index& index, const wxArrayString& names, edit::MonthIdentities& read) {
  const edit::PeriodRead period = edit::ReadPeriod(index, names);
  read = period.identities;
  EditGrid grid;
  grid.stored = period.stored;
  // rows, fingerprints and *stored share indices: entry i of each belongs to the same record.
  grid.rows.reserve(period.stored->size());
  for (const month_bytes::Line& record : *period.stored) {
    grid.rows.push_back(edit::ShownRow(index, record.text));
    // The fingerprint is taken as the row is filled, so a save can tell which rows stay untouched.
    grid.fingerprints.push_back(edit::FingerprintOf(grid.rows.back()));
  }
  return grid;
}

}  // namespace

EditGrid LoadEditYear(Index& index, const wxString& year, wxArrayString& periodFiles, edit::MonthIdentities& read) {
  periodFiles = edit::MonthFilesOfYear(index, index.GetMonthFileNames(index.LoadSettings()), year);
  return LoadEditPeriod(index, periodFiles, read);
}

EditGrid LoadEditMonth(Index& index, const wxString& month, wxArrayString& periodFiles, edit::MonthIdentities& read) {
  // A one-element list holding the chosen month.
  periodFiles = wxArrayString(1, &month);
  return LoadEditPeriod(index, periodFiles, read);
}

bool SaveEditPeriod(Index& index, const EditGrid& grid, const wxString& period, bool monthMode,
                    const wxArrayString& periodFiles, edit::MonthIdentities& read) {
  edit::RowLines records;
  records.lines.reserve(grid.rows.size());
  records.from.reserve(grid.rows.size());
  const edit::RowReader reader(index);
  // Each row needs its stored line at the same index, so the grid must keep the length it was
  // loaded with. The last argument is true when the row still has its loaded fingerprint.
  for (size_t i = 0; i < grid.rows.size(); ++i)
    records.Add(reader.RecordOfRow(grid.rows[i]), &(*grid.stored)[i],
                edit::FingerprintOf(grid.rows[i]) == grid.fingerprints[i]);
  // The frame's own save road: no record moved out of the period and no picture renamed here.
  wxArrayString written = periodFiles;
  edit::PictureRenames renames;
  edit::RowLines moved;
  return edit::SavePeriod(index, std::move(records), period, monthMode, written, moved, read, renames, wxArrayString())
      .Saved();
}

bool SaveEditYear(Index& index, const EditGrid& grid, const wxString& year, const wxArrayString& periodFiles,
                  edit::MonthIdentities& read) {
  // A year is saved with monthMode false.
  return SaveEditPeriod(index, grid, year, false, periodFiles, read);
}

int ImportFile(Index& index, const wxString& path, const wxString& format) {
  ImportFileLines lines;
  wxString error;
  // The file is read as UTF8; if it is refused, the road returns -1 without running the check.
  if (!LoadImportFile(index, path, "UTF8", lines, error)) return -1;
  ImportOptions options;
  options.formatName = format;
  options.templateText = ImportTemplate(format);
  if (!RunImport(index, lines, options, ImportMode::Check).passed) return -1;
  // The same lines go through a second run, now saving, and its stored count is returned.
  return RunImport(index, lines, options, ImportMode::Save).stored;
}

wxArrayString NewestWithPictures(Index& index, const wxArrayString& records, size_t count) {
  wxArrayString found;
  // Walks from the newest record back and inserts at the front, so the result is oldest first. For
  // example, with pictures on r2, r4 and r5 and count 2, it takes r5, then r4, and returns r4, r5.
  for (size_t i = records.size(); i > 0 && found.size() < count; --i)
    if (!index.GetRecordField(records[i - 1], "image").empty()) found.Insert(records[i - 1], 0);
  return found;
}

bool ShowRecordPicture(Index& index, const wxString& storedLine, const wxString& stagedBase) {
  const wxString folder = index.GetImageDirOfTime(index.GetRecordField(storedLine, "time"));
  // Unlike HoldRecord, the names are joined to the folder without checking them.
  const wxString display = folder + index.GetRecordField(storedLine, "image");
  const wxString original = folder + index.GetRecordField(storedLine, "imageorg");
  wxImage shown;
  const bool sized = index.GetImageMaxSide(display) > 0;
  const bool displayed = FitOnPhotoCanvas(index, display, shown);
  // Both pictures are fitted into the same image; the original's result replaces the display
  // picture's.
  const bool fitted = FitOnPhotoCanvas(index, original, shown);
  index.StageImage(original, stagedBase);
  // The road succeeds only when the size was read, both fits succeeded and the file stagedBase +
  // "_org.txt" exists after staging.
  return sized && displayed && fitted && wxFileExists(stagedBase + "_org.txt");
}

}  // namespace roads
