#pragma once
// The engine calls that the windows make for one action, replayed through the facade `Index` in
// the same order, so that the benchmark times what a user waits for. The smoke test runs the same
// roads on a small generated diary and checks their results against its manifest.
//
// Every road takes the caller's facade, as a window uses the one it holds for its lifetime; every
// facade call works on the diary that current.cfg of the working folder names.

#include "edit/EditRows.h"
#include "edit/EditSave.h"
#include "engine/Index.h"
#include "memo/MemoSave.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

namespace roads {

// A viewer or grid viewer opening: the settings, the registered month files, every record.
wxArrayString LoadAllRecords(Index& index);

// The simple search dialog with words in its all-of field and no other control filled: built, it
// reads the keyword list and copies the records it was given; "Search" writes the condition and
// takes its hits from the engine.
wxArrayString SimpleSearch(Index& index, const wxArrayString& records, const wxString& allOfWords);

// A one-click search: a whole saved condition applied to the records.
wxArrayString ApplyCondition(Index& index, const wxArrayString& records, const wxString& condition);

// The view setting lines a viewer hands to the page builder.
wxArrayString ViewLines(Index& index);

// The records of one date ("yyyy/mm/dd"), in the order given, as a diary viewer picks them from
// the tables it built when it loaded (read straight from the line, not through the facade).
wxArrayString RecordsOfDate(const wxArrayString& records, const wxString& date);

// A Toki viewer's pane and a diary viewer's page, from records the viewer already holds.
wxString BuildTokiPage(Index& index, const wxArrayString& records, const wxArrayString& viewLines);
wxString BuildDiaryPage(Index& index, const wxArrayString& records, const wxArrayString& viewLines);

// A diary viewer opening, through the viewer's own tables: the settings and page settings, every
// record, the listed dates (and their newest-first copy for the list of dates), the year tables,
// then the page of the newest listed date with its month lookup. Returns pane 1's page; the
// records on it go to `shownRecords`.
wxString OpenDiaryViewer(Index& index, wxArrayString& shownRecords);

// A Toki viewer opening, through the viewer's own paging: the settings and page settings, the step
// (VIEW_STEP), every record, the date index, then the latest page. Returns pane 1's page; its
// records go to `shownRecords`.
wxString OpenTokiViewer(Index& index, wxArrayString& shownRecords);

// The memo window saving a new record whose time the user picked, by the window's own save
// (SaveMemoRecord): data-changed flag, settings, next id, month file of the time (registering it
// when new), the id counter stored, the line appended, the month re-sorted. Returns the stored line
// without its line end, or the empty text. The window reloads all records afterwards; that is
// LoadAllRecords.
wxString SaveNewRecord(Index& index, const wxString& time, const wxString& theme,
                       const wxString& diaryText);

// What a memo window holds for a stored record after the user changed its diary text: its fields,
// its id and time, and its picture staged under `stagedBase` as the window stages it when the
// record is handed over (not part of the save).
struct HeldRecord {
  MemoRecordContent content;
  MemoRecordMode mode;
  wxString stagedBase;
};
HeldRecord HoldRecord(Index& index, const wxString& storedLine, const wxString& newDiaryText,
                      const wxString& stagedBase);

// The memo window saving a changed stored record by the window's own save (SaveMemoRecord):
// data-changed flag, settings, the staged picture written, the line replaced by its key, the month
// re-sorted, the last id stored again. True when the record was stored.
bool ChangeRecord(Index& index, const HeldRecord& held);

// The main frame's "Export": every record of the registered months, month by month, as the export
// dialog reads them for the frame (on a thread of its own).
wxArrayString ExportRecordsOfMainFrame(Index& index, const wxArrayString& monthFiles);

// The export dialog's preview as it opens: no date range, the last 20 records, their Simple-1 text.
wxString ExportPreview20(const wxArrayString& records);

// The export dialog's "Export" of every record to the path in the format, UTF-8, no pictures.
// True when the file was written and reads back.
bool ExportAll(Index& index, const wxArrayString& records, const wxString& format, const wxString& path);

// The record edit frame opening: the settings, the registered months, the language, every month
// file read once to count its records, then the newest month's records turned into rows. Returns
// those rows; `counted` gets the number of records of all months.
std::vector<edit::RowTexts> OpenEditFrame(Index& index, long& counted);

// The record edit frame's grid of a period: its rows, each read from the stored line at its place.
struct EditGrid {
  std::vector<edit::RowTexts> rows;
  std::shared_ptr<const month_bytes::Lines> stored;
  std::vector<size_t> fingerprints;  // of each row as it was filled
};

// The record edit frame choosing a year: the registry read again, every month file of the year read
// in registry order (as the frame reads a period, each file's identity taken) and each record turned
// into a row. `periodFiles` gets the month files read and `read` their identities.
EditGrid LoadEditYear(Index& index, const wxString& year, wxArrayString& periodFiles, edit::MonthIdentities& read);

// The record edit frame saving a year: each row read back into a record, then the frame's save
// (edit::SavePeriod: the save planned, records grouped by month and checked against the year, the
// data-changed flag, the moved records added, none here, and the months written as one step with
// the pictures the lines name, none renamed), their new identities kept as the frame keeps them.
// False when the plan refused a row or the save wrote nothing.
bool SaveEditYear(Index& index, const EditGrid& grid, const wxString& year, const wxArrayString& periodFiles,
                  edit::MonthIdentities& read);

// The import dialog given a file and its "Import", UTF-8, no pictures, no hour, no keywords: the file
// read as the dialog reads it when chosen, the check run, then (when it passes) the save run. The
// records stored, or -1 when the file was refused or the check failed.
int ImportFile(Index& index, const wxString& path, const wxString& format);

// The `count` newest of the records that have a picture, oldest first.
wxArrayString NewestWithPictures(Index& index, const wxArrayString& records, size_t count);

// The memo window showing a stored record that has a picture: the display picture's size (the size
// step it shows), the display picture and then the original fitted into the photo field, the
// original staged as the record's picture. False when a picture did not load or stage.
bool ShowRecordPicture(Index& index, const wxString& storedLine, const wxString& stagedBase);

}  // namespace roads
