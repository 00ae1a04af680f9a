#include "engine/Index.h"

#include "engine/Config.h"
#include "engine/Edit.h"
#include "engine/Finite.h"
#include "engine/Function.h"
#include "engine/Grid.h"
#include "engine/Inport.h"
#include "engine/Keyword.h"
#include "engine/LoadSave.h"
#include "engine/Memo.h"
#include "engine/Password.h"
#include "engine/Search.h"
#include "engine/Start.h"

namespace {

// The engine object of the calls that read no file and no path: their answer depends on their
// arguments alone, so one object serves every such call of every facade, which spares each call
// the look at the working folder and current.cfg that building an engine object takes.
Search& PureEngine() {
  static Search engine;
  return engine;
}

}  // namespace

Index::Index() : m_separatorChar(0) {
  Function function;
  m_separator = function.m_separator;
  m_separatorChar = function.m_separatorChar;
  Config config;
  m_sevenZipDir = config.m_sevenZipDir;
  m_designDir = config.m_designDir;
  m_helpDir = config.m_helpDir;
  m_localeDir = config.m_localeDir;
  m_resDir = config.m_resDir;
  m_programDir = config.m_programDir;
  m_currentCfgPath = config.m_currentCfgPath;
  m_designCfgPath = config.m_designCfgPath;
  m_designEnCfgPath = config.m_designEnCfgPath;
  m_passwordFilePath = config.m_passwordFilePath;
  m_diaryParentDir = config.m_diaryParentDir;
  m_diaryDir = config.m_diaryDir;
  m_backupDir = config.m_backupDir;
  m_dataDir = config.m_dataDir;
  m_imgDir = config.m_imgDir;
  m_userDesignCfgPath = config.m_userDesignCfgPath;
  m_finiteListPath = config.m_finiteListPath;
  m_keywordListPath = config.m_keywordListPath;
  m_settingsFilePath = config.m_settingsFilePath;
  m_saijikiDatPath = config.m_saijikiDatPath;
  m_searchListPath = config.m_searchListPath;
  m_openMarker = config.m_openMarker;
  m_closeMarker = config.m_closeMarker;
}

Index::~Index() = default;

// ---- Config ----
wxString Index::GetHelpIndexPath() { return Config().GetHelpIndexPath(); }
wxString Index::GetDataPath(const wxString& name) { return Config().GetDataPath(name); }
wxString Index::GetImageDirOfYear(const wxString& year) { return Config().GetImageDirOfYear(year); }
bool Index::CreateNewDiary(const wxString& folder) { return Config().CreateNewDiary(folder); }
bool Index::WriteTextFile(const wxString& path, const wxString& content) {
  return Config().WriteTextFile(path, content);
}
bool Index::SetCurrentConfigPath(const wxString& path) { return Config().SetCurrentConfigPath(path); }
wxString Index::GetAboutHtml(const wxString& kind) { return Config().GetAboutHtml(kind); }
wxArrayString Index::GetDefaultSettings() { return Config().GetDefaultSettings(); }
bool Index::SaveSettings(const wxArrayString& changes) { return Config().SaveSettings(changes); }
wxArrayString Index::LoadSettings() { return Config().LoadSettings(); }
wxString Index::UnreadableSettingsFile() { return Config().UnreadableSettingsFile(); }
wxString Index::GetSetting(const wxString& key) { return Config::GetSettingNow(key); }
wxString Index::GetSettingFrom(const wxString& key, const wxArrayString& lines) {
  return PureEngine().GetSettingFrom(key, lines);
}
bool Index::SetLanguage(const wxString& language) { return Config().SetLanguage(language); }
wxString Index::GetLanguage() { return Config::GetSettingNow(Config::kLanguageKey); }
bool Index::GetCurrentConfigPath(wxString& path) { return Config().GetCurrentConfigPath(path); }
bool Index::SetLastDataId(int id) { return Config().SetLastDataId(id); }
wxString Index::GetMonthFilePath(const wxString& name) { return Config().GetMonthFilePath(name); }
wxString Index::GetImageDirOfName(const wxString& name) { return Config().GetImageDirOfName(name); }
wxString Index::GetYearOf(const wxString& name) { return PureEngine().GetYearOf(name); }
wxString Index::MakeRecordLine(const wxArrayString& keyLines) { return PureEngine().MakeRecordLine(keyLines); }
wxString Index::GetRecordField(const wxString& line, const wxString& name) {
  return PureEngine().GetRecordField(line, name);
}
wxString Index::GetRecordFieldText(const wxString& line, const wxString& name) {
  return PureEngine().GetRecordFieldText(line, name);
}
bool Index::MakeDir(const wxString& path) { return Config().MakeDir(path); }
wxString Index::GetDiaryId() { return Config::GetSettingNow(Config::kDiaryIdKey); }
wxString Index::GetCustomBgColor() { return Config::GetSettingNow(Config::kCustomBgColorKey); }
wxArrayString Index::ReadMonthFile(const wxString& name) { return Config().ReadMonthFile(name); }
bool Index::DeleteMonthFile(const wxString& name) { return Config().DeleteMonthFile(name); }
bool Index::DeleteYearImages(const wxString& name) { return Config().DeleteYearImages(name); }
bool Index::IsPlainFileName(const wxString& name) { return Config::IsPlainFileName(name); }
bool Index::WriteMonthFile(const wxString& name, const wxArrayString& lines) {
  return Config().WriteMonthFile(name, lines);
}
wxArrayString Index::ListRecordDates(const wxArrayString& records) {
  return PureEngine().ListRecordDates(records);
}
wxArrayString Index::ListRecordTimesThemes(const wxArrayString& records) {
  return PureEngine().ListRecordTimesThemes(records);
}
bool Index::SetDataChanged() { return Config().SetDataChanged(); }
bool Index::IsDataUnchanged() { return Config().IsDataUnchanged(); }
void Index::ClearDataChanged() { Config().ClearDataChanged(); }

// ---- Edit ----
void Index::CheckEmptyMonthFile(const wxString& name) { Edit().CheckEmptyMonthFile(name); }

// ---- Finite ----
wxArrayString Index::ReadFixedPhrases(const wxString& folder) { return Finite().ReadFixedPhrases(folder); }
bool Index::WriteFixedPhrases(const wxString& folder, const wxString& content) {
  return Finite().WriteFixedPhrases(folder, content);
}

// ---- Function ----
int Index::CountTokens(const wxString& text, const wxString& delimiter) {
  return Function().CountTokens(text, delimiter);
}
wxString Index::GetToken(const wxString& text, const wxString& delimiter, int index) {
  return Function().GetToken(text, delimiter, index);
}
bool Index::DateToNumber(const wxString& text, long& number) { return Function().DateToNumber(text, number); }
bool Index::ParseDateTimeText(const wxString& text, wxDateTime& value) {
  return Function().ParseDateTimeText(text, value);
}
wxDateTime Index::GetDateTime(const wxString& text) { return Function().GetDateTime(text); }
bool Index::ParseDate(const wxString& text, wxDateTime& date) { return Function().ParseDate(text, date); }
wxString Index::ExtractDatePart(const wxString& text) { return Function().ExtractDatePart(text); }
bool Index::ParseDateTime(const wxString& text, wxDateTime& value) {
  return Function().ParseDateTime(text, value);
}
wxString Index::NormalizeDateTime(const wxString& text) { return Function().NormalizeDateTime(text); }
wxString Index::FormatDateWithWeekday(const wxString& text) { return Function().FormatDateWithWeekday(text); }
wxString Index::GetEmptyText(const wxString& text) { return Function().GetEmptyText(text); }
wxString Index::FormatDateForLanguage(const wxDateTime& value, const wxString& language) {
  return Function().FormatDateForLanguage(value, language);
}
wxString Index::FormatDateForLanguageTwin(const wxDateTime& value, const wxString& language) {
  return Function().FormatDateForLanguage(value, language);
}
wxString Index::FormatDateTimeWithWeekday(const wxDateTime& value) {
  return Function().FormatDateTimeWithWeekday(value);
}

// ---- Grid ----
wxString Index::WrapForGrid(const wxString& text, int width, int count) {
  return Grid().WrapForGrid(text, width, count);
}
wxString Index::WrapFileForGrid(const wxString& date, const wxString& text, int width, int count,
                                const wxString& separator) {
  return Grid().WrapFileForGrid(date, text, width, count, separator);
}

// ---- Inport ----
bool Index::ImportRecordImages(const wxString& /*unused*/, const wxString& id, const wxString& time,
                               const wxString& dispName, const wxString& orgName, int limit,
                               const wxString& sourceFolder, wxString& newDisp, wxString& newOrg) {
  return Inport().ImportRecordImages(id, time, dispName, orgName, limit, sourceFolder, newDisp, newOrg);
}

// ---- Keyword ----
wxArrayString Index::ReadKeywordList(const wxString& folder) { return Keyword().ReadKeywordList(folder); }
bool Index::WriteKeywordList(const wxString& folder, const wxArrayString& keywords) {
  return Keyword().WriteKeywordList(folder, keywords);
}

// ---- LoadSave ----
wxArrayString Index::ReadOrCreateLines(const wxString& path) { return LoadSave().ReadOrCreateLines(path); }
bool Index::WriteLines(const wxString& path, const wxArrayString& lines) {
  return LoadSave().WriteLines(path, lines);
}
wxArrayString Index::ReadLines(const wxString& path, const wxString& encoding) {
  return LoadSave().ReadLines(path, encoding);
}
bool Index::ReadLinesInEncoding(const wxString& path, const wxString& encoding, wxArrayString& lines) {
  return LoadSave().ReadLinesInEncoding(path, encoding, lines);
}
wxString Index::ReadFirstLine(const wxString& path) { return LoadSave().ReadFirstLine(path); }
bool Index::WriteText(const wxString& path, const wxString& text) { return LoadSave().WriteText(path, text); }
bool Index::AppendText(const wxString& path, const wxString& text) { return LoadSave().AppendText(path, text); }
wxString Index::CopyImageLimited(const wxString& source, wxString& destination, int limit) {
  return LoadSave().CopyImageLimited(source, destination, limit);
}

// ---- Memo ----
bool Index::MakeYearFolders(const wxString& year) { return Memo().MakeYearFolders(year); }
wxString Index::AppendRecord(const wxArrayString& keyLines) { return Memo().AppendRecord(keyLines); }
bool Index::SortMonthFile(const wxString& time) { return Memo().SortMonthFile(time); }
bool Index::AdvanceRunCount() { return Memo().AdvanceRunCount(); }
wxString Index::GetMonthFileForTime(const wxString& time) { return Memo().GetMonthFileForTime(time); }
bool Index::FetchWeatherPage(const wxArrayString& settings, wxString& status) {
  return Memo().FetchWeatherPage(settings, status);
}
bool Index::WriteLanguageEnglish() { return Memo().WriteLanguageEnglish(); }
bool Index::FetchNews(long& version, long& number, wxString& message) {
  return Memo().FetchNews(version, number, message);
}
bool Index::StoreRecordImages(const wxString& id, const wxString& time, const wxString& existing, int limit,
                              wxString& orgName, wxString& dispName, const wxString& base) {
  return Memo().StoreRecordImages(id, time, existing, limit, orgName, dispName, base);
}
void Index::DeleteImageFiles(const wxString& /*unused*/, const wxString& date, const wxString& name1,
                             const wxString& name2) {
  Memo().DeleteImageFiles(date, name1, name2);
}
bool Index::FindRecordLine(const wxString& line, wxString& stored) { return Memo().FindRecordLine(line, stored); }
bool Index::UpdateRecord(const wxString& newLine) { return Memo().UpdateRecord(newLine); }
bool Index::DeleteRecord(const wxString& line) { return Memo().DeleteRecord(line); }
wxString Index::GetImageDirOfTime(const wxString& time) { return Memo().GetImageDirOfTime(time); }
wxString Index::MakeImagePath(const wxString& id, const wxString& time, const wxString& source,
                              const wxString& suffix) {
  return Memo().MakeImagePath(id, time, source, suffix);
}
wxString Index::MakePlainImagePath(const wxString& id, const wxString& time, const wxString& source) {
  return Memo().MakePlainImagePath(id, time, source);
}
wxString Index::MakeLinkImagePath(const wxString& id, const wxString& time, const wxString& source) {
  return Memo().MakeLinkImagePath(id, time, source);
}
wxString Index::MakeOriginalImagePath(const wxString& id, const wxString& time, const wxString& source) {
  return Memo().MakeOriginalImagePath(id, time, source);
}
int Index::GetImageMaxSide(const wxString& path) { return Memo().GetImageMaxSide(path); }
bool Index::GetStagedImage(int limit, wxString& staged, wxString& preview, const wxString& base) {
  return Memo().GetStagedImage(limit, staged, preview, base);
}
bool Index::StageImage(const wxString& source, const wxString& base) { return Memo().StageImage(source, base); }
void Index::ClearStagedImages(const wxString& base) { Memo().ClearStagedImages(base); }
bool Index::FitImage(const wxString& path, int size, wxImage& image) { return Memo().FitImage(path, size, image); }
bool Index::WritePortraits(const wxString& path) { return Memo().WritePortraits(path); }

// ---- Password ----
bool Index::IsPasswordSet() { return Password().IsPasswordSet(); }
bool Index::ClearPassword() { return Password().ClearPassword(); }
bool Index::SetPassword(const wxString& password) { return Password().SetPassword(password); }
bool Index::CheckPassword(const wxString& typed) { return Password().CheckPassword(typed); }

// ---- Search ----
wxArrayString Index::ReadSearchList(const wxString& /*unused*/) { return Search().ReadSearchList(); }
bool Index::WriteSearchList(const wxString& /*unused*/, const wxString& content) {
  return Search().WriteSearchList(content);
}
wxArrayString Index::FilterContaining(const wxString& text, const wxArrayString& lines) {
  return PureEngine().FilterContaining(text, lines);
}
wxArrayString Index::FilterByDate(long bound, const wxString& op, const wxArrayString& records) {
  return PureEngine().FilterByDate(bound, op, records);
}
wxArrayString Index::IncludeWordsInRecord(const wxArrayString& words, const wxArrayString& records) {
  return PureEngine().IncludeWordsInRecord(words, records);
}
wxArrayString Index::ExcludeWordsInRecord(const wxArrayString& words, const wxArrayString& records) {
  return PureEngine().ExcludeWordsInRecord(words, records);
}
wxArrayString Index::IncludeWordsInDiary(const wxArrayString& words, const wxArrayString& records) {
  return PureEngine().IncludeWordsInDiary(words, records);
}
wxArrayString Index::ExcludeWordsInDiary(const wxArrayString& words, const wxArrayString& records) {
  return PureEngine().ExcludeWordsInDiary(words, records);
}
wxArrayString Index::ApplySearchCondition(const wxString& /*unused*/, const wxString& condition,
                                          const wxArrayString& records) {
  return Search().ApplySearchCondition(condition, records);
}
bool Index::SplitWords(const wxString& text, wxArrayString& words) { return PureEngine().SplitWords(text, words); }

// ---- Start ----
wxArrayString Index::GetMonthFileNames(const wxArrayString& settingLines) {
  return Start().GetMonthFileNames(settingLines);
}
wxArrayString Index::GetViewLines(const wxArrayString& settingLines) {
  return Start().GetViewLines(settingLines);
}
void Index::LoadAllRecords(const wxArrayString& names, wxArrayString& records) {
  Start().LoadAllRecords(names, records);
}
wxArrayString Index::ReadMonthFiles(const wxArrayString& names) { return Start().ReadMonthFiles(names); }
bool Index::IsDiarySettingsFile(const wxString& path) { return Start().IsDiarySettingsFile(path); }
DiaryLocation Index::SettleDiaryLocation() { return Start().SettleDiaryLocation(); }
