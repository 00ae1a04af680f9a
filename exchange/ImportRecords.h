#pragma once
// The import: reads the lines of a text file in one of the import formats, cuts them into records,
// normalises each record's time and fields, and either analyses them (a report per record and a
// verdict) or appends them with their pictures to the month files. The import dialog fills
// ImportOptions from its controls; everything here runs without a window.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/longlong.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class WeatherNames;

// The nine formats the import reads, in the order of the format list.
wxArrayString ImportFormatNames();
// The template shown for a format: the export's, with "$image" for "$orgimage" (the native format
// keeps the export's text); the empty text for a name that is not an import format.
wxString ImportTemplate(const wxString& formatName);

// The local time named by a date text ("2019/09/12 (木) 10:00:00", or the date alone) plus the offset
// in seconds. A non-empty hour text ("07:00") sets the hour and minute, the second then being 0.
// False for a text that names no real moment (too many parts, an impossible day, hour 24, minute
// 60, a year outside 1500-3000, an empty date).
bool ParseImportTime(const wxString& dateText, const wxString& hourText, wxLongLong offsetSeconds,
                     wxDateTime& time);
// Cuts a "Simple-2" / "Simple-4" first line into its date (with weekday and time) and weather. A line
// that begins with a record time (a date, a weekday in brackets in any language, a time) followed by
// a weather label of any language the program ships, or by nothing, has that label for its weather,
// whatever words and commas it holds. Any other line is read by its words: the date, weekday and time
// parts wherever they stand (at most five words) and the last word that holds a weather character;
// where that fails too, a line begun by a record time has the rest for its weather. Both empty when
// the line has no date.
void SplitDateWeather(const wxString& text, const WeatherNames& weathers, wxString& date, wxString& weather);
// The last blank-separated part that holds a weather word; empty when none does.
wxString WeatherWords(const wxString& text);
// The selected keywords, then the record's, each once (the later of two equal entries is kept),
// each followed by one blank.
wxString MergeKeywords(const wxString& selected, const wxString& keywords);
bool IsDateText(const wxString& text);
bool IsWeatherText(const wxString& text);

// The size above which an imported picture can only be centred. The import keeps its own fixed
// number, not the memo's changeable MEMO_IMAGE_SIZE_FIX.
constexpr int kImportSizeFix = 200;

struct ImportOptions {
  wxString formatName = "Simple-1";
  wxString templateText = "$date\n$weather\n$diary\n\n";
  bool importImages = false;
  wxString imageFolder;          // the pictures' folder, without a separator at the end
  bool changeImageSetting = true;
  int photoSize = 200;
  wxString hourText;             // "07:00", or empty for the file's own times
  bool addKeyword = false;
  wxString selectedKeywords;     // each followed by one blank
  bool returnCheck = false;
  wxString returnText = "<return>";
};

// The most records whose missing pictures an import's end message names one by one.
constexpr int kMostNamedPictures = 10;

struct ImportResult {
  bool passed = false;        // the verdict of an analysis: every record read and fitting
  wxString report;            // the analysis report (empty for a save run)
  int stored = 0;             // records appended
  bool stopped = false;       // the run ended at a record that did not fit
  int stopLine = 0;           // the file line (from 1) of the record at which it stopped
  int undecodableLines = 0;   // lines the reader could not read as text (ImportFileLines::undecodable)
  int unreadableLines = 0;    // "List" lines whose quotes leave their fields unknown: never stored
  int firstUnreadableLine = 0;  // the file line (from 1) of the first of them
  int damagedLines = 0;       // native lines with fewer fields than their layout writes (cut short)
  int firstDamagedLine = 0;   // the file line (from 1) of the first of them
  int unsafePictureNames = 0; // picture names with a folder part, never joined to a folder
  int duplicates = 0;         // records already stored (same id and time), skipped
  int yearNotRead = 0;        // records of years with a month file that could not be read, not stored
  wxString firstUnreadableMonth;  // the path of the first such month file
  int picturesLeftOut = 0;    // records stored without their picture: it could not be read, fitted or copied
  wxString firstPictureLeftOut;  // the path of the first of those pictures
  int picturesNotFound = 0;   // records stored without their picture: the picture folder does not hold it
  wxArrayString notFoundPictures;  // "<record time>: <path looked for>" of the first kMostNamedPictures of them
  int unwritten = 0;          // records whose month file could not be written
  bool cancelled = false;     // a run stopped by its caller: a save then stores no record
};

enum class ImportMode { Check, Save };

// What a run tells its caller and asks it, from the thread it runs on: the records it reads from
// the lines, then (a save) the record it starts on and the month files it writes, and before each
// record whether to go on.
class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  // The record after `records` starts at line `line` of `lines` (a check analyses it, a save reads
  // it before it stores the first).
  virtual void Reading(ImportMode /*mode*/, int /*records*/, size_t /*line*/, size_t /*lines*/) {}
  // The record after `done` of `total` starts; `file` is the picture file it brings from the
  // picture folder, empty when it brings none.
  virtual void Starting(int done, int total, const wxString& file) = 0;
  // The records stored go into their month files, the month file after `done` of `total` now: from
  // the first on the run no longer stops (Stopped is asked once more after the call for the first).
  virtual void Writing(int /*done*/, int /*total*/) {}
  // True once the run is to stop. A stopped save stores no record: the records gathered are dropped
  // with the copies made of their pictures, the one whose pictures were being brought as well.
  virtual bool Stopped() = 0;
};

// An input file's lines as the reader gave them, with the lines it could not read as text: those
// holding bytes the encoding could not decode (each read as U+FFFD) or a zero byte (no text file's
// character: a file of another encoding, such as UTF-16).
struct ImportFileLines {
  wxArrayString lines;
  std::vector<size_t> undecodable;  // indexes into `lines`, ascending
};

// Runs the import over the file's lines as the reader gave them. A check run fails when a line held
// undecodable bytes or a native line was cut short; a save run stores what it can. A save run may
// run on a worker thread with an Index of its own: it shows no window, and a message box that a
// refused write into the diary asks for goes where platform::HeldMessages sends it.
ImportResult RunImport(Index& index, const ImportFileLines& file, const ImportOptions& options,
                       ImportMode mode, ImportProgress* progress = nullptr);

// Called on the thread of an import before each step it takes: the read of its file, and each
// record it checks, reads or stores, once the step was told (tests hold the work there); none by
// default.
void SetImportStepHook(const std::function<void()>& hook);

// The limits on an input file: bigger files, or files with a longer line, are refused.
constexpr long long kImportMaxFileBytes = 64LL * 1024 * 1024;
constexpr size_t kImportMaxLineChars = 1024 * 1024;

// Reads an input file for the import. False with an error text (translated) for a file that is too
// big or has too long a line; then the lines are empty.
bool LoadImportFile(Index& index, const wxString& path, const wxString& encoding, ImportFileLines& file,
                    wxString& error);

// The most characters a text field of the import dialog is given at once: the toolkit lays out
// what it is given on the window's thread.
constexpr size_t kImportMostShownChars = 128 * 1024;
// The file's lines as the file text shows them, each followed by a line break: the lines within the
// first `mostChars` characters (the first line in any case), then a line that tells how many lines
// are not shown. The import itself reads every line. A zero character is shown as its sign (U+2400),
// here and in the report.
wxString ImportInputForView(const wxArrayString& lines, size_t mostChars = kImportMostShownChars);
// A check's report as its view shows it: whole when it is short, else its beginning and its end (the
// record at which a failing check stopped) within `mostChars` characters, with a line between that
// tells how many lines are not shown.
wxString ImportReportForView(const wxString& report, size_t mostChars = kImportMostShownChars);

// The verdict of a check run, with the lines it could not read or found cut short.
wxString ImportCheckMessage(const ImportResult& result);

// The message shown after a run that skipped or refused something, or was cancelled; empty when
// nothing was.
wxString ImportSkippedMessage(const ImportResult& result);
// The message shown when a save run ends: the records stored, with what was skipped or refused, or
// that it was cancelled; empty when it stored and skipped nothing.
wxString ImportEndMessage(const ImportResult& result);
