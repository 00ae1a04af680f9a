#pragma once
// The one door from the windows to the engine. An Index holds a snapshot of the diary's paths taken
// when it is built; every operation is made on an engine object of the class that owns the
// operation of the same name, for the diary that current.cfg names at the moment of the call. (The
// paths are built again only when current.cfg's identity changed; one engine object of each class
// serves while they stay the same, and the operations that read no file and no path share one
// object; a setting read by name looks at the settings file once, without an object of its own.)
// Text and list arguments reach the engine as copies; out-arguments are the caller's variables.

#include "engine/DiaryLocation.h"
#include "engine/MonthBytes.h"
#include "engine/RecordImageFiles.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/image.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class ReplacedFiles;

class Index {
 public:
  Index();
  virtual ~Index();

  // ---- snapshot of the paths, taken by the constructor and never refreshed ----
  wxString m_sevenZipDir;        // share/tavimor/7z of the program folder
  wxString m_designDir;          // share/tavimor/design
  wxString m_helpDir;            // share/tavimor/help
  wxString m_localeDir;          // share/tavimor/locale
  wxString m_resDir;             // share/tavimor/res
  wxString m_programDir;         // the program folder: the working folder
  wxString m_currentCfgPath;     // current.cfg in the program folder
  wxString m_designCfgPath;      // design.cfg in the design folder
  wxString m_designEnCfgPath;    // design_en.cfg in the design folder
  wxString m_passwordFilePath;   // user.cfg in the design folder
  wxString m_diaryParentDir;     // the folder that holds the diary folder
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
  wxString m_separator;          // the native path separator
  wxChar m_separatorChar;        // the same as one character

  // ---- paths, settings, record lines, month files (Config) ----
  wxString GetHelpIndexPath();
  wxString GetDataPath(const wxString& name);
  wxString GetImageDirOfYear(const wxString& year);
  bool CreateNewDiary(const wxString& folder);
  bool WriteTextFile(const wxString& path, const wxString& content);
  bool SetCurrentConfigPath(const wxString& path);
  wxString GetAboutHtml(const wxString& kind);
  wxArrayString GetDefaultSettings();
  bool SaveSettings(const wxArrayString& changes);
  wxArrayString LoadSettings();
  wxString UnreadableSettingsFile();
  wxString GetSetting(const wxString& key);
  wxString GetSettingFrom(const wxString& key, const wxArrayString& lines);
  bool SetLanguage(const wxString& language);
  wxString GetLanguage();
  bool GetCurrentConfigPath(wxString& path);
  bool SetLastDataId(int id);
  wxString GetMonthFilePath(const wxString& name);
  wxString GetImageDirOfName(const wxString& name);
  wxString GetRecordPicturePath(const wxString& name);
  wxString GetYearOf(const wxString& name);
  wxString MakeRecordLine(const wxArrayString& keyLines);
  wxString GetRecordField(const wxString& line, const wxString& name);
  wxString GetRecordFieldText(const wxString& line, const wxString& name);
  bool MakeDir(const wxString& path);
  // A picture or file name taken from a record: no separator, no "..", not absolute.
  bool IsPlainFileName(const wxString& name);
  wxString GetDiaryId();
  wxString GetCustomBgColor();
  wxArrayString ReadMonthFile(const wxString& name);
  // False when the month file exists but could not be read (a missing one reads as empty).
  bool TryReadMonthFile(const wxString& name, wxArrayString& lines);
  // TryReadMonthFile with each line's own bytes.
  bool ReadMonthLines(const wxString& name, month_bytes::Lines& lines);
  bool DeleteMonthFile(const wxString& name);
  bool DeleteYearImages(const wxString& name);
  bool WriteMonthFile(const wxString& name, const wxArrayString& lines);
  std::vector<size_t> RecordTimeOrder(const wxArrayString& records);
  wxArrayString ListRecordTimesThemes(const wxArrayString& records);
  bool SetDataChanged();
  bool IsDataUnchanged();
  void ClearDataChanged();
  // Asked by a save before its first write: whether the diary open in this process may be written
  // now (its lock held or taken again, its folder still the one opened, its folders still this
  // user's alone); when not, `refusalTold` says whether the user has been told why (a diary only
  // read always is, with the reason its opening told).
  bool MayWriteDiary(bool* refusalTold);

  // ---- record edit frame (Edit) ----
  void CheckEmptyMonthFile(const wxString& name);

  // ---- fixed-phrase list (Finite); the folder is not read: always the open diary's list ----
  wxArrayString ReadFixedPhrases(const wxString& folder);
  bool WriteFixedPhrases(const wxString& folder, const wxString& content);

  // ---- text and date helpers (Function) ----
  // record::CountTokens and record::GetToken, kept for the windows that split through the facade.
  int CountTokens(const wxString& text, const wxString& delimiter);
  wxString GetToken(const wxString& text, const wxString& delimiter, int index);
  bool DateToNumber(const wxString& text, long& number);
  bool ParseDateTimeText(const wxString& text, wxDateTime& value);
  wxDateTime GetDateTime(const wxString& text);
  bool ParseDate(const wxString& text, wxDateTime& date);
  wxString ExtractDatePart(const wxString& text);
  bool ParseDateTime(const wxString& text, wxDateTime& value);
  wxString NormalizeDateTime(const wxString& text);
  wxString FormatDateWithWeekday(const wxString& text);
  wxString GetEmptyText(const wxString& text);
  wxString FormatDateForLanguage(const wxDateTime& value, const wxString& language);
  wxString FormatDateForLanguageTwin(const wxDateTime& value, const wxString& language);
  wxString FormatDateTimeWithWeekday(const wxDateTime& value);

  // ---- grid cell text (Grid) ----
  wxString WrapForGrid(const wxString& text, int width, int count);
  wxString WrapFileForGrid(const wxString& date, const wxString& text, int width, int count,
                           const wxString& separator);

  // ---- pictures of imported records (Inport); the first text is not read ----
  bool ImportRecordImages(const wxString& unused, const wxString& id, const wxString& time,
                          const wxString& dispName, const wxString& orgName, int limit,
                          const wxString& sourceFolder, wxString& newDisp, wxString& newOrg,
                          bool* leftOut = nullptr);

  // ---- keyword list (Keyword); the folder is not read: always the open diary's list ----
  wxArrayString ReadKeywordList(const wxString& folder);
  bool WriteKeywordList(const wxString& folder, const wxArrayString& keywords);

  // ---- text files (LoadSave) ----
  wxArrayString ReadOrCreateLines(const wxString& path);
  bool WriteLines(const wxString& path, const wxArrayString& lines);
  wxArrayString ReadLines(const wxString& path, const wxString& encoding);
  bool ReadLinesInEncoding(const wxString& path, const wxString& encoding, wxArrayString& lines);
  bool ReadLinesNamingUndecodable(const wxString& path, const wxString& encoding, wxArrayString& lines,
                                  std::vector<size_t>& undecodable);
  wxString ReadFirstLine(const wxString& path);
  bool WriteText(const wxString& path, const wxString& text);
  bool AppendText(const wxString& path, const wxString& text);
  wxString CopyImageLimited(const wxString& source, wxString& destination, int limit);

  // ---- record store, pictures, information page (Memo) ----
  bool MakeYearFolders(const wxString& year);
  wxString AppendRecord(const wxArrayString& keyLines);
  bool AddRecordInTimeOrder(const wxString& line);
  bool AddRecordsInTimeOrder(const wxArrayString& lines);
  bool SortMonthFile(const wxString& time);
  bool AdvanceRunCount();
  wxString GetMonthFileForTime(const wxString& time);
  bool FetchWeatherPage(const wxArrayString& settings, wxString& status);
  bool WriteLanguageEnglish();
  bool FetchNews(long& version, long& number, wxString& message);
  bool HasNewsAddress();
  bool StoreRecordImages(const wxString& id, const wxString& time, const wxString& existing, int limit,
                         wxString& orgName, wxString& dispName, const wxString& base,
                         ReplacedFiles* replaced = nullptr, bool* notFitted = nullptr);
  // StoreRecordImages in its two steps: the files made ready (nothing written; `stop` ends it
  // within a step), then put in place.
  RecordImageFiles PrepareRecordImages(const wxString& base, int limit, const std::function<bool()>& stop = {});
  bool PutRecordImages(const wxString& id, const wxString& time, const RecordImageFiles& files, wxString& orgName,
                       wxString& dispName, ReplacedFiles* replaced = nullptr);
  // The first text is not read.
  void DeleteImageFiles(const wxString& unused, const wxString& date, const wxString& name1,
                        const wxString& name2);
  bool FindRecordLine(const wxString& line, wxString& stored, bool wholeLineOnly = false);
  bool UpdateRecord(const wxString& newLine, const wxString& line = wxString(), bool wholeLineOnly = false,
                    bool* refused = nullptr);
  bool DeleteRecord(const wxString& line, bool wholeLineOnly = false);
  void RemovePicturesNoRecordNames(const wxString& time, const wxArrayString& names);
  wxString GetImageDirOfTime(const wxString& time);
  wxString MakeImagePath(const wxString& id, const wxString& time, const wxString& source,
                         const wxString& suffix);
  wxString MakePlainImagePath(const wxString& id, const wxString& time, const wxString& source);
  wxString MakeLinkImagePath(const wxString& id, const wxString& time, const wxString& source);
  wxString MakeOriginalImagePath(const wxString& id, const wxString& time, const wxString& source);
  int GetImageMaxSide(const wxString& path);
  bool GetStagedImage(int limit, wxString& staged, wxString& preview, const wxString& base);
  // The base a window stages its pictures under (staged_pictures::BaseOfWindow).
  wxString StagedImageBaseOfWindow(int windowId);
  bool StageImage(const wxString& source, const wxString& base);
  bool HasStagedImage(const wxString& base);
  void ClearStagedImages(const wxString& base);
  bool FitImage(const wxString& path, int size, wxImage& image);
  bool WritePortraits(const wxString& path);

  // ---- start-up password (Password) ----
  bool IsPasswordSet();
  bool ClearPassword();
  bool SetPassword(const wxString& password);
  bool CheckPassword(const wxString& typed);

  // ---- search and saved searches (Search) ----
  // The text argument is not read.
  wxArrayString ReadSearchList(const wxString& unused);
  // The first text is not read.
  bool WriteSearchList(const wxString& unused, const wxString& content);
  wxArrayString FilterContaining(const wxString& text, const wxArrayString& lines);
  wxArrayString FilterByDate(long bound, const wxString& op, const wxArrayString& records);
  wxArrayString IncludeWordsInRecord(const wxArrayString& words, const wxArrayString& records);
  wxArrayString ExcludeWordsInRecord(const wxArrayString& words, const wxArrayString& records);
  wxArrayString IncludeWordsInDiary(const wxArrayString& words, const wxArrayString& records);
  wxArrayString ExcludeWordsInDiary(const wxArrayString& words, const wxArrayString& records);
  // The first text is not read.
  wxArrayString ApplySearchCondition(const wxString& unused, const wxString& condition,
                                     const wxArrayString& records);
  bool SplitWords(const wxString& text, wxArrayString& words);

  // ---- loading the diary and the start-up check (Start) ----
  wxArrayString GetMonthFileNames(const wxArrayString& settingLines);
  // The month files registered in the settings file as it stands now, whichever window registered
  // them (the file's lines are kept while its identity stays the same).
  wxArrayString RegisteredMonthFiles();
  wxArrayString GetViewLines(const wxArrayString& settingLines);
  void LoadAllRecords(const wxArrayString& names, wxArrayString& records);
  wxArrayString ReadMonthFiles(const wxArrayString& names);
  bool IsDiarySettingsFile(const wxString& path);
  DiaryLocation SettleDiaryLocation();

  // Page rendering (defined in render/IndexPages.cpp)
  // -- begin: rows added by the page-rendering subsystem --
  // Design lists (Design)
  wxArrayString LoadAllDesigns();
  wxArrayString LoadBuiltinDesigns();
  wxArrayString LoadUserDesigns();
  bool AppendUserDesign(const wxString& line);
  bool SaveUserDesigns(const wxString& content);
  wxString GetDesignLineValue(const wxString& line, const wxString& key);
  wxString MakeDesignLine(const wxArrayString& keyLines);
  // Pages and their building blocks (View)
  wxString WrapPage(const wxString& body, const wxArrayString& lines);
  wxString BuildDiaryPage(const wxArrayString& records, const wxArrayString& lines);
  wxString BuildMultiTokiPage(const wxArrayString& records, const wxArrayString& lines,
                              const wxString& headerMode);
  wxString BuildMultiDiaryPage(const wxArrayString& records, const wxArrayString& lines);
  wxString BuildTokiPage(const wxArrayString& records, const wxArrayString& lines);
  wxString GetWeatherName(const wxString& code);
  wxString GetWeatherCode(const wxString& name);
  wxString GetMonthOfDataFile(const wxString& name);
  wxString WrapLines(int width, const wxString& text);
  wxString InsertEvery(int width, const wxString& text, const wxString& separator);
  wxString GetDesignValue(const wxArrayString& lines, const wxString& key);
  // -- end: rows added by the page-rendering subsystem --
};
