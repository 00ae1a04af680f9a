/*
 * Forwards each Index call to an engine object or function and returns its answer unchanged. Calls
 * that depend on the current diary fetch Config::Current() at the time of the call. They either
 * use that Config directly or go through Now<Engine>(), which keeps one object per engine class
 * and rebuilds it when Config::Current() hands back a different object. Calls that depend only on
 * their arguments go to the single PureEngine() Search object, and a few reach free functions,
 * static Config members or a fresh Grid. Of the path fields the constructor copies, only
 * MayWriteDiary reads any here.
 */
#include "engine/Index.h"

#include "engine/Config.h"
#include "engine/DiaryLock.h"
#include "engine/KeptCopies.h"
#include "engine/Edit.h"
#include "engine/Finite.h"
#include "engine/Function.h"
#include "engine/Grid.h"
#include "engine/Inport.h"
#include "engine/Keyword.h"
#include "engine/LoadSave.h"
#include "engine/Memo.h"
#include "engine/Password.h"
#include "engine/RecordFormat.h"
#include "engine/Search.h"
#include "engine/StagedPictureRuns.h"
#include "engine/Start.h"

#include <memory>
#include <mutex>

namespace {

// The engine object of the calls that read no file and no path: their answer depends on their
// arguments alone, so one object serves every such call of every facade, which spares each call
// the look at the working folder and current.cfg that building an engine object takes.
Search& PureEngine() {
  // A function-local static, built on first use; the language guarantees a single construction
  // even when several threads arrive at once. Unlike the objects of Now, it is never rebuilt when
  // the current Config changes.
  static Search engine;
  return engine;
}

// An engine object of the class for the diary current.cfg names now. Engine objects hold nothing
// but the paths they were built from and change nothing in them, so one object of each class
// serves every call while those paths stay the current ones.
template <class Engine>
std::shared_ptr<Engine> Now() {
  // Each Engine type gets its own copy of these three statics, so Now<Memo> and Now<Start> cache
  // and lock independently of each other.
  static std::mutex mutex;
  static std::shared_ptr<const Config> builtFrom;
  static std::shared_ptr<Engine> engine;
  const std::shared_ptr<const Config> paths = Config::Current();
  std::lock_guard<std::mutex> lock(mutex);
  // Identity, not content, decides: a new Config object rebuilds the engine even when its paths
  // are equal. Because `builtFrom` keeps the old Config alive, its address cannot be reused by a
  // newer one, so != always sees a change.
  if (!engine || builtFrom != paths) {
    auto fresh = std::make_shared<Engine>();
    // Assigns only the Config part of the engine, which needs Engine to derive from Config; the
    // object is complete before it is published, so no caller sees it half set.
    static_cast<Config&>(*fresh) = *paths;
    // Callers still holding the previous engine keep it alive through their shared_ptr; the mutex
    // covers only this swap, not the work done on the returned object.
    engine = std::move(fresh);
    builtFrom = paths;
  }
  return engine;
}

}  // namespace

// Every field comes from one Config::Current() result, so all of them belong to the same diary
// even if the current Config is replaced meanwhile.
Index::Index() : m_separatorChar(0) {
  const std::shared_ptr<const Config> config = Config::Current();
  m_separator = config->m_separator;
  m_separatorChar = config->m_separatorChar;
  m_sevenZipDir = config->m_sevenZipDir;
  m_designDir = config->m_designDir;
  m_helpDir = config->m_helpDir;
  m_localeDir = config->m_localeDir;
  m_resDir = config->m_resDir;
  m_programDir = config->m_programDir;
  m_currentCfgPath = config->m_currentCfgPath;
  m_designCfgPath = config->m_designCfgPath;
  m_designEnCfgPath = config->m_designEnCfgPath;
  m_passwordFilePath = config->m_passwordFilePath;
  m_diaryParentDir = config->m_diaryParentDir;
  m_diaryDir = config->m_diaryDir;
  m_backupDir = config->m_backupDir;
  m_dataDir = config->m_dataDir;
  m_imgDir = config->m_imgDir;
  m_userDesignCfgPath = config->m_userDesignCfgPath;
  m_finiteListPath = config->m_finiteListPath;
  m_keywordListPath = config->m_keywordListPath;
  m_settingsFilePath = config->m_settingsFilePath;
  m_saijikiDatPath = config->m_saijikiDatPath;
  m_searchListPath = config->m_searchListPath;
  m_openMarker = config->m_openMarker;
  m_closeMarker = config->m_closeMarker;
}

Index::~Index() = default;

// ---- Config ----
wxString Index::GetHelpIndexPath() { return Config::Current()->GetHelpIndexPath(); }
// Config calls fetch Config::Current() anew each time, so they act on the diary current now, not
// on the snapshot in this object's fields.
wxString Index::GetDataPath(const wxString& name) { return Config::Current()->GetDataPath(name); }
wxString Index::GetImageDirOfYear(const wxString& year) { return Config::Current()->GetImageDirOfYear(year); }
bool Index::CreateNewDiary(const wxString& folder) { return Config::Current()->CreateNewDiary(folder); }
bool Index::WriteTextFile(const wxString& path, const wxString& content) {
  return Config::Current()->WriteTextFile(path, content);
}
bool Index::SetCurrentConfigPath(const wxString& path) { return Config::Current()->SetCurrentConfigPath(path); }
wxString Index::GetAboutHtml(const wxString& kind) { return Config::Current()->GetAboutHtml(kind); }
wxArrayString Index::GetDefaultSettings() { return Config::Current()->GetDefaultSettings(); }
bool Index::SaveSettings(const wxArrayString& changes) { return Config::Current()->SaveSettings(changes); }
wxArrayString Index::LoadSettings() { return Config::Current()->LoadSettings(); }
wxString Index::UnreadableSettingsFile() { return Config::Current()->UnreadableSettingsFile(); }
// A setting read by key goes through the static Config::GetSettingNow, with no Config object
// fetched; GetLanguage, GetDiaryId and GetCustomBgColor make the same call with a fixed key.
wxString Index::GetSetting(const wxString& key) { return Config::GetSettingNow(key); }
wxString Index::GetSettingFrom(const wxString& key, const wxArrayString& lines) {
  // Works only on the lines passed in, so the shared argument-only engine answers it.
  return PureEngine().GetSettingFrom(key, lines);
}
bool Index::SetLanguage(const wxString& language) { return Config::Current()->SetLanguage(language); }
wxString Index::GetLanguage() { return Config::GetSettingNow(Config::kLanguageKey); }
bool Index::GetCurrentConfigPath(wxString& path) { return Config::Current()->GetCurrentConfigPath(path); }
bool Index::SetLastDataId(int id) { return Config::Current()->SetLastDataId(id); }
wxString Index::GetMonthFilePath(const wxString& name) { return Config::Current()->GetMonthFilePath(name); }
wxString Index::GetImageDirOfName(const wxString& name) { return Config::Current()->GetImageDirOfName(name); }
wxString Index::GetRecordPicturePath(const wxString& name) {
  return Config::Current()->GetRecordPicturePath(name);
}
// GetYearOf and the record-line helpers below take names and lines, not paths, and all use the
// shared PureEngine object.
wxString Index::GetYearOf(const wxString& name) { return PureEngine().GetYearOf(name); }
wxString Index::MakeRecordLine(const wxArrayString& keyLines) { return PureEngine().MakeRecordLine(keyLines); }
wxString Index::GetRecordField(const wxString& line, const wxString& name) {
  return PureEngine().GetRecordField(line, name);
}
wxString Index::GetRecordFieldText(const wxString& line, const wxString& name) {
  return PureEngine().GetRecordFieldText(line, name);
}
bool Index::MakeDir(const wxString& path) { return Config::Current()->MakeDir(path); }
wxString Index::GetDiaryId() { return Config::GetSettingNow(Config::kDiaryIdKey); }
wxString Index::GetCustomBgColor() { return Config::GetSettingNow(Config::kCustomBgColorKey); }
wxArrayString Index::ReadMonthFile(const wxString& name) { return Config::Current()->ReadMonthFile(name); }
bool Index::TryReadMonthFile(const wxString& name, wxArrayString& lines) {
  return Config::Current()->TryReadMonthFile(name, lines);
}
bool Index::ReadMonthLines(const wxString& name, month_bytes::Lines& lines) {
  return Config::Current()->ReadMonthLines(name, lines);
}
bool Index::DeleteMonthFile(const wxString& name) { return Config::Current()->DeleteMonthFile(name); }
bool Index::DeleteYearImages(const wxString& name) { return Config::Current()->DeleteYearImages(name); }
// A static Config member, so the name is checked with no Config object fetched.
bool Index::IsPlainFileName(const wxString& name) { return Config::IsPlainFileName(name); }
bool Index::WriteMonthFile(const wxString& name, const wxArrayString& lines) {
  return Config::Current()->WriteMonthFile(name, lines);
}
std::vector<size_t> Index::RecordTimeOrder(const wxArrayString& records) {
  return PureEngine().RecordTimeOrder(records);
}
wxArrayString Index::ListRecordTimesThemes(const wxArrayString& records) {
  return PureEngine().ListRecordTimesThemes(records);
}
bool Index::SetDataChanged() { return Config::Current()->SetDataChanged(); }
bool Index::IsDataUnchanged() { return Config::Current()->IsDataUnchanged(); }
void Index::ClearDataChanged() { Config::Current()->ClearDataChanged(); }
// The only call here that reads this object's snapshot: an Index built before the current Config
// changed asks about the diary folder it was built with, not the current one.
bool Index::MayWriteDiary(bool* refusalTold) { return DiaryLock::MayWriteIn(m_diaryDir, refusalTold); }

// ---- Edit ----
void Index::CheckEmptyMonthFile(const wxString& name) { Now<Edit>()->CheckEmptyMonthFile(name); }

// ---- Finite ----
wxArrayString Index::ReadFixedPhrases(const wxString& folder) { return Now<Finite>()->ReadFixedPhrases(folder); }
// Goes to the Finite object built for the current paths; the folder argument is passed on as
// given.
bool Index::WriteFixedPhrases(const wxString& folder, const wxString& content) {
  return Now<Finite>()->WriteFixedPhrases(folder, content);
}

// ---- Function ----
int Index::CountTokens(const wxString& text, const wxString& delimiter) { return record::CountTokens(text, delimiter); }
// Token helpers call the record:: free functions directly, with no engine object.
wxString Index::GetToken(const wxString& text, const wxString& delimiter, int index) {
  return record::GetToken(text, delimiter, index);
}
// Date parsing and formatting depend on their arguments alone and share PureEngine.
bool Index::DateToNumber(const wxString& text, long& number) { return PureEngine().DateToNumber(text, number); }
bool Index::ParseDateTimeText(const wxString& text, wxDateTime& value) {
  return PureEngine().ParseDateTimeText(text, value);
}
wxDateTime Index::GetDateTime(const wxString& text) { return PureEngine().GetDateTime(text); }
bool Index::ParseDate(const wxString& text, wxDateTime& date) { return PureEngine().ParseDate(text, date); }
wxString Index::ExtractDatePart(const wxString& text) { return PureEngine().ExtractDatePart(text); }
bool Index::ParseDateTime(const wxString& text, wxDateTime& value) {
  return PureEngine().ParseDateTime(text, value);
}
wxString Index::NormalizeDateTime(const wxString& text) { return PureEngine().NormalizeDateTime(text); }
wxString Index::FormatDateWithWeekday(const wxString& text) { return PureEngine().FormatDateWithWeekday(text); }
wxString Index::GetEmptyText(const wxString& text) { return PureEngine().GetEmptyText(text); }
wxString Index::FormatDateForLanguage(const wxDateTime& value, const wxString& language) {
  return PureEngine().FormatDateForLanguage(value, language);
}
// Makes the same call as FormatDateForLanguage, so both return the same text for the same
// arguments.
wxString Index::FormatDateForLanguageTwin(const wxDateTime& value, const wxString& language) {
  return PureEngine().FormatDateForLanguage(value, language);
}
wxString Index::FormatDateTimeWithWeekday(const wxDateTime& value) {
  return PureEngine().FormatDateTimeWithWeekday(value);
}

// ---- Grid ----
wxString Index::WrapForGrid(const wxString& text, int width, int count) {
  // A fresh Grid is built and dropped on each call, so nothing carries over from one wrap to the
  // next.
  return Grid().WrapForGrid(text, width, count);
}
wxString Index::WrapFileForGrid(const wxString& date, const wxString& text, int width, int count,
                                const wxString& separator) {
  return Grid().WrapFileForGrid(date, text, width, count, separator);
}

// ---- Inport ----
bool Index::ImportRecordImages(const wxString& /*unused*/, const wxString& id, const wxString& time,
                               const wxString& dispName, const wxString& orgName, int limit,
                               const wxString& sourceFolder, wxString& newDisp, wxString& newOrg,
                               bool* leftOut) {
  // The first argument is dropped; the rest go on in the same order, and `leftOut` is passed as
  // given, null included.
  return Now<Inport>()->ImportRecordImages(id, time, dispName, orgName, limit, sourceFolder, newDisp, newOrg,
                                           leftOut);
}

// ---- Keyword ----
wxArrayString Index::ReadKeywordList(const wxString& folder) { return Now<Keyword>()->ReadKeywordList(folder); }
bool Index::WriteKeywordList(const wxString& folder, const wxArrayString& keywords) {
  return Now<Keyword>()->WriteKeywordList(folder, keywords);
}

// ---- LoadSave ----
wxArrayString Index::ReadOrCreateLines(const wxString& path) { return PureEngine().ReadOrCreateLines(path); }
// File helpers take explicit paths and share PureEngine, so they are tied to no diary; each path
// is passed on exactly as the caller gives it.
bool Index::WriteLines(const wxString& path, const wxArrayString& lines) {
  return PureEngine().WriteLines(path, lines);
}
wxArrayString Index::ReadLines(const wxString& path, const wxString& encoding) {
  return PureEngine().ReadLines(path, encoding);
}
bool Index::ReadLinesInEncoding(const wxString& path, const wxString& encoding, wxArrayString& lines) {
  return PureEngine().ReadLinesInEncoding(path, encoding, lines);
}
bool Index::ReadLinesNamingUndecodable(const wxString& path, const wxString& encoding, wxArrayString& lines,
                                       std::vector<size_t>& undecodable) {
  return PureEngine().ReadLinesNamingUndecodable(path, encoding, lines, undecodable);
}
wxString Index::ReadFirstLine(const wxString& path) { return PureEngine().ReadFirstLine(path); }
bool Index::WriteText(const wxString& path, const wxString& text) { return PureEngine().WriteText(path, text); }
bool Index::AppendText(const wxString& path, const wxString& text) { return PureEngine().AppendText(path, text); }
wxString Index::CopyImageLimited(const wxString& source, wxString& destination, int limit) {
  return PureEngine().CopyImageLimited(source, destination, limit);
}

// ---- Memo ----
bool Index::MakeYearFolders(const wxString& year) { return Now<Memo>()->MakeYearFolders(year); }
// Each Memo call fetches Now<Memo>() for itself, so two calls in a row can reach different engine
// objects when the current Config changed between them.
wxString Index::AppendRecord(const wxArrayString& keyLines) { return Now<Memo>()->AppendRecord(keyLines); }
bool Index::AddRecordInTimeOrder(const wxString& line) { return Now<Memo>()->AddRecordInTimeOrder(line); }
bool Index::AddRecordsInTimeOrder(const wxArrayString& lines) { return Now<Memo>()->AddRecordsInTimeOrder(lines); }
bool Index::SortMonthFile(const wxString& time) { return Now<Memo>()->SortMonthFile(time); }
bool Index::AdvanceRunCount() { return Now<Memo>()->AdvanceRunCount(); }
wxString Index::GetMonthFileForTime(const wxString& time) { return Now<Memo>()->GetMonthFileForTime(time); }
bool Index::FetchWeatherPage(const wxArrayString& settings, wxString& status) {
  return Now<Memo>()->FetchWeatherPage(settings, status);
}
bool Index::WriteLanguageEnglish() { return Now<Memo>()->WriteLanguageEnglish(); }
bool Index::FetchNews(long& version, long& number, wxString& message) {
  return Now<Memo>()->FetchNews(version, number, message);
}
bool Index::HasNewsAddress() { return Now<Memo>()->HasNewsAddress(); }
bool Index::StoreRecordImages(const wxString& id, const wxString& time, const wxString& existing, int limit,
                              wxString& orgName, wxString& dispName, const wxString& base,
                              ReplacedFiles* replaced, bool* notFitted) {
  return Now<Memo>()->StoreRecordImages(id, time, existing, limit, orgName, dispName, base, replaced, notFitted);
}
RecordImageFiles Index::PrepareRecordImages(const wxString& base, int limit, const std::function<bool()>& stop) {
  return Now<Memo>()->PrepareRecordImages(base, limit, stop);
}
// PrepareRecordImages and PutRecordImages fetch their Memo object separately; what links the two
// steps is the RecordImageFiles value the caller carries from one to the other.
bool Index::PutRecordImages(const wxString& id, const wxString& time, const RecordImageFiles& files,
                            wxString& orgName, wxString& dispName, ReplacedFiles* replaced) {
  return Now<Memo>()->PutRecordImages(id, time, files, orgName, dispName, replaced);
}
void Index::DeleteImageFiles(const wxString& /*unused*/, const wxString& date, const wxString& name1,
                             const wxString& name2) {
  // The first argument is dropped; the date and both names are passed on in order.
  Now<Memo>()->DeleteImageFiles(date, name1, name2);
}
bool Index::FindRecordLine(const wxString& line, wxString& stored, bool wholeLineOnly) {
  return Now<Memo>()->FindRecordLine(line, stored, wholeLineOnly);
}
bool Index::UpdateRecord(const wxString& newLine, const wxString& line, bool wholeLineOnly, bool* refused) {
  return Now<Memo>()->UpdateRecord(newLine, line, wholeLineOnly, refused);
}
bool Index::DeleteRecord(const wxString& line, bool wholeLineOnly) { return Now<Memo>()->DeleteRecord(line, wholeLineOnly); }
void Index::RemovePicturesNoRecordNames(const wxString& time, const wxArrayString& names) {
  Now<Memo>()->RemovePicturesNoRecordNames(time, names);
}
wxString Index::GetImageDirOfTime(const wxString& time) { return Now<Memo>()->GetImageDirOfTime(time); }
wxString Index::MakeImagePath(const wxString& id, const wxString& time, const wxString& source,
                              const wxString& suffix) {
  return Now<Memo>()->MakeImagePath(id, time, source, suffix);
}
wxString Index::MakePlainImagePath(const wxString& id, const wxString& time, const wxString& source) {
  return Now<Memo>()->MakePlainImagePath(id, time, source);
}
wxString Index::MakeLinkImagePath(const wxString& id, const wxString& time, const wxString& source) {
  return Now<Memo>()->MakeLinkImagePath(id, time, source);
}
wxString Index::MakeOriginalImagePath(const wxString& id, const wxString& time, const wxString& source) {
  return Now<Memo>()->MakeOriginalImagePath(id, time, source);
}
int Index::GetImageMaxSide(const wxString& path) { return Now<Memo>()->GetImageMaxSide(path); }
bool Index::GetStagedImage(int limit, wxString& staged, wxString& preview, const wxString& base) {
  return Now<Memo>()->GetStagedImage(limit, staged, preview, base);
}
// Reached through the staged_pictures free function, with no engine object.
wxString Index::StagedImageBaseOfWindow(int windowId) { return staged_pictures::BaseOfWindow(windowId); }
bool Index::StageImage(const wxString& source, const wxString& base) { return Now<Memo>()->StageImage(source, base); }
bool Index::HasStagedImage(const wxString& base) { return Now<Memo>()->HasStagedImage(base); }
void Index::ClearStagedImages(const wxString& base) { Now<Memo>()->ClearStagedImages(base); }
bool Index::FitImage(const wxString& path, int size, wxImage& image) { return Now<Memo>()->FitImage(path, size, image); }
bool Index::WritePortraits(const wxString& path) { return Now<Memo>()->WritePortraits(path); }

// ---- Password ----
bool Index::IsPasswordSet() { return Now<Password>()->IsPasswordSet(); }
// Password calls use the Password object built for the current Config, so a change of diary also
// changes which object answers.
bool Index::ClearPassword() { return Now<Password>()->ClearPassword(); }
bool Index::SetPassword(const wxString& password) { return Now<Password>()->SetPassword(password); }
bool Index::CheckPassword(const wxString& typed) { return Now<Password>()->CheckPassword(typed); }

// ---- Search ----
wxArrayString Index::ReadSearchList(const wxString& /*unused*/) { return Now<Search>()->ReadSearchList(); }
// The first argument is dropped; the list is written through the Search object built for the
// current paths, as ReadSearchList reads it.
bool Index::WriteSearchList(const wxString& /*unused*/, const wxString& content) {
  return Now<Search>()->WriteSearchList(content);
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
// Unlike the word and date filters above, which share PureEngine, this one uses the Search object
// built for the current paths; the first argument is dropped.
wxArrayString Index::ApplySearchCondition(const wxString& /*unused*/, const wxString& condition,
                                          const wxArrayString& records) {
  return Now<Search>()->ApplySearchCondition(condition, records);
}
bool Index::SplitWords(const wxString& text, wxArrayString& words) { return PureEngine().SplitWords(text, words); }

// ---- Start ----
wxArrayString Index::GetMonthFileNames(const wxArrayString& settingLines) {
  // Start calls go to the object built for the current paths.
  return Now<Start>()->GetMonthFileNames(settingLines);
}
// Reads the settings through Config::Current(), then lists their month files through Now<Start>();
// each step fetches its own object.
wxArrayString Index::RegisteredMonthFiles() { return GetMonthFileNames(LoadSettings()); }
wxArrayString Index::GetViewLines(const wxArrayString& settingLines) {
  return Now<Start>()->GetViewLines(settingLines);
}
void Index::LoadAllRecords(const wxArrayString& names, wxArrayString& records) {
  // `records` is the caller's own variable, handed to the engine to fill.
  Now<Start>()->LoadAllRecords(names, records);
}
wxArrayString Index::ReadMonthFiles(const wxArrayString& names) { return Now<Start>()->ReadMonthFiles(names); }
bool Index::IsDiarySettingsFile(const wxString& path) { return Now<Start>()->IsDiarySettingsFile(path); }
DiaryLocation Index::SettleDiaryLocation() { return Now<Start>()->SettleDiaryLocation(); }
