#include "engine/Start.h"

#include "engine/RecordFormat.h"

#include <deque>
#include <set>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>

namespace {

const unsigned long kLargestSettingsFile = 1024 * 1024;

}  // namespace

Start::Start() = default;
Start::~Start() = default;

wxArrayString Start::GetMonthFileNames(const wxArrayString& settingLines) const {
  wxArrayString names;
  std::set<wxString> listed;
  for (const wxString& line : settingLines) {
    wxString name;
    // Anything else in the registry stays in the file but is never turned into a path.
    if (!GetRegisteredName(line, name) || !record::IsMonthFileName(name)) continue;
    if (listed.insert(name).second) names.Add(name);
  }
  return names;
}

wxArrayString Start::GetViewLines(const wxArrayString& settingLines) const {
  wxArrayString lines;
  for (const wxString& line : settingLines) {
    if (line.Find("VIEW_") == wxNOT_FOUND) continue;
    wxString copy = line;
    copy.Replace("\\", "/");
    lines.Add(copy);
  }
  return lines;
}

wxArrayString Start::ReadMonthFiles(const wxArrayString& names) const {
  // Each line is decoded once, straight into the one list handed back; a month listed twice is
  // read once.
  std::deque<wxString> records;
  std::set<wxString> read;
  for (const wxString& name : names)
    if (record::IsMonthFileName(name) && read.insert(name).second) AddTextLines(GetMonthFilePath(name), records);
  return MoveToList(records);
}

void Start::LoadAllRecords(const wxArrayString& names, wxArrayString& records) const {
  wxArrayString read = ReadMonthFiles(names);
  records.swap(read);
}

bool Start::IsDiarySettingsFile(const wxString& path) const {
  if (!wxFileName::FileExists(path)) return false;
  if (wxFileName(path).GetFullName() == kSettingsFileName) return true;
  // A settings file is a few kilobytes; a large file picked by mistake is not read whole.
  const wxULongLong size = wxFileName::GetSize(path);
  if (size == wxInvalidSize || size > kLargestSettingsFile) return false;
  for (const wxString& line : ReadTextLines(path))
    if (line.StartsWith("GEN_DIARY_ID=")) return true;
  return false;
}

DiaryLocation Start::SettleDiaryLocation() const {
  if (wxFileName::FileExists(m_currentCfgPath)) {
    wxString path;
    return GetCurrentConfigPath(path) ? DiaryLocation::Named : DiaryLocation::Lost;
  }
  if (wxFileName::FileExists(m_settingsFilePath)) {
    SetCurrentConfigPath(m_settingsFilePath);
    return DiaryLocation::Adopted;
  }
  return CreateNewDiary(m_programDir) ? DiaryLocation::Created : DiaryLocation::NotCreated;
}
