#include "engine/KeptCopies.h"

#include "engine/Config.h"
#include "engine/LoadSave.h"
#include "engine/Paths.h"
#include "engine/RecordFormat.h"
#include "engine/StagedCommit.h"
#include "engine/StagingSeal.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>

namespace {

// A file kept until the step that replaced it is done is named like a temporary with this after
// it, its token shared by every kept copy of the step and by the step's note, named ".replaced" +
// the working mark + the token + kNoteMark. The token is drawn at random, then this
// installation's mark of that draw follows.
const char kKeptMark[] = ".kept";
const char kNoteMark[] = ".note";
// A file new to its place is marked beside it, under its step's token, before it comes in.
const char kNewMark[] = ".new";
const size_t kTokenRandomLength = 12;
// The first line of a step's note, then "month <name>", "added <line>" and "removed <line>" lines.
const char kNoteHeader[] = "tavimor replaced files 1";
// A note is a few record lines; anything far larger is not one (nor ever written).
const size_t kLargestNote = 16 * 1024 * 1024;

// Letters and digits drawn at random.
wxString RandomLettersAndDigits(size_t length) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  wxString drawn;
  for (size_t i = 0; i < length; ++i) drawn += kLetters[random() % (sizeof kLetters - 1)];
  return drawn;
}

// A working file's name ".<file>" + the working mark + part + suffix, whose part is at least a
// temporary's random part long and holds ASCII letters and digits only: the file and the part.
bool ParseWorkingName(const wxString& name, const wxString& suffix, wxString& file, wxString& part) {
  if (!name.StartsWith(".") || !name.EndsWith(suffix)) return false;
  const wxString stem = name.substr(0, name.length() - suffix.length());
  const size_t at = stem.rfind(LoadSave::kWorkingMark);
  if (at == wxString::npos || at <= 1) return false;
  part = stem.substr(at + strlen(LoadSave::kWorkingMark));
  if (part.length() < LoadSave::kTempRandomLength) return false;
  for (const wxUniChar c : part)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  file = stem.substr(1, at - 1);
  return file != "." && file != "..";
}

// True when both paths name one file (two names of it).
bool IsTheSameFile(const std::string& one, const std::string& other) {
  const paths::Entry a = paths::EntryAt(wxString(one.c_str(), wxConvFile));
  const paths::Entry b = paths::EntryAt(wxString(other.c_str(), wxConvFile));
  return a.kind != paths::Kind::Missing && b.kind != paths::Kind::Missing && a.device == b.device && a.inode == b.inode;
}

// What a note's seal is made for: its name, which holds its step's token.
std::string NoteContext(const wxString& notePath) {
  return std::string(notePath.AfterLast('/').utf8_str());
}

bool ReadNote(const wxString& notePath, std::string& text) {
  return seal::ReadSealed(notePath, NoteContext(notePath), kLargestNote, text);
}

// The files some ReplacedFiles keeps now under a kept copy's name, in this process, with that set.
class KeptTargets {
 public:
  // The set that keeps the file already, or none: then it is `taker`'s now.
  ReplacedFiles* Take(const std::string& target, ReplacedFiles* taker) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto placed = m_owners.emplace(target, taker);
    return placed.second ? nullptr : placed.first->second;
  }
  ReplacedFiles* OwnerOf(const std::string& target) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_owners.find(target);
    return found == m_owners.end() ? nullptr : found->second;
  }
  void LetGo(const std::string& target, const ReplacedFiles* owner) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_owners.find(target);
    if (found != m_owners.end() && found->second == owner) m_owners.erase(found);
  }

 private:
  std::mutex m_mutex;
  std::map<std::string, ReplacedFiles*> m_owners;
};

KeptTargets& KeptTargetsNow() {
  static KeptTargets targets;
  return targets;
}

// Puts a kept copy back over its file. A copy that is still the file itself (the file was not
// replaced yet) only goes: a rename between two links of one file leaves both.
bool PutBackOver(const std::string& kept, const std::string& target) {
  if (IsTheSameFile(kept, target)) {
    LoadSave::RunFileCallHook();
    return unlink(kept.c_str()) == 0;
  }
  LoadSave::RunFileCallHook();
  return rename(kept.c_str(), target.c_str()) == 0;
}

// A record line as a month file holds it: without its line end.
wxString WithoutLineEnd(const wxString& line) {
  wxString bare = line;
  while (!bare.empty() && (bare.Last() == '\n' || bare.Last() == '\r')) bare.RemoveLast();
  return bare;
}

// What a note's text (inside its seal) tells of its step.
kept::Step StepOfNoteText(const wxString& diaryFolder, const std::string& text) {
  const wxArrayString lines = LoadSave::SplitLines(LoadSave::DecodeBytes(text, true));
  if (lines.empty() || lines[0] != kNoteHeader) return kept::Step::Unknown;
  wxArrayString months;
  wxArrayString added;
  wxArrayString removed;
  for (size_t i = 1; i < lines.size(); ++i) {
    const wxString kind = lines[i].BeforeFirst(' ');
    const wxString value = lines[i].AfterFirst(' ');
    if (kind == "month") months.Add(value);
    else if (kind == "added") added.Add(value);
    else if (kind == "removed") removed.Add(value);
    else return kept::Step::Unknown;
  }
  if (months.empty() || (added.empty() && removed.empty())) return kept::Step::Unknown;
  // Only a month file's name is taken from the note; its place is the diary's data folder.
  std::set<wxString> present;
  const LoadSave reader;
  for (const wxString& month : months) {
    wxArrayString monthLines;
    if (!record::IsMonthFileName(month) ||
        !reader.TryReadTextLines(diaryFolder + "/" + Config::MonthFileInDiary(month), monthLines))
      return kept::Step::Unknown;
    present.insert(monthLines.begin(), monthLines.end());
  }
  const auto countPresent = [&present](const wxArrayString& wanted) {
    return static_cast<size_t>(std::count_if(wanted.begin(), wanted.end(),
                                             [&present](const wxString& line) { return present.count(line) > 0; }));
  };
  const size_t addedThere = countPresent(added);
  const size_t removedThere = countPresent(removed);
  if (addedThere == added.size() && removedThere == 0) return kept::Step::Stood;
  if (addedThere == 0 && removedThere == removed.size()) return kept::Step::NotTaken;
  return kept::Step::Unknown;
}

}  // namespace

bool ReplacedFiles::HaveToken() {
  // The token carries this installation's mark: an opening puts back no kept copy without it.
  if (!m_token.empty()) return true;
  const wxString drawn = RandomLettersAndDigits(kTokenRandomLength);
  std::string mark;
  if (!seal::MarkOf(std::string(drawn.utf8_str()), true, mark)) return false;
  m_token = drawn + wxString::FromUTF8(mark.c_str());
  return true;
}

bool ReplacedFiles::KeepOld(const std::string& target) {
  // Kept once: the oldest file is the one that goes back.
  for (const Replaced& file : m_replaced)
    if (file.target == target) return true;
  const wxString targetName(target.c_str(), wxConvFile);
  if (paths::KindOf(targetName) == paths::Kind::Missing) {
    // Marked before it comes in, so that an opening after a kill takes away a new picture no record
    // names. Without a mark of this installation's (no key) it comes in unmarked, as a new file may.
    std::string newMark;
    if (HaveToken()) {
      newMark = std::string(LoadSave::WorkingFileBeside(targetName, m_token + kNewMark).fn_str().data());
      LoadSave::RunFileCallHook();
      const int fd = open(newMark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0) return false;
      close(fd);
    }
    m_replaced.push_back({target, std::string(), true, newMark});
    return true;
  }
  if (!HaveToken()) return false;
  // A file that another set still keeps is kept here under a temporary's name, which an opening
  // removes: the older copy, that set's, is the one to go back, and this set's step readies that
  // set too (ForOwners).
  const bool recoverable = KeptTargetsNow().Take(target, this) == nullptr;
  const wxString aside = LoadSave::WorkingFileBeside(
      wxString(target.c_str(), wxConvFile),
      recoverable ? m_token + kKeptMark : RandomLettersAndDigits(LoadSave::kTempRandomLength));
  const std::string kept(aside.fn_str().data());
  // The kept name appears in one step with the old file whole: a second link, which costs no
  // room; where the file system has none the file moves aside instead, for the moment until its
  // replacement is renamed in.
  LoadSave::RunFileCallHook();
  bool keptNow = link(target.c_str(), kept.c_str()) == 0;
  if (!keptNow && errno != EEXIST) {
    LoadSave::RunFileCallHook();
    keptNow = paths::KindOf(aside) == paths::Kind::Missing && rename(target.c_str(), kept.c_str()) == 0;
  }
  if (!keptNow) {
    if (recoverable) KeptTargetsNow().LetGo(target, this);
    return false;
  }
  m_replaced.push_back({target, kept, recoverable, std::string()});
  return true;
}

void ReplacedFiles::ForOwners(const std::function<void(ReplacedFiles& owner)>& act) const {
  for (const Replaced& file : m_replaced) {
    if (file.recoverable || file.kept.empty()) continue;
    ReplacedFiles* owner = KeptTargetsNow().OwnerOf(file.target);
    if (owner && owner != this) act(*owner);
  }
}

bool ReplacedFiles::Ready(const StepLines& step) {
  // Once this step stands, the older copies that another set keeps of the same files must not
  // come back either.
  bool ownersReady = true;
  ForOwners([&](ReplacedFiles& owner) { ownersReady = owner.Ready(step) && ownersReady; });
  if (!ownersReady) return false;
  const auto kept = std::find_if(m_replaced.begin(), m_replaced.end(),
                                 [](const Replaced& file) { return file.recoverable && !file.kept.empty(); });
  if (kept == m_replaced.end()) return true;
  wxArrayString added;
  wxArrayString removed;
  for (const wxString& line : step.added) added.Add(WithoutLineEnd(line));
  for (const wxString& line : step.removed) removed.Add(WithoutLineEnd(line));
  wxString note = wxString(kNoteHeader) + "\n";
  for (const wxString& month : step.months) note << "month " << month << "\n";
  for (const wxString& line : added)
    if (removed.Index(line) == wxNOT_FOUND) note << "added " << line << "\n";
  for (const wxString& line : removed)
    if (added.Index(line) == wxNOT_FOUND) note << "removed " << line << "\n";
  if (m_note.empty()) {
    wxString folder;
    wxString name;
    LoadSave::SplitFolder(wxString(kept->kept.c_str(), wxConvFile), folder, name);
    m_note = LoadSave::WorkingFileBeside(folder + "replaced", m_token + kNoteMark);
  }
  // Sealed for its name, and written whole in one step: an opening finds the note complete or not
  // at all. One larger than an opening reads would never tell.
  std::string bytes(note.utf8_str());
  if (bytes.size() > kLargestNote || !seal::Seal(bytes, NoteContext(m_note))) return false;
  return LoadSave::ReplaceFileContent(m_note, bytes);
}

void ReplacedFiles::RemoveNote() {
  if (m_note.empty()) return;
  LoadSave::RunFileCallHook();
  wxRemoveFile(m_note);
  m_note.clear();
}

bool ReplacedFiles::HoldsOldFiles() const {
  return std::any_of(m_replaced.begin(), m_replaced.end(), [](const Replaced& file) { return !file.kept.empty(); });
}

void ReplacedFiles::NotReady() {
  ForOwners([](ReplacedFiles& owner) { owner.NotReady(); });
  RemoveNote();
}

void ReplacedFiles::Keep() {
  // The kept copies before the note: a copy without its note would go back.
  for (const Replaced& file : m_replaced) {
    if (!file.newMark.empty()) {
      LoadSave::RunFileCallHook();
      unlink(file.newMark.c_str());
    }
    if (file.kept.empty()) continue;
    LoadSave::RunFileCallHook();
    unlink(file.kept.c_str());
    if (file.recoverable) KeptTargetsNow().LetGo(file.target, this);
  }
  m_replaced.clear();
  RemoveNote();
}

void ReplacedFiles::PutBack() {
  // The step was not taken: the sets that keep older copies wait for their own.
  ForOwners([](ReplacedFiles& owner) { owner.NotReady(); });
  for (auto file = m_replaced.rbegin(); file != m_replaced.rend(); ++file) {
    if (file->kept.empty()) {
      LoadSave::RunFileCallHook();
      unlink(file->target.c_str());
      if (!file->newMark.empty()) {
        LoadSave::RunFileCallHook();
        unlink(file->newMark.c_str());
      }
      continue;
    }
    PutBackOver(file->kept, file->target);
    if (file->recoverable) KeptTargetsNow().LetGo(file->target, this);
  }
  m_replaced.clear();
  RemoveNote();
}

namespace kept {

wxString KeptFileOf(const wxString& name) {
  wxString file;
  wxString token;
  return ParseWorkingName(name, kKeptMark, file, token) ? file : wxString();
}

bool IsSealedToken(const wxString& token) {
  if (token.length() != kTokenRandomLength + seal::kMarkLength) return false;
  std::string mark;
  return seal::MarkOf(std::string(token.Left(kTokenRandomLength).utf8_str()), false, mark) &&
         wxString::FromUTF8(mark.c_str()) == token.Mid(kTokenRandomLength);
}

Step StepOfNote(const wxString& diaryFolder, const wxString& notePath) {
  wxLogNull quiet;
  std::string text;
  return ReadNote(notePath, text) ? StepOfNoteText(diaryFolder, text) : Step::Unknown;
}

namespace {

// The pictures the records of each year of the diary folder `folder` name (as their display or
// original picture), each year's month files read once however many pictures are asked about.
class PicturesRecordsName {
 public:
  explicit PicturesRecordsName(const wxString& folder) : m_folder(folder) {}

  // Whether the file at `relative` below the folder is a picture of a year's picture folder
  // ("data/2024/img/<name>"), a plain file with one name, that no record of that year names. False
  // when a month file of the year cannot be read: which pictures it names cannot be told.
  bool NoneNames(const wxString& relative) {
    const wxArrayString parts = wxSplit(relative, '/', '\0');
    if (parts.size() != 4 || parts[0] != Config::kDataDirName || parts[2] != Config::kImgDirName ||
        parts[1].length() != 4 || !parts[1].IsNumber())
      return false;
    const paths::Entry entry = paths::EntryAt(m_folder + "/" + relative);
    if (entry.kind != paths::Kind::File || entry.links != 1) return false;
    const std::optional<std::set<wxString>>& named = NamedIn(parts[1]);
    return named && named->count(parts[3]) == 0;
  }
  // A file was put back: the month files may name other pictures now.
  void Forget() { m_years.clear(); }

 private:
  // None when a month file of the year cannot be read.
  const std::optional<std::set<wxString>>& NamedIn(const wxString& year) {
    const auto found = m_years.find(year);
    if (found != m_years.end()) return found->second;
    std::optional<std::set<wxString>>& named = m_years[year];
    named.emplace();
    const auto config = Config::Current();
    const LoadSave reader;
    for (int month = 1; month <= 12; ++month) {
      const wxString path = m_folder + "/" + Config::MonthFileInDiary(year + wxString::Format("%02d.txt", month));
      if (paths::KindOf(path) == paths::Kind::Missing) continue;
      wxArrayString lines;
      if (!reader.TryReadTextLines(path, lines)) {
        named.reset();
        break;
      }
      for (const wxString& line : lines) {
        named->insert(config->GetRecordField(line, "image"));
        named->insert(config->GetRecordField(line, "imageorg"));
      }
    }
    return named;
  }

  const wxString m_folder;
  std::map<wxString, std::optional<std::set<wxString>>> m_years;
};

// Settles the kept copies and notes among `files` (below `folder`, as FilesBelow gives them), step
// by step: each kept copy goes back over its file where its step was not taken, and goes
// otherwise; then the note goes. A new file's mark goes, with the file where it is a picture no
// record names (PicturesRecordsName). A step this installation cannot tell for its own stays whole
// (`untrusted`). The number put back; `gone` counts the kept copies removed.
int SettleKeptCopies(const wxString& folder, const wxArrayString& files, int& gone, wxArrayString* untrusted) {
  const seal::KeyHeld keyHeld;  // every token and note is checked with one reading of the key
  PicturesRecordsName pictures(folder);
  struct StepFiles {
    wxArrayString notes;
    std::vector<std::pair<wxString, wxString>> copies;  // a kept copy and the file it was kept for
    std::vector<std::pair<wxString, wxString>> news;    // a new file's mark and the file
  };
  std::map<wxString, StepFiles> steps;
  for (const wxString& relative : files) {
    wxString within;
    wxString name;
    wxString file;
    wxString token;
    LoadSave::SplitFolder(relative, within, name);
    if (ParseWorkingName(name, kNoteMark, file, token)) steps[token].notes.Add(relative);
    else if (ParseWorkingName(name, kKeptMark, file, token)) steps[token].copies.emplace_back(relative, within + file);
    else if (ParseWorkingName(name, kNewMark, file, token)) steps[token].news.emplace_back(relative, within + file);
  }
  const auto native = [&folder](const wxString& relative) { return std::string((folder + "/" + relative).fn_str()); };
  int putBack = 0;
  for (const auto& [token, found] : steps) {
    // One note at most (a second of the same token is a copy), sealed for its name.
    bool trusted = IsSealedToken(token) && found.notes.size() <= 1;
    Step step = Step::NotTaken;  // without a note the step never came to its month files
    std::string text;
    if (trusted && !found.notes.empty()) {
      trusted = ReadNote(folder + "/" + found.notes[0], text);
      if (trusted) step = StepOfNoteText(folder, text);
    }
    // A kept copy is a plain file whose only other name, if any, is the file it was kept for (the
    // program was cut off before its replacement came in): another may be a file outside the diary.
    for (const auto& [copy, target] : found.copies) {
      const paths::Entry entry = paths::EntryAt(folder + "/" + copy);
      if (entry.kind != paths::Kind::File || (entry.links > 1 && !IsTheSameFile(native(copy), native(target))))
        trusted = false;
    }
    // A mark is an empty plain file of one name: it stands for nothing else.
    for (const auto& [mark, target] : found.news) {
      const paths::Entry entry = paths::EntryAt(folder + "/" + mark);
      if (entry.kind != paths::Kind::File || entry.links != 1 || entry.size != 0) trusted = false;
    }
    if (!trusted) {
      if (untrusted) {
        for (const wxString& note : found.notes) untrusted->Add(note);
        for (const auto& copy : found.copies) untrusted->Add(copy.first);
        for (const auto& mark : found.news) untrusted->Add(mark.first);
      }
      continue;
    }
    for (const auto& [mark, target] : found.news) {
      if (pictures.NoneNames(target)) {
        LoadSave::RunFileCallHook();
        unlink(native(target).c_str());
      }
      LoadSave::RunFileCallHook();
      unlink(native(mark).c_str());
    }
    for (const auto& [copy, target] : found.copies) {
      if (step == Step::NotTaken && PutBackOver(native(copy), native(target))) {
        pictures.Forget();
        ++putBack;
        continue;
      }
      if (unlink(native(copy).c_str()) == 0) ++gone;
    }
    for (const wxString& note : found.notes) wxRemoveFile(folder + "/" + note);
  }
  return putBack;
}

}  // namespace

int PutBackKeptFiles(const wxString& folder, wxArrayString* untrusted) {
  wxLogNull quiet;
  int gone = 0;
  return SettleKeptCopies(folder, LoadSave::FilesBelow(folder), gone, untrusted);
}

int RecoverWorkingFiles(const wxString& folder, wxArrayString* removedPaths, wxArrayString* untrusted) {
  wxLogNull quiet;
  // What a recovery kept for the user is the user's, as it is.
  wxArrayString files;
  for (const wxString& relative : LoadSave::FilesBelow(folder))
    if (!StagedCommit::IsKeptFolderName(relative.BeforeFirst('/'))) files.Add(relative);
  int gone = 0;
  const int done = SettleKeptCopies(folder, files, gone, untrusted) + gone;
  // A kept copy's name and a note's are never a temporary's.
  return done + LoadSave::RemoveLeftoverTemps(folder, removedPaths, &files);
}

}  // namespace kept
