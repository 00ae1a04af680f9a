#pragma once
// The record store: appends, finds, replaces, sorts and deletes records in their month files; keeps
// the record pictures and the pictures staged by an editor; runs the information-page check.

#include "engine/RecordImageFiles.h"
#include "engine/Start.h"

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>

#include <functional>
#include <map>

// The sizes of the medium and small portrait of a picture of `width` x `height`: the medium one
// 200 pixels on its longer side, the small one (made from the medium) 28 on its shorter side, both
// keeping the picture's proportions; no side under 1 pixel.
void PortraitSizes(int width, int height, wxSize& medium, wxSize& small);

class Memo : public Start {
 public:
  Memo();
  ~Memo() override;

  // Record store. Times come as record times; they are used to name folders and files only when
  // they read as a real date.
  // Makes the year folder and its picture folder when the year folder is missing. True when the
  // year folder exists afterwards; false for a year that is not four digits.
  bool MakeYearFolders(const wxString& year);
  // Full path of the month file of the time; makes the year folders and registers the month when
  // needed. Empty when the time is no date or the registration could not be stored.
  wxString GetMonthFileForTime(const wxString& time);
  // Adds the record to its month file (AddRecordInTimeOrder), registering the month first. The
  // record's time, or the empty text when it has no usable time or the month file (or its
  // registration) could not be read or written.
  wxString AppendRecord(const wxArrayString& keyLines);
  // Adds the record line to the month file of its time, which is written whole in time order
  // (record::TimeOrder: the line after the records of its own moment), in one write. The caller
  // makes the month ready first (GetMonthFileForTime, or its own registration). False, writing nothing, when the time names no month
  // or the month file cannot be read or written.
  bool AddRecordInTimeOrder(const wxString& line);
  // Adds the record lines, all of one month, to their month file as AddRecordInTimeOrder adds one:
  // the file read once and written once, whole, in time order (the added lines after the records of
  // their own moment, in their order). False, writing nothing, when there are none, their times do
  // not all name one month, or the month file cannot be read or written.
  bool AddRecordsInTimeOrder(const wxArrayString& lines);
  // Rewrites the month file of the time in time order (record::TimeOrder: records of one moment
  // keep their order). True when it was written; false, writing nothing, when it cannot be read.
  bool SortMonthFile(const wxString& time);
  // Finds the stored line of the record that `line` stands for, in the month file of its time:
  // `line` itself where it stands (the first of equal lines); else, unless `wholeLineOnly`, the one
  // line with its own id and time, where its year holds that id once (the record changed since
  // `line` was read). A year that holds an id more than once knows those records by their whole
  // lines alone (record::KnownByWholeLine). True when found; `stored` is that line, else empty.
  bool FindRecordLine(const wxString& line, wxString& stored, bool wholeLineOnly = false);
  // Replaces the stored record that `line` stands for (found as FindRecordLine finds it; without
  // `line`, the one of newLine's own id and time) with newLine, of the same month: that one line,
  // the month written in time order, every other line with its own bytes. True only when it was
  // found and the month file was written. A stored line holding bytes that are no UTF-8 keeps them
  // where the change does not reach them; where it does, nothing is written and `refused` is set
  // (month_bytes::Compose).
  bool UpdateRecord(const wxString& newLine, const wxString& line = wxString(), bool wholeLineOnly = false,
                    bool* refused = nullptr);
  // Removes the stored record that `line` stands for (found as FindRecordLine finds it): that one
  // line (the month written in time order), then the pictures that `line` names, each unless a record of the year still names it
  // (RemovePicturesNoRecordNames). True only when it was found and the month file was written (the
  // pictures stay when that write failed).
  bool DeleteRecord(const wxString& line, bool wholeLineOnly = false);
  // Removes the files `names` (plain file names) of the picture folder of the time's year, each
  // unless a record of that year names it (twins of earlier builds may share their pictures);
  // nothing when a month file of the year cannot be read. `written` as record::YearIds.
  void RemovePicturesNoRecordNames(const wxString& time, const wxArrayString& names,
                                   const std::map<wxString, wxArrayString>& written = {});

  // Pictures of records and staged pictures.
  bool StageImage(const wxString& source, const wxString& base);
  void ClearStagedImages(const wxString& base);
  bool GetStagedImage(int limit, wxString& staged, wxString& preview, const wxString& base);
  // True when a picture is staged under the base.
  bool HasStagedImage(const wxString& base);
  // Turns the staged picture into the record's original and display pictures, written together:
  // when either cannot be written, neither is (files of the same names keep their content), both
  // names come back empty and the result is false. Without a staged picture the existing name
  // stands for both when it is a plain file name (true), else false with both names empty: a
  // caller that staged a picture tells a failure from "no picture" by HasStagedImage. With
  // `replaced`, the files the pictures replaced are kept there until the record's line is stored.
  // A staged picture that cannot be read, or not fitted to the limit, is refused (false, nothing
  // written) and sets `notFitted`; a larger picture's original is a JPEG copy (a JPEG as it is).
  // PrepareRecordImages, then PutRecordImages.
  bool StoreRecordImages(const wxString& id, const wxString& time, const wxString& existing, int limit,
                         wxString& orgName, wxString& dispName, const wxString& base,
                         ReplacedFiles* replaced = nullptr, bool* notFitted = nullptr);
  // The picture staged under the base made ready as a record's files, its display copy within
  // `limit`: a picture within the limit is copied as it is, a larger one fitted into a JPEG and its
  // original kept as JPEG (a JPEG as it is, byte for byte). Nothing of the diary is written.
  // `stop`, looked at between the steps and by the decoder during each (engine/PictureDecoder.h),
  // ends the work within a step (kStopped).
  RecordImageFiles PrepareRecordImages(const wxString& base, int limit, const std::function<bool()>& stop = {});
  // Puts files made ready into the picture folder of the time's year under the record's names,
  // both or neither, as StoreRecordImages does. False, writing nothing and with both names empty,
  // when they are not ready, the id is not decimal or the time no real date.
  bool PutRecordImages(const wxString& id, const wxString& time, const RecordImageFiles& files, wxString& orgName,
                       wxString& dispName, ReplacedFiles* replaced = nullptr);
  // The picture folder of the time's year with a separator at the end; empty for a time that is
  // no real date.
  wxString GetImageDirOfTime(const wxString& time);
  // Full path of a record picture; empty when the id is not decimal, the time no real date or the
  // source's extension no plain extension.
  wxString MakeImagePath(const wxString& id, const wxString& time, const wxString& source,
                         const wxString& suffix);
  wxString MakePlainImagePath(const wxString& id, const wxString& time, const wxString& source);
  wxString MakeLinkImagePath(const wxString& id, const wxString& time, const wxString& source);
  wxString MakeOriginalImagePath(const wxString& id, const wxString& time, const wxString& source);
  int GetImageMaxSide(const wxString& path);
  bool FitImage(const wxString& path, int size, wxImage& image);
  void DeleteImageFiles(const wxString& date, const wxString& name1, const wxString& name2);
  // Writes the portrait pictures of the diary's picture folder from the picture at `path`:
  // "portrait_L.jpg" at its own size, "portrait_M.jpg" and "portrait_S.jpg" as PortraitSizes
  // gives them. False, writing nothing, when the path holds no picture that loads.
  bool WritePortraits(const wxString& path);

  // Information page.
  bool AdvanceRunCount();
  // The whole fetch of the news page ends after deadlineSeconds (the program always waits the
  // default; tests wait less).
  static constexpr int kNewsDeadlineSeconds = 10;
  bool FetchNews(long& version, long& number, wxString& message, int deadlineSeconds = kNewsDeadlineSeconds);
  // Whether info_address.cfg names an information page for the program's language.
  bool HasNewsAddress();
  bool FetchWeatherPage(const wxArrayString& settings, wxString& status);
  bool WriteLanguageEnglish();

 protected:
  // Record fields come in from import files too: they name files and folders only when they are
  // what they claim to be.
  // A record id: decimal digits only.
  static bool IsDecimalId(const wxString& id);
  // True when the time reads as a real date (and time); the value is then valid.
  bool TimeIsDate(const wxString& time, wxDateTime& value);
  // True when the stored line's own id and time fields are the given ones: ids compared as ids
  // (record::SameId), times as moments (record::SameMoment).
  bool HoldsRecord(const wxString& stored, const wxString& id, const wxString& time);

 private:
  // Writes the month file `name` with the lines (each standing for the line of the file it was read
  // as, or new) in time order (Config::WriteMonthFile: every line put out with its own bytes where
  // it stands unchanged): every writer of a month of the record store goes through here.
  bool WriteMonthInTimeOrder(const wxString& name, const std::vector<month_bytes::Written>& lines,
                             bool* refused = nullptr);
  // The position among `read` (the month file of the line's time) of the record that `line` stands
  // for, as FindRecordLine finds it; -1 for none.
  int PositionOfRecord(const month_bytes::Lines& read, const wxString& line, bool wholeLineOnly);
  // Makes the year folders and registers the month of a time that reads as a real date; false
  // (and nothing made) otherwise or when the registration could not be stored.
  bool PrepareMonthFile(const wxString& time, wxString& path);
  // The address info_address.cfg gives for the program's language; empty when it gives none.
  wxString NewsAddress();
};
