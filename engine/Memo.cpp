#include "engine/Memo.h"

#include "engine/DiaryLock.h"
#include "engine/KeptCopies.h"
#include "engine/Paths.h"
#include "engine/Pictures.h"
#include "engine/RecordFormat.h"
#include "engine/RecordIds.h"
#include "engine/StagedPictureRuns.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool AllDigits(const wxString& text, size_t length) {
  if (text.length() != length) return false;
  for (wxUniChar c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// An extension made of letters and digits only.
bool IsPlainExtension(const wxString& ext) {
  if (ext.empty()) return false;
  for (wxUniChar c : ext) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The text after the last "." (the whole text when it has none), in lower case.
wxString LowerExtension(const wxString& name) { return name.AfterLast('.').Lower(); }

bool RemoveIfFile(const wxString& path) {
  if (!wxFileName::FileExists(path) || !DiaryLock::AllowsWritingIn(paths::FolderOf(path))) return false;
  return std::remove(static_cast<const char*>(path.fn_str())) == 0;
}

bool MakeOneFolder(const wxString& path) {
  if (wxDirExists(path)) return true;
  if (!DiaryLock::AllowsWritingIn(paths::FolderOf(path))) return false;
  wxLogNull quiet;
  return wxFileName::Mkdir(path, 0777) || wxDirExists(path);
}

}  // namespace

Memo::Memo() = default;
Memo::~Memo() = default;

// ---- checks of record fields ----

bool Memo::IsDecimalId(const wxString& id) { return !id.empty() && AllDigits(id, id.length()); }

bool Memo::TimeIsDate(const wxString& time, wxDateTime& value) {
  return ParseDateTimeText(time, value) && value.IsValid();
}

// ---- record store ----

bool Memo::MakeYearFolders(const wxString& year) {
  if (!AllDigits(year, 4)) return false;
  const wxString yearDir = GetDataPath(year);
  if (!wxDirExists(yearDir) && !MakeOneFolder(yearDir)) return false;
  // A year folder can exist without its picture folder (a month file written by hand or copied).
  const wxString imageDir = GetImageDirOfYear(year);
  if (!wxDirExists(imageDir)) MakeOneFolder(imageDir);
  return true;
}

bool Memo::PrepareMonthFile(const wxString& time, wxString& path) {
  path.clear();
  wxDateTime value;
  const wxString name = record::MonthFileNameOfTime(time);
  if (name.empty() || !TimeIsDate(time, value)) return false;
  if (!MakeYearFolders(GetYearOf(name))) return false;
  const wxString monthPath = GetMonthFilePath(name);
  const wxString registration = "GEN_DATA_FILE=" + name;
  bool registered = false;
  for (const wxString& line : LoadSettings()) {
    if (line.Find(registration) != wxNOT_FOUND) registered = true;
  }
  // A month registered already is not registered again (a second line would load it twice),
  // also when its file is missing.
  if (!registered) {
    wxArrayString change;
    change.Add("NEW_GEN_DATA_FILE=" + name);
    if (!SaveSettings(change)) return false;
  }
  path = monthPath;
  return true;
}

wxString Memo::GetMonthFileForTime(const wxString& time) {
  wxString path;
  PrepareMonthFile(time, path);
  return path;
}

wxString Memo::AppendRecord(const wxArrayString& keyLines) {
  // The time is taken from the line as built, so the record lands in the month its line names.
  const wxString line = MakeRecordLine(keyLines);
  const wxString time = GetRecordField(line, "time");
  if (time.empty()) return wxString();
  wxString path;
  if (!PrepareMonthFile(time, path)) return wxString();
  if (!AddRecordInTimeOrder(line)) return wxString();
  return time;
}

bool Memo::AddRecordInTimeOrder(const wxString& line) { return AddRecordsInTimeOrder(wxArrayString(1, &line)); }

bool Memo::AddRecordsInTimeOrder(const wxArrayString& lines) {
  if (lines.empty()) return false;
  const wxString name = record::MonthFileNameOfTime(GetRecordField(lines[0], "time"));
  if (name.empty()) return false;
  for (const wxString& line : lines)
    if (record::MonthFileNameOfTime(GetRecordField(line, "time")) != name) return false;
  month_bytes::Lines read;
  // A month that cannot be read is not written over with the added lines.
  if (!ReadMonthLines(name, read)) return false;
  wxArrayString added;
  added.reserve(lines.size());
  for (wxString line : lines) {
    while (line.EndsWith("\n") || line.EndsWith("\r")) line.RemoveLast();
    added.Add(line);
  }
  std::vector<month_bytes::Written> written = month_bytes::AsTheyStand(read);
  for (const wxString& line : added) written.push_back({&line, nullptr});
  return WriteMonthInTimeOrder(name, written);
}

bool Memo::SortMonthFile(const wxString& time) {
  const wxString name = record::MonthFileNameOfTime(time);
  month_bytes::Lines read;
  if (name.empty() || !ReadMonthLines(name, read)) return false;
  return WriteMonthInTimeOrder(name, month_bytes::AsTheyStand(read));
}

bool Memo::WriteMonthInTimeOrder(const wxString& name, const std::vector<month_bytes::Written>& lines, bool* refused) {
  std::vector<month_bytes::Written> ordered;
  ordered.reserve(lines.size());
  for (size_t position : RecordTimeOrder(lines)) ordered.push_back(lines[position]);
  return WriteMonthFile(name, ordered, refused);
}

// A stored line is the record meant when its own id and time fields are the record's, the ids
// compared as ids and the times as moments: the record 1001 never matches 11001, 0007 is 7, a line
// of an older layout whose id is written "ID:1001" still matches 1001, and a time whose weekday was
// written in the other language is the same time.
bool Memo::HoldsRecord(const wxString& stored, const wxString& id, const wxString& time) {
  return record::SameId(GetRecordField(stored, "id"), id) && record::SameMoment(GetRecordField(stored, "time"), time);
}

int Memo::PositionOfRecord(const month_bytes::Lines& read, const wxString& line, bool wholeLineOnly) {
  for (size_t i = 0; i < read.size(); ++i)
    if (record::SameLine(read[i].text, line)) return static_cast<int>(i);
  if (wholeLineOnly) return -1;
  const wxString id = GetRecordField(line, "id");
  const wxString time = GetRecordField(line, "time");
  int found = -1;
  for (size_t i = 0; i < read.size(); ++i) {
    if (!HoldsRecord(read[i].text, id, time)) continue;
    // Two lines of one id and time: twins, which only their whole lines tell apart.
    if (found >= 0) return -1;
    found = static_cast<int>(i);
  }
  if (found < 0) return -1;
  // A twin elsewhere in the year: the line found may be the other one, under this one's time.
  const wxString name = record::MonthFileNameOfTime(time);
  return record::KnownByWholeLine(read[found].text, {{name, month_bytes::TextsOf(read)}}) ? -1 : found;
}

bool Memo::FindRecordLine(const wxString& line, wxString& stored, bool wholeLineOnly) {
  stored.clear();
  const wxString name = record::MonthFileNameOfTime(GetRecordField(line, "time"));
  month_bytes::Lines read;
  if (name.empty() || !ReadMonthLines(name, read)) return false;
  const int at = PositionOfRecord(read, line, wholeLineOnly);
  if (at < 0) return false;
  stored = read[at].text;
  return true;
}

bool Memo::UpdateRecord(const wxString& newLine, const wxString& line, bool wholeLineOnly, bool* refused) {
  if (refused) *refused = false;
  const wxString& meant = line.empty() ? newLine : line;
  const wxString name = record::MonthFileNameOfTime(GetRecordField(meant, "time"));
  month_bytes::Lines read;
  if (name.empty() || !ReadMonthLines(name, read)) return false;
  const int at = line.empty() ? PositionOfRecord(read, newLine, false) : PositionOfRecord(read, line, wholeLineOnly);
  if (at < 0) return false;
  // The stored line found is the one the new line is a change of: its bytes are kept where the
  // change does not reach them.
  std::vector<month_bytes::Written> written = month_bytes::AsTheyStand(read);
  written[at].text = &newLine;
  return WriteMonthInTimeOrder(name, written, refused);
}

bool Memo::DeleteRecord(const wxString& line, bool wholeLineOnly) {
  const wxString time = GetRecordField(line, "time");
  const wxString name = record::MonthFileNameOfTime(time);
  month_bytes::Lines read;
  if (name.empty() || !ReadMonthLines(name, read)) return false;
  const int at = PositionOfRecord(read, line, wholeLineOnly);
  // A record that stays in its month (not found there, the file unreadable or not rewritten)
  // keeps its pictures.
  if (at < 0) return false;
  std::vector<month_bytes::Written> written = month_bytes::AsTheyStand(read);
  written.erase(written.begin() + at);
  if (!WriteMonthInTimeOrder(name, written)) return false;
  read.erase(read.begin() + at);
  wxArrayString pictures;
  pictures.Add(GetRecordField(line, "image"));
  pictures.Add(GetRecordField(line, "imageorg"));
  RemovePicturesNoRecordNames(time, pictures, {{name, month_bytes::TextsOf(read)}});
  return true;
}

void Memo::RemovePicturesNoRecordNames(const wxString& time, const wxArrayString& names,
                                       const std::map<wxString, wxArrayString>& written) {
  wxArrayString plain;
  for (const wxString& name : names)
    if (IsPlainFileName(name)) plain.Add(name);
  const wxString year = time.Left(4);
  if (plain.empty() || !AllDigits(year, 4)) return;
  const record::YearIds records(year, written, true);
  if (!records.Unreadable().empty()) return;
  const wxString folder = GetImageDirOfYear(year) + m_separator;
  for (const wxString& name : plain)
    if (!records.NamesPicture(name)) RemoveIfFile(folder + name);
}

// ---- staged pictures ----

bool Memo::StageImage(const wxString& source, const wxString& base) {
  ClearStagedImages(base);
  wxString ext = LowerExtension(source);
  RemoveIfFile(base + "_org.txt");
  if (!record::IsPictureExtension(ext)) return true;
  if (ext == "jpeg") ext = "jpg";
  const wxString copy = base + "_org." + ext;
  // Copied before any check of the picture itself: only within the bound of a picture file.
  if (CopyPictureReplacing(source, copy)) WriteText(base + "_org.txt", copy);
  return true;
}

void Memo::ClearStagedImages(const wxString& base) {
  for (size_t i = 0; i < staged_pictures::kSuffixCount; ++i) RemoveIfFile(base + staged_pictures::kSuffixes[i]);
}

bool Memo::GetStagedImage(int limit, wxString& staged, wxString& preview, const wxString& base) {
  if (!HasStagedImage(base)) return false;
  staged = ReadFirstLine(base + "_org.txt");
  preview = base + "_dia.jpg";
  if (!wxFileName::FileExists(staged)) return false;
  wxString destination = base + "_dia.jpg";
  preview = CopyImageLimited(staged, destination, limit);
  return true;
}

// ---- record pictures ----

bool Memo::HasStagedImage(const wxString& base) { return wxFileName::FileExists(base + "_org.txt"); }

bool Memo::StoreRecordImages(const wxString& id, const wxString& time, const wxString& existing, int limit,
                             wxString& orgName, wxString& dispName, const wxString& base, ReplacedFiles* replaced,
                             bool* notFitted) {
  orgName.clear();
  dispName.clear();
  if (notFitted) *notFitted = false;
  if (!HasStagedImage(base)) {
    if (!IsPlainFileName(existing)) return false;
    orgName = existing;
    dispName = existing;
    return true;
  }
  wxDateTime date;
  if (!IsDecimalId(id) || !TimeIsDate(time, date)) return false;
  const RecordImageFiles files = PrepareRecordImages(base, limit);
  if (notFitted) *notFitted = files.state == RecordImageFiles::State::kNotFitted;
  return PutRecordImages(id, time, files, orgName, dispName, replaced);
}

RecordImageFiles Memo::PrepareRecordImages(const wxString& base, int limit, const std::function<bool()>& stop) {
  using State = RecordImageFiles::State;
  RecordImageFiles files;
  if (!HasStagedImage(base)) return files;
  const pictures::StopDecodingWhen decoding(stop);
  auto stopped = [&stop] { return stop && stop(); };
  // A step that failed because the job stopped is no failure of the picture.
  auto end = [&files, &stopped](State state) {
    files = RecordImageFiles();
    files.state = stopped() ? State::kStopped : state;
    return files;
  };
  const wxString staged = ReadFirstLine(base + "_org.txt");
  const wxString ext = LowerExtension(staged);
  if (!wxFileName::FileExists(staged) || !IsPlainExtension(ext)) return end(State::kNotMade);
  // A picture that cannot be read, or not fitted to the limit, is refused: its file stored whole as
  // the display copy would be one that no page can show.
  const wxSize size = pictures::PictureSize(staged);
  if (size.x <= 0 || size.y <= 0) return end(State::kNotFitted);
  if (stopped()) return end(State::kStopped);
  if (size.x <= limit && size.y <= limit) {
    if (!ReadFileBytes(staged, files.original, pictures::kMostPictureFileBytes)) return end(State::kNotMade);
    files.display = files.original;
    files.originalExtension = ext;
    files.displayExtension = ext;
  } else {
    // No display copy is asked for below a limit of one pixel.
    if (limit >= 1) {
      wxImage fitted;
      if (!FitImage(staged, limit, fitted)) return end(State::kNotFitted);
      if (stopped()) return end(State::kStopped);
      if (!EncodeJpeg(fitted, files.display)) return end(State::kNotMade);
      files.displayExtension = "jpg";
    }
    if (stopped()) return end(State::kStopped);
    // The original is kept as JPEG: a JPEG as it is, byte for byte (a photo's full size need not be
    // decoded again), any other picture written as JPEG.
    if (!ReadFileBytes(staged, files.original, pictures::kMostPictureFileBytes) ||
        !pictures::GuardAllows(wxBITMAP_TYPE_JPEG, files.original)) {
      files.original.clear();
      wxImage picture;
      if (!pictures::LoadPicture(staged, picture)) return end(State::kNotFitted);
      if (stopped()) return end(State::kStopped);
      if (!EncodeJpeg(picture, files.original)) return end(State::kNotMade);
    }
    files.originalExtension = "jpg";
  }
  if (stopped()) return end(State::kStopped);
  files.state = State::kReady;
  return files;
}

bool Memo::PutRecordImages(const wxString& id, const wxString& time, const RecordImageFiles& files,
                           wxString& orgName, wxString& dispName, ReplacedFiles* replaced) {
  orgName.clear();
  dispName.clear();
  wxDateTime date;
  if (files.state != RecordImageFiles::State::kReady || !IsDecimalId(id) || !TimeIsDate(time, date)) return false;
  const wxString year = date.Format("%Y");
  if (!MakeYearFolders(year)) return false;
  const wxString folder = GetImageDirOfYear(year) + m_separator;
  const wxString stem = record::PictureDateOfTime(time) + "_" + id;
  const wxString org = stem + "_org." + files.originalExtension;
  const wxString disp = files.displayExtension.empty() ? wxString() : stem + "_lin." + files.displayExtension;
  auto bytesOf = [](const std::string& bytes) {
    return [&bytes](const wxString& tempPath) { return WriteBytesTo(tempPath, bytes); };
  };
  std::vector<FileWrite> writes;
  if (!disp.empty()) writes.push_back({folder + disp, bytesOf(files.display)});
  writes.push_back({folder + org, bytesOf(files.original)});
  // Both files or neither: a record never names a picture that was not written, and a stored
  // record's own files of the same names stay as they were when the disk is full.
  if (!ReplaceFilesUsing(writes, kKeepMode, replaced)) return false;
  orgName = org;
  dispName = disp;
  return true;
}

wxString Memo::GetImageDirOfTime(const wxString& time) {
  wxDateTime value;
  const wxString year = time.Left(4);
  if (!AllDigits(year, 4) || !TimeIsDate(time, value)) return wxString();
  return GetImageDirOfYear(year) + m_separator;
}

wxString Memo::MakeImagePath(const wxString& id, const wxString& time, const wxString& source,
                             const wxString& suffix) {
  const wxString folder = GetImageDirOfTime(time);
  if (folder.empty() || !IsDecimalId(id)) return wxString();
  if (suffix.Find('/') != wxNOT_FOUND || suffix.Find('\\') != wxNOT_FOUND || suffix.Find("..") != wxNOT_FOUND) {
    return wxString();
  }
  const wxString ext = source.empty() ? wxString("jpg") : LowerExtension(source);
  if (!IsPlainExtension(ext)) return wxString();
  return folder + record::PictureDateOfTime(time) + "_" + id + suffix + ext;
}

wxString Memo::MakePlainImagePath(const wxString& id, const wxString& time, const wxString& source) {
  return MakeImagePath(id, time, source, ".");
}

wxString Memo::MakeLinkImagePath(const wxString& id, const wxString& time, const wxString& source) {
  return MakeImagePath(id, time, source, "_lin.");
}

wxString Memo::MakeOriginalImagePath(const wxString& id, const wxString& time, const wxString& source) {
  return MakeImagePath(id, time, source, "_org.");
}

int Memo::GetImageMaxSide(const wxString& path) {
  const wxSize size = pictures::PictureSize(path);
  return std::max(size.x, size.y);
}

bool Memo::FitImage(const wxString& path, int size, wxImage& image) {
  return pictures::LoadFittedPicture(path, size, image);
}

void PortraitSizes(int width, int height, wxSize& medium, wxSize& small) {
  const double ratio = width > 0 ? static_cast<double>(height) / width : 1.0;
  if (ratio < 1) {
    medium = wxSize(200, static_cast<int>(200 * ratio));
    small = wxSize(static_cast<int>(28 / ratio), 28);
  } else {
    medium = wxSize(static_cast<int>(200 / ratio), 200);
    small = wxSize(28, static_cast<int>(28 * ratio));
  }
  // Scaling to a side of 0 is impossible: a very long picture keeps one pixel there.
  medium.IncTo(wxSize(1, 1));
  small.IncTo(wxSize(1, 1));
}

bool Memo::WritePortraits(const wxString& path) {
  wxImage picture;
  if (!pictures::LoadPicture(path, picture)) return false;
  wxSize mediumSize;
  wxSize smallSize;
  PortraitSizes(picture.GetWidth(), picture.GetHeight(), mediumSize, smallSize);
  const wxString folder = m_imgDir + m_separator;
  SaveJpegReplacing(picture, folder + "portrait_L.jpg");
  const wxImage medium = picture.Scale(mediumSize.x, mediumSize.y, wxIMAGE_QUALITY_NORMAL);
  SaveJpegReplacing(medium, folder + "portrait_M.jpg");
  SaveJpegReplacing(medium.Scale(smallSize.x, smallSize.y, wxIMAGE_QUALITY_NORMAL), folder + "portrait_S.jpg");
  return true;
}

void Memo::DeleteImageFiles(const wxString& date, const wxString& name1, const wxString& name2) {
  wxDateTime value;
  if (!TimeIsDate(date, value)) return;
  const wxString year = value.Format("%Y");
  if (!MakeYearFolders(year)) return;
  const wxString folder = GetImageDirOfYear(year) + m_separator;
  if (IsPlainFileName(name2)) RemoveIfFile(folder + name2);
  if (IsPlainFileName(name1)) RemoveIfFile(folder + name1);
}
