#pragma once
// The paths of the program and of the open diary (taken from the working folder and current.cfg
// each time an object is made; built again only when either changed), the settings file
// kestrum.cfg, the record line, month files, the data-changed flag and the making of a new diary.
// Every engine class that touches the diary derives from this class.

#include "engine/LoadSave.h"
#include "engine/MonthBytes.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class Config : public LoadSave {
 public:
  // The paths of Current(), copied.
  Config();
  Config(const Config&) = default;
  Config& operator=(const Config&) = default;
  ~Config() override;

  // The paths for the working folder and the diary its current.cfg names, as they are now: built
  // again only when current.cfg's identity changed (a rewrite or another working folder) or the
  // settings file it names was missing when they were built. A settings file removed by hand while
  // current.cfg stays as it was leaves the paths as they were (a setting read still finds no file).
  static std::shared_ptr<const Config> Current();

  // share/tavimor/res (the resource pictures) of a program folder, without a trailing separator.
  static wxString ResourceDirOf(const wxString& programDir);
  // That of the running program: its program folder is its working folder.
  static wxString ProgramResourceDir();

  // The diary's own layout, spelled here only: the diary folder, the month files' folder (a
  // folder per year below it), the pictures' folder (of the diary and of each year) and the
  // settings file.
  static constexpr const char* kDiaryDirName = "kestrum";
  static constexpr const char* kDataDirName = "data";
  static constexpr const char* kImgDirName = "img";
  static constexpr const char* kSettingsFileName = "kestrum.cfg";
  // Paths relative to the diary folder, with "/": data/<year>/<name> of a month file, and
  // data/<year>/img of the year of a month file's name.
  static wxString MonthFileInDiary(const wxString& name);
  // True when a path relative to the diary folder is the place of a month file
  // ("data/2024/202401.txt").
  static bool IsMonthPlace(const wxString& relative);
  static wxString YearPicturesInDiary(const wxString& name);
  // The diary folder of a settings file: the "kestrum" folder in the folder two levels above it.
  static wxString DiaryDirOfSettingsFile(const wxString& settingsPath);

  // ---- paths (no path ends in a separator) ----
  wxString m_programDir;         // the working folder when the object was built
  wxString m_sevenZipDir;        // <program>/share/tavimor/7z
  wxString m_designDir;          // <program>/share/tavimor/design
  wxString m_helpDir;            // <program>/share/tavimor/help
  wxString m_localeDir;          // <program>/share/tavimor/locale
  wxString m_resDir;             // <program>/share/tavimor/res
  wxString m_currentCfgPath;     // <program>/current.cfg
  wxString m_languageCfgPath;    // <program>/language.cfg
  wxString m_designCfgPath;      // <design>/design.cfg
  wxString m_designEnCfgPath;    // <design>/design_en.cfg
  wxString m_passwordFilePath;   // <design>/user.cfg
  wxString m_diaryParentDir;     // two folders above the file current.cfg names, else the program folder
  wxString m_diaryDir;           // <parent>/kestrum
  wxString m_backupDir;          // <parent>/backup
  wxString m_dataDir;            // <diary>/data
  wxString m_imgDir;             // <diary>/img
  wxString m_userDesignCfgPath;  // <diary>/user_design.cfg
  wxString m_finiteListPath;     // <diary>/finite_list.cfg
  wxString m_keywordListPath;    // <diary>/keyword_list.cfg
  wxString m_settingsFilePath;   // <diary>/kestrum.cfg
  wxString m_saijikiDatPath;     // <diary>/saijiki.dat
  wxString m_searchListPath;     // <diary>/search_list.cfg
  wxString m_openMarker;         // "_[" opens an emoji tag
  wxString m_closeMarker;        // "]_" closes an emoji tag
  wxString m_backupDirName;      // "backup"
  wxString m_finiteListName;     // "finite_list.cfg"
  wxString m_keywordListName;    // "keyword_list.cfg"
  wxString m_saijikiDatName;     // "saijiki.dat"
  wxString m_searchListName;     // "search_list.cfg"
  wxString m_userDesignCfgName;  // "user_design.cfg"
  wxString m_dataChangedFlagName;  // "DataIsChanged.flg"
  wxString m_dataChangedFlagPath;  // <diary>/DataIsChanged.flg

  // ---- current.cfg and path helpers ----
  // True and the path when current.cfg exists and its first line names an existing file (a
  // relative one is taken relative to the program folder and made absolute); else false and "".
  bool GetCurrentConfigPath(wxString& path) const;
  // The diary folder of the settings file current.cfg names, whether that file stands or not; ""
  // when current.cfg names none.
  wxString NamedDiaryDir() const;
  // Replaces current.cfg with the path (no line end). False when it could not be written.
  bool SetCurrentConfigPath(const wxString& path) const;
  // WriteText of the content to the path. False when it could not be written.
  bool WriteTextFile(const wxString& path, const wxString& content) const;
  // <data>/<name>
  wxString GetDataPath(const wxString& name) const;
  // The first four characters of the name (all of it when shorter).
  static wxString GetYearOf(const wxString& name);
  // <data>/<year>/img
  wxString GetImageDirOfYear(const wxString& year) const;
  // <data>/<year of name>/img/ (with a separator at the end)
  wxString GetImageDirOfName(const wxString& name) const;
  // The file a record's picture field names, where every window looks for it: in the picture
  // folder of the year the name begins with (a picture's name begins with its record's date, and
  // a change of the date renames it). Empty when the field is no plain file name.
  wxString GetRecordPicturePath(const wxString& name) const;
  // <data>/<year of name>/<name>
  wxString GetMonthFilePath(const wxString& name) const;
  // Creates the folder before the path's last separator (one level, 0777). True when that folder
  // exists afterwards; false when it could not be made or the path holds no separator.
  bool MakeDir(const wxString& path) const;
  // True when the name is a file name without any folder part: no separator, no "..", not empty.
  // Names from record fields (pictures) reach a path or a page only when they are such names.
  static bool IsPlainFileName(const wxString& name);

  // ---- the settings file ----
  // The 135 lines of the settings file with default values (15 comment lines included).
  wxArrayString GetDefaultSettings() const;
  // Those lines joined, each followed by LF.
  wxString GetDefaultSettingsText() const;
  // The setting lines of the open diary's settings file (no "#" and no empty lines), or the 120
  // default setting lines when there is none or it yields no line.
  wxArrayString LoadSettings() const;
  // True and the name for a month-registry line: "GEN_DATA_FILE=" at the start of the line, the
  // name being all that follows (the loader and SaveSettings read registry lines alike).
  static bool GetRegisteredName(const wxString& line, wxString& name);
  // The settings file that current.cfg names when it exists but cannot be read (no rights, a read
  // error); "" otherwise. SaveSettings never rewrites such a file.
  wxString UnreadableSettingsFile() const;
  // Value of the last line containing the key (text between its first and second "="); "" if none.
  wxString GetSettingFrom(const wxString& key, const wxArrayString& lines) const;
  // GetSettingFrom over LoadSettings.
  wxString GetSetting(const wxString& key) const;
  // GetSetting on the paths of Current(), with one look at the settings file they name.
  static wxString GetSettingNow(const wxString& key);
  // The keys of the three settings read by name.
  static constexpr const wchar_t* kLanguageKey = L"GEN_LANGUAGE=";
  static constexpr const wchar_t* kDiaryIdKey = L"GEN_DIARY_ID";
  static constexpr const wchar_t* kCustomBgColorKey = L"VIEW_CUSTOM_BGCOLOR";
  // Value of "GEN_LANGUAGE=".
  wxString GetLanguage() const;
  // Value of "GEN_DIARY_ID".
  wxString GetDiaryId() const;
  // Value of "VIEW_CUSTOM_BGCOLOR".
  wxString GetCustomBgColor() const;
  // Rewrites the settings file whole from the defaults, the stored values and the change lines
  // ("NEW_GEN_DATA_FILE=<month file>" registers a month; each registered name is written once).
  // False when current.cfg names no existing file, that file cannot be read or the write failed
  // (the old file is then unchanged).
  bool SaveSettings(const wxArrayString& changes) const;
  // Stores GEN_LANGUAGE ("English" -> "en_US", other text without "_" -> "ja_JP"). False on failure.
  bool SetLanguage(const wxString& language) const;
  // Stores GEN_DATA_LAST_ID. False on failure.
  bool SetLastDataId(int id) const;

 private:
  // The setting lines of the file current.cfg names (none when it names no file). False when that
  // file exists but could not be read.
  bool ReadSettingsFile(wxArrayString& lines) const;

 public:

  // ---- the record line ----
  // The record line (tag "5", eleven fields each followed by U+0007, then LF) of the ten
  // "Tavimor_...=" key lines; a key counts only at the start of its line, and U+0007, CR and LF
  // never reach a value (line breaks in the diary become U+0008).
  wxString MakeRecordLine(const wxArrayString& keyLines) const;
  // The named field of a record line of any layout (tags "1".."5"); "" when unknown.
  wxString GetRecordField(const wxString& line, const wxString& name) const;
  // GetRecordField with the diary's U+0008 made LF and the keywords' U+000B made ",".
  wxString GetRecordFieldText(const wxString& line, const wxString& name) const;
  // The named field of a line of the older layouts (tags "1".."4"); "" otherwise.
  wxString GetOldRecordField(const wxString& line, const wxString& name) const;

  // ---- month files and the data-changed flag ----
  // The non-empty lines of the month file; empty when missing or the name is no month-file name.
  wxArrayString ReadMonthFile(const wxString& name) const;
  // ReadMonthFile that tells a month file it could not read (see TryReadTextLines): false.
  bool TryReadMonthFile(const wxString& name, wxArrayString& lines) const;
  // TryReadMonthFile with each line's own bytes (month_bytes::ReadLines).
  bool ReadMonthLines(const wxString& name, month_bytes::Lines& lines) const;
  // Replaces the month file with the lines, each standing for the stored line it was read as (or
  // none: a new line), composed by month_bytes::Compose: every line unchanged is put out with its
  // own bytes, and bytes that are no UTF-8 are never replaced. False when the name is no month-file
  // name, a change would replace such bytes (then `refused` is set and nothing is written) or the
  // file could not be written (the year folder is not made here).
  bool WriteMonthFile(const wxString& name, const std::vector<month_bytes::Written>& lines,
                      bool* refused = nullptr) const;
  // Replaces the month file with lines that stand for no stored line (each written as UTF-8). A month
  // file holding bytes that are no UTF-8 is not written over (false): which line would keep them
  // cannot be told.
  bool WriteMonthFile(const wxString& name, const wxArrayString& lines) const;
  // True when the month file was removed.
  bool DeleteMonthFile(const wxString& name) const;
  // Removes every file in the picture folder of the name's year. True when nothing is left to
  // remove (also when the folder is missing); false for a bad name or a file that stayed.
  bool DeleteYearImages(const wxString& name) const;
  // The positions of record lines in the one order of records by their times (record::TimeOrder of
  // their time fields): the order every month file is written in.
  std::vector<size_t> RecordTimeOrder(const wxArrayString& records) const;
  std::vector<size_t> RecordTimeOrder(const std::vector<month_bytes::Written>& lines) const;
  // For each record: the clock time of its time field, three blanks, its theme.
  wxArrayString ListRecordTimesThemes(const wxArrayString& records) const;
  // Writes the data-changed flag file. False when it could not be written.
  bool SetDataChanged() const;
  // True when the data-changed flag file does not exist.
  bool IsDataUnchanged() const;
  // True when the data-changed flag file was removed.
  bool ClearDataChanged() const;

  // ---- new diary, help and about page ----
  // Makes <folder>/kestrum with data and img and the default settings file (an existing one is
  // kept), then selects it in current.cfg. True when the settings file exists and current.cfg
  // names it; false otherwise, and current.cfg is then left unchanged.
  bool CreateNewDiary(const wxString& folder) const;
  // <help>/<language code>/index.htm when it exists, else <help>/en/index.htm (untested).
  wxString GetHelpIndexPath() const;
  // The about page as HTML for the kind "VersionComment"; "" for any other kind.
  wxString GetAboutHtml(const wxString& kind) const;

 private:
  // The setting lines of the open diary's settings file as kept by the reader; null when there is
  // none or it yields no line (the defaults apply).
  std::shared_ptr<const wxArrayString> KeptSettings() const;
  // GetSettingFrom over kept setting lines, answered again from memory while the lines are the same.
  wxString AnswerFrom(const std::shared_ptr<const wxArrayString>& kept, const wxString& key) const;
  // The settings file current.cfg names (a relative name taken in the program folder), whether it
  // exists or not; "" when current.cfg is missing or its first line is empty.
  wxString NamedSettingsPath() const;
  // An object whose paths Current() fills in.
  struct Building {};
  explicit Config(Building);
  // Every path from m_programDir and the settings file current.cfg selects (when `selected`).
  void BuildPaths(bool selected, const wxString& settingsPath);
};
