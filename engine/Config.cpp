#include "engine/Config.h"

#include "engine/Paths.h"
#include "engine/RecordFormat.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The settings file in file order: a null key marks a section's own comment line; every later
// section is opened by "# " and then that comment line.
struct SettingEntry {
  const char* key;
  const char* text;  // the default value, or the section comment
};

const SettingEntry kSettingTable[] = {
    {nullptr, "# 一般 GEN_"},
    {"GEN_DIARY_ID", u8""},
    {"GEN_DIARY_NAME", u8"Tavimor"},
    {"GEN_VERSION", u8"4.001.000"},
    {"GEN_PREFECTURAL", u8"Tokyo"},
    {"GEN_LANGUAGE", u8"ja_JP"},
    {"GEN_DATA_LAST_ID", u8"1000"},
    {"GEN_BACKUP_DIR", u8""},
    {"GEN_BACKUP_DIR_2", u8""},
    {"GEN_SECOND_BACKUP", u8"OFF"},
    {"GEN_INFO_NUMBER", u8"0"},
    {"GEN_GET_INFO", u8"YES"},
    {"GEN_RUN_COUNT", u8"0"},
    {"GEN_RESET_COUNT", u8"10"},
    {"GEN_BIRTHDAY", u8""},
    {"GEN_ZIPTYPE", u8"zip"},
    {"GEN_START_MEMO", u8"OFF"},
    {"GEN_START_TOKI", u8"OFF"},
    {"GEN_START_DIARY", u8"OFF"},
    {"GEN_START_RENYO", u8"OFF"},
    {"GEN_START_VGT_FILE", u8"OFF"},
    {"GEN_START_VGT_DIARY", u8"OFF"},
    {"GEN_START_VGT_FILELIST", u8"OFF"},
    {"GEN_START_VGT_DIARYLIST", u8"OFF"},
    {"GEN_START_SAIJIKI", u8"OFF"},
    {"GEN_WAREKI", u8"2019:令和,1989:平成,1926:昭和,1912:大正,1868:明治,1865:慶應,1864:元治,1861:文久,1860:万延,"},
    {nullptr, "# 記録 MEMO_"},
    {"MEMO_FONT", u8"12"},
    {"MEMO_PORTRAIT", u8"OFF"},
    {"MEMO_PORTRAIT_DIR", u8""},
    {"MEMO_TEXT_ENCORD", u8"CP932"},
    {"MEMO_START_KEYWORD", u8""},
    {"MEMO_START_TEXT", u8""},
    {"MEMO_IMAGE_SIZE_MAX", u8"520"},
    {"MEMO_IMAGE_SIZE_FIX", u8"200"},
    {"MEMO_IMAGE_SIZE_MIN", u8"40"},
    {"MEMO_IMAGELINK_STYLE", u8"True"},
    {"MEMO_FRAME_SIZE_WIDTH", u8"740"},
    {"MEMO_FRAME_SIZE_HEIGHT", u8"400"},
    {"MEMO_START_TITLE", u8""},
    {"MEMO_START_IMAGE_SIZE", u8"200"},
    {"MEMO_START_IMAGE_POSITION", u8"L"},
    {nullptr, "# 閲覧 VIEW_"},
    {"VIEW_STEP", u8"5"},
    {"VIEW_FONT", u8"12"},
    {"VIEW_MOON_AGE", u8"NULL"},
    {"VIEW_CUSTOM_BGCOLOR", u8""},
    {"VIEW_SEPARATOR", u8"HR"},
    {"VIEW_DECORATION", u8"NO"},
    {"VIEW_BACK", u8"COLOR"},
    {"VIEW_COLOR_BACK", u8"white"},
    {"VIEW_COLOR_FONT", u8"black"},
    {"VIEW_COLOR_DECO_BACK", u8"white"},
    {"VIEW_IMAGE_DIR", u8""},
    {"VIEW_IMAGE_SEPARATOR", u8""},
    {"VIEW_IMAGE_BACK", u8""},
    {"VIEW_IMAGE_TOP", u8""},
    {"VIEW_IMAGE_BUTTOM", u8""},
    {"VIEW_IMAGE_SIZE_X", u8"200"},
    {"VIEW_IMAGE_SIZE_Y", u8"150"},
    {"VIEW_WEATHER_TRANSPARENT", u8"YES"},
    {"ViewToki_FrameSizeWidth", u8"706"},
    {"ViewToki_FrameSizeHeight", u8"706"},
    {"ViewToki_Design", u8""},
    {"ViewDiary_FrameSizeWidth", u8"706"},
    {"ViewDiary_FrameSizeHeight", u8"706"},
    {"ViewDiary_Design", u8""},
    {nullptr, "# 閲覧 GridText"},
    {"GridTextFiler_FrameSizeWidth", u8"630"},
    {"GridTextFiler_FrameSizeHeight", u8"700"},
    {"GridTextFiler_CellBackgroundColour", u8"#B8B9F7"},
    {"GridTextFiler_CellSizeWidth", u8"180"},
    {"GridTextFiler_CellSizeHeight", u8"65"},
    {"GridTextFiler_WordSize", u8"17"},
    {"GridTextFiler_LineSize", u8"4"},
    {"GridTextFiler_MouseButtonLeftClick", u8"Memo"},
    {"GridTextFiler_MouseButtonRightClick", u8"MultiViewer"},
    {"GridTextFiler_ContentsOftheCell", u8"Thema&Diary"},
    {"GridTextDiary_FrameSizeWidth", u8"630"},
    {"GridTextDiary_FrameSizeHeight", u8"700"},
    {"GridTextDiary_CellBackgroundColour", u8"#B8F7B8"},
    {"GridTextDiary_CellSizeWidth", u8"180"},
    {"GridTextDiary_CellSizeHeight", u8"65"},
    {"GridTextDiary_WordSize", u8"17"},
    {"GridTextDiary_LineSizeOne", u8"4"},
    {"GridTextDiary_LineSizeTwo", u8"2"},
    {"GridTextDiary_LineSizeThree", u8"1"},
    {"GridTextDiary_LineSizeFour", u8"1"},
    {"GridTextDiary_MouseButtonLeftClick", u8"Memo"},
    {"GridTextDiary_MouseButtonRightClick", u8"MultiViewer"},
    {"GridTextDiary_FullYearorCompression", u8"Full"},
    {"GridTextFileList_FrameSizeWidth", u8"630"},
    {"GridTextFileList_FrameSizeHeight", u8"700"},
    {"GridTextFileList_CellBackgroundColour", u8"#B8F7B8"},
    {"GridTextFileList_MouseButtonLeftClick", u8"Memo"},
    {"GridTextFileList_MouseButtonRightClick", u8"MultiViewer"},
    {"GridTextFileList_ContentsOftheCell", u8"Thema&Diary"},
    {"GridTextFileList_ColSize_Number", u8"100"},
    {"GridTextFileList_ColSize_Date", u8"170"},
    {"GridTextFileList_ColSize_Contents", u8"250"},
    {"GridTextFileList_NumberToTransfer", u8"3"},
    {"GridTextDiaryList_FrameSizeWidth", u8"630"},
    {"GridTextDiaryList_FrameSizeHeight", u8"700"},
    {"GridTextDiaryList_CellBackgroundColour", u8"#B8F7B8"},
    {"GridTextDiaryList_MouseButtonLeftClick", u8"Memo"},
    {"GridTextDiaryList_MouseButtonRightClick", u8"MultiViewer"},
    {"GridTextDiaryList_ContentsOftheCell", u8"Thema&Diary"},
    {"GridTextDiaryList_ColSize_Number", u8"100"},
    {"GridTextDiaryList_ColSize_Date", u8"170"},
    {"GridTextDiaryList_ColSize_Contents", u8"250"},
    {"GridTextDiaryList_NumberToTransfer", u8"3"},
    {nullptr, "# 歳時記 Saijiki_"},
    {"Saijiki_FrameSizeWidth", u8"910"},
    {"Saijiki_FrameSizeHeight", u8"605"},
    {"Saijiki_CellSizeWidth", u8"120"},
    {"Saijiki_CellSizeHeight", u8"40"},
    {"Saijiki_LabelSizeWidth", u8"50"},
    {"Saijiki_LabelSizeHeight", u8"50"},
    {"Saijiki_APeriodOfYears", u8"7"},
    {nullptr, "# マルチビューアー MultiViewer_"},
    {"MultiViewer_FrameSizeWidth", u8"600"},
    {"MultiViewer_FrameSizeHeight", u8"600"},
    {"MultiViewer_Design", u8""},
    {nullptr, "# テキストビューアー TextViewer_"},
    {"TextViewer_FrameSizeWidth", u8"600"},
    {"TextViewer_FrameSizeHeight", u8"600"},
    {nullptr, "# 編集 EDIT_"},
    {"EDIT_FONT", u8"12"},
};

const char kDataFileKey[] = "GEN_DATA_FILE";
const char kNewDataFileKey[] = "NEW_GEN_DATA_FILE";
const char kVersionKey[] = "GEN_VERSION";

bool IsTableKey(const wxString& key) {
  for (const SettingEntry& entry : kSettingTable)
    if (entry.key && key == entry.key) return true;
  return false;
}

// Ordinal comparison of the UTF-16 code units of two texts.
std::u16string Utf16Of(const wxString& text) {
  std::u16string out;
  for (const wxUniChar c : text) {
    const wxUint32 cp = c.GetValue();
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

bool LessUtf16(const wxString& a, const wxString& b) { return Utf16Of(a) < Utf16Of(b); }

// Removes U+0007 from a value and either turns line breaks into U+0008 (diary text) or drops them,
// so that nothing a user typed can end a field or the line early. A zero character (from a file of
// another encoding forced in) goes too: no text field can show a text that holds one, so a window
// would show the record empty.
wxString CleanRecordValue(const wxString& value, bool diary) {
  wxString out;
  out.reserve(value.length());
  const size_t n = value.length();
  for (size_t i = 0; i < n; ++i) {
    const wxUniChar c = value[i];
    if (c == record::kFieldEnd || c == 0) continue;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < n && value[i + 1] == '\n') ++i;
      if (diary) out += record::kLineBreak;
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

namespace {

// What the engine keeps of the open diary from one call to the next, each part with what it was
// made from. Nearly every call of the facade needs the paths, which come from the working folder
// and its current.cfg; building them reads current.cfg and joins some forty texts. Every write
// replaces a file through a rename, so a file that changed always has another identity.
struct KeptDiary {
  std::mutex mutex;
  // The paths built last, with the identity of "current.cfg" in the working folder taken before
  // it was read, and the settings file it named.
  std::shared_ptr<const Config> paths;
  LoadSave::FileIdentity currentCfg;
  std::string settingsFile;  // in the file system's encoding
  wxString settingsPath;
  bool selected = false;     // whether that settings file existed
  // The settings path made of current.cfg's line in a program folder.
  wxString namedLine, namedFolder, namedPath;
  // The answers given by key for the settings lines read last: a page asks for the language once
  // per record, and a look through the month registry of many years takes longer than the look
  // at the file's state. The lines are kept with the answers, so new lines are always new.
  std::shared_ptr<const wxArrayString> answeredLines;
  std::map<wxString, wxString> answers;
};

KeptDiary& Kept() {
  static KeptDiary kept;
  return kept;
}

}  // namespace

Config::Config() { Config::operator=(*Current()); }

Config::Config(Building) {}

std::shared_ptr<const Config> Config::Current() {
  KeptDiary& kept = Kept();
  // Looked at in the working folder: another working folder has another file of that name, or none.
  const FileIdentity currentCfg = IdentityOfNative("current.cfg");
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    // Paths built while the named settings file was missing are built again at every call, so a
    // diary that appears there is taken up at once.
    if (kept.paths && kept.selected && currentCfg.regular && currentCfg == kept.currentCfg) return kept.paths;
  }

  std::shared_ptr<Config> built(new Config(Building{}));
  built->m_programDir = wxGetCwd();
  built->m_currentCfgPath = built->m_programDir + built->m_separator + "current.cfg";
  wxString settingsPath;
  const bool selected = built->GetCurrentConfigPath(settingsPath);
  built->BuildPaths(selected, settingsPath);

  std::lock_guard<std::mutex> lock(kept.mutex);
  kept.paths = built;
  kept.currentCfg = currentCfg;
  kept.settingsPath = settingsPath;  // only used while `selected`, when it is the file current.cfg names
  kept.settingsFile = std::string(settingsPath.fn_str());
  kept.selected = selected;
  return built;
}

void Config::BuildPaths(bool selected, const wxString& settingsPath) {
  const wxString& sep = m_separator;
  const wxString stem = "share" + sep + "tavimor" + sep;
  m_sevenZipDir = m_programDir + sep + stem + "7z";
  m_designDir = m_programDir + sep + stem + "design";
  m_helpDir = m_programDir + sep + stem + "help";
  m_localeDir = m_programDir + sep + stem + "locale";
  m_resDir = ResourceDirOf(m_programDir);
  m_currentCfgPath = m_programDir + sep + "current.cfg";
  m_languageCfgPath = m_programDir + sep + "language.cfg";
  m_designCfgPath = m_designDir + sep + "design.cfg";
  m_designEnCfgPath = m_designDir + sep + "design_en.cfg";
  m_passwordFilePath = m_designDir + sep + "user.cfg";

  m_backupDirName = "backup";
  m_finiteListName = "finite_list.cfg";
  m_keywordListName = "keyword_list.cfg";
  m_saijikiDatName = "saijiki.dat";
  m_searchListName = "search_list.cfg";
  m_userDesignCfgName = "user_design.cfg";
  m_dataChangedFlagName = "DataIsChanged.flg";

  m_diaryDir = selected ? DiaryDirOfSettingsFile(settingsPath) : m_programDir + sep + kDiaryDirName;
  m_diaryParentDir = paths::FolderOf(m_diaryDir);
  m_backupDir = m_diaryParentDir + sep + m_backupDirName;
  m_dataDir = m_diaryDir + sep + kDataDirName;
  m_imgDir = m_diaryDir + sep + kImgDirName;
  m_userDesignCfgPath = m_diaryDir + sep + m_userDesignCfgName;
  m_finiteListPath = m_diaryDir + sep + m_finiteListName;
  m_keywordListPath = m_diaryDir + sep + m_keywordListName;
  m_settingsFilePath = m_diaryDir + sep + kSettingsFileName;
  m_saijikiDatPath = m_diaryDir + sep + m_saijikiDatName;
  m_searchListPath = m_diaryDir + sep + m_searchListName;
  m_dataChangedFlagPath = m_diaryDir + sep + m_dataChangedFlagName;

  m_openMarker = "_[";
  m_closeMarker = "]_";
}

Config::~Config() = default;

// ---------------------------------------------------------------- current.cfg and path helpers

wxString Config::NamedSettingsPath() const {
  const wxString line = ReadFirstLineKept(m_currentCfgPath);  // "" for a missing file or a folder
  if (line.empty()) return wxString();
  KeptDiary& kept = Kept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  if (line != kept.namedLine || m_programDir != kept.namedFolder) {
    // A relative path is taken relative to the program folder, never to the root.
    wxFileName name(line);
    name.MakeAbsolute(m_programDir);
    kept.namedLine = line;
    kept.namedFolder = m_programDir;
    kept.namedPath = name.GetFullPath();
  }
  return kept.namedPath;
}

bool Config::GetCurrentConfigPath(wxString& path) const {
  path.clear();
  const wxString named = NamedSettingsPath();
  if (named.empty() || !wxFileName::FileExists(named)) return false;
  path = named;
  return true;
}

wxString Config::NamedDiaryDir() const {
  const wxString named = NamedSettingsPath();
  return named.empty() ? wxString() : DiaryDirOfSettingsFile(named);
}

bool Config::SetCurrentConfigPath(const wxString& path) const { return WriteText(m_currentCfgPath, path); }

bool Config::WriteTextFile(const wxString& path, const wxString& content) const { return WriteText(path, content); }

wxString Config::GetDataPath(const wxString& name) const { return m_dataDir + m_separator + name; }

wxString Config::GetYearOf(const wxString& name) { return name.substr(0, 4); }

wxString Config::MonthFileInDiary(const wxString& name) {
  return wxString(kDataDirName) + "/" + GetYearOf(name) + "/" + name;
}

bool Config::IsMonthPlace(const wxString& relative) {
  const wxString name = relative.AfterLast('/');
  return record::IsMonthFileName(name) && MonthFileInDiary(name) == relative;
}

wxString Config::YearPicturesInDiary(const wxString& name) {
  return wxString(kDataDirName) + "/" + GetYearOf(name) + "/" + kImgDirName;
}

wxString Config::DiaryDirOfSettingsFile(const wxString& settingsPath) {
  return paths::FolderOf(paths::FolderOf(settingsPath)) + "/" + kDiaryDirName;
}

wxString Config::GetImageDirOfYear(const wxString& year) const {
  return m_dataDir + m_separator + year + m_separator + kImgDirName;
}

wxString Config::GetImageDirOfName(const wxString& name) const {
  return GetImageDirOfYear(GetYearOf(name)) + m_separator;
}

wxString Config::GetRecordPicturePath(const wxString& name) const {
  return IsPlainFileName(name) ? GetImageDirOfName(name) + name : wxString();
}

wxString Config::ProgramResourceDir() { return ResourceDirOf(wxGetCwd()); }

wxString Config::ResourceDirOf(const wxString& programDir) {
  return programDir + "/share/tavimor/res";
}

wxString Config::GetMonthFilePath(const wxString& name) const {
  return m_dataDir + m_separator + GetYearOf(name) + m_separator + name;
}

bool Config::MakeDir(const wxString& path) const {
  if (path.Find(m_separatorChar) == wxNOT_FOUND) return false;
  wxString folder = paths::FolderOf(path);
  if (folder.empty()) folder = m_separator;  // right under the root
  if (wxDirExists(folder)) return true;
  wxLogNull quiet;
  return wxMkdir(folder, 0777) && wxDirExists(folder);
}

bool Config::IsPlainFileName(const wxString& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.Find('/') != wxNOT_FOUND || name.Find('\\') != wxNOT_FOUND) return false;
  return name.Find("..") == wxNOT_FOUND;
}

// ---------------------------------------------------------------- the settings file

wxArrayString Config::GetDefaultSettings() const {
  const wxString diaryId = wxDateTime::Now().Format("%Y%m%d_%H%M%S");
  wxArrayString lines;
  bool first = true;
  for (const SettingEntry& entry : kSettingTable) {
    if (!entry.key) {
      if (!first) lines.Add("# ");
      lines.Add(wxString::FromUTF8(entry.text));
      first = false;
      continue;
    }
    const wxString key(entry.key);
    lines.Add(key + "=" + (key == kDiaryIdKey ? diaryId : wxString::FromUTF8(entry.text)));
  }
  return lines;
}

wxString Config::GetDefaultSettingsText() const {
  wxString text;
  for (const wxString& line : GetDefaultSettings()) text += line + "\n";
  return text;
}

std::shared_ptr<const wxArrayString> Config::KeptSettings() const {
  // GetCurrentConfigPath, with one look at the settings file for both its existence and its state.
  const wxString path = NamedSettingsPath();
  if (path.empty()) return nullptr;
  const FileIdentity identity = IdentityOf(path);
  if (!identity.regular) return nullptr;
  auto lines = ReadConfigLinesKept(path, identity);
  if (lines->empty()) return nullptr;
  return lines;
}

bool Config::ReadSettingsFile(wxArrayString& lines) const {
  lines.clear();
  wxString path;
  if (!GetCurrentConfigPath(path)) return true;
  return TryReadConfigLines(path, lines);
}

wxString Config::UnreadableSettingsFile() const {
  wxArrayString lines;
  wxString path;
  if (ReadSettingsFile(lines) || !GetCurrentConfigPath(path)) return wxString();
  return path;
}

wxArrayString Config::LoadSettings() const {
  // An unreadable file yields no line, as a missing one: the defaults.
  if (const auto kept = KeptSettings()) return *kept;
  wxArrayString defaults;
  for (const wxString& line : GetDefaultSettings())
    if (line.empty() || line[0] != '#') defaults.Add(line);
  return defaults;
}

bool Config::GetRegisteredName(const wxString& line, wxString& name) {
  static const wxString prefix = wxString(kDataFileKey) + "=";
  return line.StartsWith(prefix, &name);
}

wxString Config::GetSettingFrom(const wxString& key, const wxArrayString& lines) const {
  wxString result;
  for (const wxString& line : lines)
    if (line.Find(key) != wxNOT_FOUND) result = GetToken(line, "=", 1);
  return result;
}

wxString Config::AnswerFrom(const std::shared_ptr<const wxArrayString>& kept, const wxString& key) const {
  KeptDiary& diary = Kept();
  std::lock_guard<std::mutex> lock(diary.mutex);
  if (diary.answeredLines != kept) {
    diary.answeredLines = kept;
    diary.answers.clear();
  }
  const auto found = diary.answers.find(key);
  if (found != diary.answers.end()) return found->second;
  const wxString value = GetSettingFrom(key, *kept);
  if (diary.answers.size() < 256) diary.answers.emplace(key, value);  // any key may be asked for
  return value;
}

wxString Config::GetSetting(const wxString& key) const {
  const auto kept = KeptSettings();
  if (!kept) return GetSettingFrom(key, LoadSettings());
  return AnswerFrom(kept, key);
}

wxString Config::GetSettingNow(const wxString& key) {
  // The settings file the current paths were built with is known: one look at it answers the call.
  const std::shared_ptr<const Config> paths = Current();
  KeptDiary& kept = Kept();
  std::string settingsFile;
  wxString settingsPath;
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.paths == paths && kept.selected) {
      settingsFile = kept.settingsFile;
      settingsPath = kept.settingsPath;
    }
  }
  if (!settingsFile.empty()) {
    const FileIdentity identity = IdentityOfNative(settingsFile.c_str());
    if (identity.regular) {
      const auto lines = paths->ReadConfigLinesKept(settingsPath, identity);
      if (!lines->empty()) return paths->AnswerFrom(lines, key);
    }
  }
  return paths->GetSetting(key);
}

wxString Config::GetLanguage() const { return GetSetting(kLanguageKey); }

wxString Config::GetDiaryId() const { return GetSetting(kDiaryIdKey); }

wxString Config::GetCustomBgColor() const { return GetSetting(kCustomBgColorKey); }

namespace {
// A value is one line of the file: a line break handed in with it would end the line early and
// glue what follows onto the next key, so it is dropped.
wxString OneLineValue(wxString value) {
  value.Replace("\r", wxString());
  value.Replace("\n", wxString());
  return value;
}
}  // namespace

bool Config::SaveSettings(const wxArrayString& changes) const {
  std::map<wxString, wxString> values;
  std::vector<wxString> monthFiles;

  for (const wxString& line : GetDefaultSettings()) {
    if (!line.empty() && line[0] == '#') continue;
    values[GetToken(line, "=", 0)] = GetToken(line, "=", 1);
  }
  // Settings that exist but cannot be read are never replaced by defaults: every registration
  // and folder in them would be lost.
  wxArrayString stored;
  if (!ReadSettingsFile(stored)) return false;
  for (const wxString& line : stored) {
    wxString registered;
    if (GetRegisteredName(line, registered)) {
      monthFiles.push_back(registered);  // kept even when it is no month-file name
      continue;
    }
    const wxString key = GetToken(line, "=", 0);
    if (key != kVersionKey && IsTableKey(key)) values[key] = GetToken(line, "=", 1);
  }
  for (const wxString& line : changes) {
    const wxString key = GetToken(line, "=", 0);
    const wxString value = OneLineValue(GetToken(line, "=", 1));
    if (key == kNewDataFileKey) {
      if (record::IsMonthFileName(value)) monthFiles.push_back(value);
    } else if (key != kVersionKey && IsTableKey(key)) {
      values[key] = value;
    }
  }

  wxString path;
  if (!GetCurrentConfigPath(path)) return false;

  wxArrayString out;
  bool first = true;
  for (const SettingEntry& entry : kSettingTable) {
    if (!entry.key) {
      if (!first) out.Add("# ");
      out.Add(wxString::FromUTF8(entry.text));
      first = false;
      continue;
    }
    out.Add(wxString(entry.key) + "=" + values[entry.key]);
  }
  out.Add("# ");
  out.Add(wxString::FromUTF8("# データファイル GEN_"));
  std::stable_sort(monthFiles.begin(), monthFiles.end(), LessUtf16);
  monthFiles.erase(std::unique(monthFiles.begin(), monthFiles.end()), monthFiles.end());
  for (const wxString& name : monthFiles) out.Add(wxString(kDataFileKey) + "=" + name);
  return WriteLines(path, out);
}

bool Config::SetLanguage(const wxString& language) const {
  wxString value = language;
  if (value.Find('_') == wxNOT_FOUND) value = value == "English" ? "en_US" : "ja_JP";
  wxArrayString changes;
  changes.Add("GEN_LANGUAGE=" + value);
  return SaveSettings(changes);
}

bool Config::SetLastDataId(int id) const {
  wxArrayString changes;
  changes.Add(wxString::Format("GEN_DATA_LAST_ID=%d", id));
  return SaveSettings(changes);
}

// ---------------------------------------------------------------- the record line

wxString Config::MakeRecordLine(const wxArrayString& keyLines) const {
  wxString values[record::kRecordKeyCount];
  for (const wxString& line : keyLines) {
    for (int k = 0; k < record::kRecordKeyCount; ++k) {
      const wxString key(record::kRecordKeys[k]);
      if (line.StartsWith(key)) {
        // The key's own text is taken out of the whole line, so a value can never carry it.
        wxString value = line.substr(key.length());
        value.Replace(key, wxString());
        values[k] = CleanRecordValue(value, k == record::kDiaryKey);
        break;
      }
    }
  }
  wxString record = L"5";
  record += record::kFieldEnd;
  for (const wxString& value : values) {
    record += value;
    record += record::kFieldEnd;
  }
  record += '\n';
  return record;
}

wxString Config::GetRecordField(const wxString& line, const wxString& name) const {
  const wxString bel(record::kFieldEnd);
  const wxString tag = GetToken(line, bel, 0);
  if (tag == L"5") {
    // Wide literals: comparing with a narrow one would convert it through the C library each time.
    static const wchar_t* const kNames[] = {L"format", L"id",       L"time",  L"weather",  L"theme",    L"diary",
                                            L"key",    L"position", L"image", L"imageorg", L"hyperlink"};
    for (int i = 0, count = record::FieldCountOfTag(tag); i < count; ++i)
      if (name == kNames[i]) return i == 0 ? tag : GetToken(line, bel, i);
    if (name == L"title") return "L";
    if (name == L"linkphoto") return "True";
    return wxString();
  }
  if (name == L"theme") return wxString();
  const wxString answer = GetOldRecordField(line, name);
  if (name == L"id" && answer.Find("ID:") != wxNOT_FOUND) return GetToken(answer, ":", 1);
  return answer;
}

wxString Config::GetRecordFieldText(const wxString& line, const wxString& name) const {
  wxString field = GetRecordField(line, name);
  if (name == L"diary") field.Replace(wxString(record::kLineBreak), "\n");
  else if (name == L"key") field.Replace(wxString(record::kItemEnd), ",");
  return field;
}

wxString Config::GetOldRecordField(const wxString& line, const wxString& name) const {
  const wxString bel(record::kFieldEnd);
  const wxString tag = GetToken(line, bel, 0);
  int layout = 0;
  if (tag == L"1") layout = 1;
  else if (tag == L"2") layout = 2;
  else if (tag == L"3") layout = 3;
  else if (tag == L"4") layout = 4;
  if (layout == 0) return wxString();

  if (name == L"format") return tag;
  if (name == L"id") return GetToken(line, bel, 1);
  if (name == L"time") return GetToken(line, bel, 2);
  if (name == L"weather") return GetToken(line, bel, 3);
  if (name == L"diary") return GetToken(line, bel, 4);
  if (name == L"position") return GetToken(line, bel, 5);
  if (name == L"image") return GetToken(line, bel, 6);
  if (name == L"title") return GetToken(line, bel, 7);
  if (name == L"key") return layout >= 2 ? GetToken(line, bel, 8) : wxString();
  if (name == L"hyperlink") return layout >= 3 ? GetToken(line, bel, 9) : wxString();
  if (name == L"linkphoto") return layout == 4 ? GetToken(line, bel, 10) : wxString("False");
  if (name == L"imageorg") return GetToken(line, bel, layout == 4 ? 11 : 6);
  if (name == L"theme") return wxString();
  return wxString();
}

// ---------------------------------------------------------------- month files and the flag

wxArrayString Config::ReadMonthFile(const wxString& name) const {
  if (!record::IsMonthFileName(name)) return wxArrayString();
  return ReadTextLines(GetMonthFilePath(name));
}

bool Config::TryReadMonthFile(const wxString& name, wxArrayString& lines) const {
  lines.clear();
  return !record::IsMonthFileName(name) || TryReadTextLines(GetMonthFilePath(name), lines);
}

bool Config::ReadMonthLines(const wxString& name, month_bytes::Lines& lines) const {
  lines.clear();
  return !record::IsMonthFileName(name) || month_bytes::ReadLines(GetMonthFilePath(name), lines);
}

bool Config::WriteMonthFile(const wxString& name, const std::vector<month_bytes::Written>& lines, bool* refused) const {
  if (refused) *refused = false;
  if (!record::IsMonthFileName(name)) return false;
  return month_bytes::WriteLines(GetMonthFilePath(name), lines, refused);
}

bool Config::WriteMonthFile(const wxString& name, const wxArrayString& lines) const {
  month_bytes::Lines read;
  // A file that cannot be read is written over, as ever: nothing of it can be kept.
  ReadMonthLines(name, read);
  if (std::any_of(read.begin(), read.end(), [](const month_bytes::Line& line) { return line.undecodable; }))
    return false;
  return WriteMonthFile(name, month_bytes::Pair(lines, {}));
}

bool Config::DeleteMonthFile(const wxString& name) const {
  if (!record::IsMonthFileName(name)) return false;
  const wxString path = GetMonthFilePath(name);
  if (!wxFileName::FileExists(path)) return false;
  wxLogNull quiet;
  return wxRemoveFile(path);
}

bool Config::DeleteYearImages(const wxString& name) const {
  if (!record::IsMonthFileName(name)) return false;
  const wxString folder = GetImageDirOfName(name);
  if (!wxDirExists(folder)) return true;
  wxLogNull quiet;
  wxDir dir(folder);
  if (!dir.IsOpened()) return false;
  wxArrayString files;
  wxString file;
  for (bool more = dir.GetFirst(&file, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&file))
    files.Add(file);
  bool allGone = true;
  for (const wxString& entry : files)
    if (!wxRemoveFile(folder + entry)) allGone = false;
  return allGone;
}

std::vector<size_t> Config::RecordTimeOrder(const wxArrayString& records) const {
  wxArrayString times;
  times.reserve(records.size());
  for (const wxString& record : records) times.Add(GetRecordField(record, "time"));
  return record::TimeOrder(times);
}

std::vector<size_t> Config::RecordTimeOrder(const std::vector<month_bytes::Written>& lines) const {
  wxArrayString times;
  times.reserve(lines.size());
  for (const month_bytes::Written& line : lines) times.Add(GetRecordField(*line.text, "time"));
  return record::TimeOrder(times);
}

wxArrayString Config::ListRecordTimesThemes(const wxArrayString& records) const {
  wxArrayString lines;
  for (const wxString& record : records)
    lines.Add(GetToken(GetRecordField(record, "time"), " ", 2) + "   " + GetRecordField(record, "theme"));
  return lines;
}

bool Config::SetDataChanged() const { return WriteText(m_dataChangedFlagPath, "DataIsChanged_ForCentral"); }

bool Config::IsDataUnchanged() const { return !wxFileName::FileExists(m_dataChangedFlagPath); }

bool Config::ClearDataChanged() const {
  if (!wxFileName::FileExists(m_dataChangedFlagPath)) return false;
  wxLogNull quiet;
  return wxRemoveFile(m_dataChangedFlagPath);
}

// ---------------------------------------------------------------- new diary, help and about page

bool Config::CreateNewDiary(const wxString& folder) const {
  const wxString diary = folder + m_separator + kDiaryDirName;
  {
    wxLogNull quiet;
    for (const wxString& dir : {diary, diary + m_separator + kDataDirName, diary + m_separator + kImgDirName})
      if (!wxDirExists(dir)) wxMkdir(dir, 0777);
  }
  const wxString settings = diary + m_separator + kSettingsFileName;
  if (!wxFileName::FileExists(settings)) WriteTextFile(settings, GetDefaultSettingsText());
  // Select the diary only when its settings are really there, so a failed creation never leaves
  // current.cfg naming a missing file.
  if (!wxFileName::FileExists(settings)) return false;
  return SetCurrentConfigPath(settings);
}

wxString Config::GetHelpIndexPath() const {
  const wxString language = GetLanguage();
  const wxString code = language.BeforeFirst('_');
  const wxString candidate = m_helpDir + m_separator + code + m_separator + "index.htm";
  if (wxFileName::FileExists(candidate)) return candidate;
  return m_helpDir + m_separator + "en" + m_separator + "index.htm";
}

wxString Config::GetAboutHtml(const wxString& kind) const {
  const wxString language = GetLanguage();
  if (kind != "VersionComment") return wxString();
  wxString page = "<html><head></head><body bgcolor=\"white\"><center>";
  page += "<table border=0 bgcolor=\"white\" hspace=\"0\" vspace=\"0\" cellpadding=\"10\">";
  page += "<td><center><img src=\"./share/tavimor/res/Tavimor_60x60.png\"></center><p>";
  if (language == "ja_JP") {
    page += wxString::FromUTF8(
        "ソフト日本語名：\u3000タビモア日記<br>"
        "ソフト英語名：\u3000Tavimor<br>"
        "英語名カナ：\u3000タビモア<br>"
        "バージョン：\u30004.1.0<br>"
        "開始：\u30002010年9月1日<br>"
        "最終ビルド：\u30002019年9月9日<br>");
  } else {
    page += "Software name: Tavimor<br>Version number: 4.1.0<br>Start: 2010-9-1<br>Last build: 2019-9-9<br>";
  }
  page += "</p></td></table></center></body></html>";
  return page;
}
