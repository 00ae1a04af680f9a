#include "engine/Start.h"

#include "engine/Platform.h"
#include "engine/RecordFormat.h"

#include <vector>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

namespace {

const char kDataFileMarker[] = "GEN_DATA_FILE=";
const unsigned long kLargestSettingsFile = 1024 * 1024;

void ShowMessage(const wxString& text, const wxString& caption) {
  platform::MessageBox(text, caption, wxOK | wxCENTRE);
}

}  // namespace

Start::Start() = default;
Start::~Start() = default;

wxArrayString Start::GetMonthFileNames(const wxArrayString& settingLines) const {
  wxArrayString names;
  for (const wxString& line : settingLines) {
    if (line.Find(kDataFileMarker) == wxNOT_FOUND) continue;
    wxString name = line;
    name.Replace(kDataFileMarker, wxString());
    // Anything else in the registry stays in the file but is never turned into a path.
    if (record::IsMonthFileName(name)) names.Add(name);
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
  // A whole diary is tens of megabytes of text: size the list once instead of letting it grow
  // (every growth copies each string held so far).
  std::vector<wxArrayString> months;
  months.reserve(names.size());
  size_t total = 0;
  for (const wxString& name : names) {
    months.push_back(ReadMonthFile(name));
    total += months.back().size();
  }
  wxArrayString records;
  records.Alloc(total);
  for (const wxArrayString& month : months)
    for (const wxString& line : month) records.Add(line);
  return records;
}

void Start::LoadAllRecords(const wxArrayString& names, wxArrayString& records) const {
  wxArrayString read = ReadMonthFiles(names);
  records.swap(read);
}

bool Start::IsDiarySettingsFile(const wxString& path) const {
  if (!wxFileName::FileExists(path)) return false;
  if (wxFileName(path).GetFullName() == m_settingsFileName) return true;
  // A settings file is a few kilobytes; a large file picked by mistake is not read whole.
  const wxULongLong size = wxFileName::GetSize(path);
  if (size == wxInvalidSize || size > kLargestSettingsFile) return false;
  for (const wxString& line : ReadTextLines(path))
    if (line.StartsWith("GEN_DIARY_ID=")) return true;
  return false;
}

bool Start::CheckDiaryLocation() const {
  if (wxFileName::FileExists(m_currentCfgPath)) {
    wxString path;
    if (GetCurrentConfigPath(path)) return false;

    ShowMessage(_("Location of the diary data cannot be determined.\nPlease specify the folder of the diary."),
                "Message");
    wxFileDialog dialog(nullptr, _("Select a different setting that existed (Please select the \"kestrum.cfg\")"),
                        "./", wxEmptyString,
                        _("kestrum config file (kestrum.cfg)|kestrum.cfg|Config files (*.cfg)|*.cfg|ALL file (*.*)|*"),
                        wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxString chosen = wxFileName(dialog.GetPath()).GetAbsolutePath();
    if (chosen.empty() || !wxFileName::FileExists(chosen)) return false;

    if (!IsDiarySettingsFile(chosen)) {
      ShowMessage(wxString::Format(_("The chosen file is not the settings file of a diary:\n%s\nNothing has been changed."),
                                   chosen),
                  "Message");
      return false;
    }
    if (!SetCurrentConfigPath(chosen)) {
      ShowMessage(wxString::Format(_("The choice could not be stored in:\n%s"), m_currentCfgPath), "Message");
    }
    return false;
  }

  if (wxFileName::FileExists(m_settingsFilePath)) {
    SetCurrentConfigPath(m_settingsFilePath);
    return false;
  }

  if (!CreateNewDiary(m_programDir)) {
    ShowMessage(wxString::Format(_("The diary could not be created in this folder:\n%s"),
                                 m_programDir + m_separator + m_diaryDirName),
                "Message");
    return false;
  }
  ShowMessage(_("If you are new user, You can use it at continuance.\nWhen you change the preservation place of the "
                "diary \nin new one, or when past diary data exist,\nyou choose [setting], and change folder.\nThe "
                "preservation places of the current diary are\nas follows.\n") +
                  m_programDir,
              _("*** Thank you for your using this software. ***"));
  return true;
}
