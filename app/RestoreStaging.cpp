#include "app/RestoreStaging.h"

#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

const char kSep = '/';
const char kMarkerName[] = "restore.mark";
const char kPlanName[] = "restore.plan";
const char kNewName[] = "new";
const char kOldName[] = "old";
const char kDiaryDirName[] = "kestrum";
const char kPictureDirName[] = "img";
const char kSettingsFileName[] = "kestrum.cfg";

enum class Kind { Missing, Folder, Other };

// What lies at a path, links not followed (a link counts as a file to be moved, never entered).
Kind KindOf(const wxString& path) {
  struct stat info {};
  if (lstat(path.fn_str(), &info) != 0) return Kind::Missing;
  return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

bool MakeParent(const wxString& path) {
  const wxString parent = wxFileName(path).GetPath();
  return wxDirExists(parent) || wxFileName::Mkdir(parent, 0777, wxPATH_MKDIR_FULL);
}

// Moves one file (or link) in one step; the target is replaced when it is a file.
bool MoveOne(const wxString& from, const wxString& to) {
  return MakeParent(to) && std::rename(from.fn_str(), to.fn_str()) == 0;
}

// Every entry below `folder` by its path relative to `base`: files (links included) into
// `files`, folders into `folders` (a folder before what it holds).
void Walk(const wxString& base, const wxString& relative, wxArrayString& files, wxArrayString* folders) {
  const wxString folder = relative.empty() ? base : base + kSep + relative;
  wxDir dir(folder);
  if (!dir.IsOpened()) return;
  wxString name;
  wxArrayString names;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name))
    names.Add(name);
  names.Sort();
  for (const wxString& entry : names) {
    const wxString path = relative.empty() ? entry : relative + kSep + entry;
    if (KindOf(base + kSep + path) == Kind::Folder) {
      if (folders) folders->Add(path);
      Walk(base, path, files, folders);
    } else {
      files.Add(path);
    }
  }
}

}  // namespace

const char* const RestoreStaging::kFolderPrefix = "restore_";

RestoreStaging::RestoreStaging(const wxString& diaryDir, const wxString& folderName)
    : m_diaryDir(diaryDir), m_dir(diaryDir + kSep + folderName) {
  wxLogNull quiet;
  if (KindOf(m_dir) != Kind::Missing) return;
  m_usable = wxFileName::Mkdir(Extraction(), 0777, wxPATH_MKDIR_FULL) &&
             LoadSave::ReplaceFileContent(m_dir + kSep + kMarkerName, "Tavimor restore in progress\n");
  if (!m_usable) Discard();
}

RestoreStaging::RestoreStaging(const wxString& stagingDir)
    : m_diaryDir(wxFileName(stagingDir).GetPath()), m_dir(stagingDir) {
  m_usable = wxFileExists(m_dir + kSep + kMarkerName);
}

wxString RestoreStaging::Extraction() const { return m_dir + kSep + kNewName; }
wxString RestoreStaging::PlanPath() const { return m_dir + kSep + kPlanName; }
wxString RestoreStaging::NewPath(const wxString& relative) const {
  return Extraction() + kSep + kDiaryDirName + kSep + relative;
}
wxString RestoreStaging::OldPath(const wxString& relative) const { return m_dir + kSep + kOldName + kSep + relative; }
wxString RestoreStaging::DiaryPath(const wxString& relative) const { return m_diaryDir + kSep + relative; }

void RestoreStaging::ListExtracted(wxArrayString& files, wxArrayString& newFolders) const {
  wxArrayString folders;
  Walk(Extraction() + kSep + kDiaryDirName, wxString(), files, &folders);
  for (const wxString& folder : folders)
    if (KindOf(DiaryPath(folder)) == Kind::Missing) newFolders.Add(folder);
}

bool RestoreStaging::Commit(const wxArrayString& monthFiles, const MoveHook& afterMove) {
  if (!m_usable) return false;
  wxLogNull quiet;
  wxArrayString files;
  wxArrayString newFolders;
  ListExtracted(files, newFolders);
  if (files.Index(kSettingsFileName) == wxNOT_FOUND) {
    Discard();
    return false;
  }

  // The plan is written before the diary is touched: from then on an undo knows what came in.
  std::string plan;
  for (const wxString& folder : newFolders) plan += std::string(("D " + folder + "\n").utf8_str());
  for (const wxString& file : files) plan += std::string(("F " + file + "\n").utf8_str());
  if (!LoadSave::ReplaceFileContent(PlanPath(), plan)) {
    Discard();
    return false;
  }

  // What the diary loses: every file the archive brings, and the registered months with their
  // years' pictures (the archive's diary replaces them whether it holds them or not).
  std::set<wxString> aside(files.begin(), files.end());
  const wxString dataDir = wxString("data");
  for (const wxString& name : monthFiles) {
    if (!record::IsMonthFileName(name)) continue;
    const wxString yearDir = dataDir + kSep + name.Left(4);
    aside.insert(yearDir + kSep + name);
    const wxString pictures = yearDir + kSep + kPictureDirName;
    wxArrayString pictureFiles;
    Walk(m_diaryDir, pictures, pictureFiles, nullptr);
    aside.insert(pictureFiles.begin(), pictureFiles.end());
  }

  size_t moved = 0;
  const auto step = [&]() {
    ++moved;
    if (afterMove) afterMove(moved);
  };
  for (const wxString& relative : aside) {
    if (KindOf(DiaryPath(relative)) == Kind::Missing) continue;
    if (!MoveOne(DiaryPath(relative), OldPath(relative))) {
      RollBack();
      return false;
    }
    step();
  }
  for (const wxString& folder : newFolders) wxFileName::Mkdir(DiaryPath(folder), 0777, wxPATH_MKDIR_FULL);
  for (const wxString& file : files) {
    if (!MoveOne(NewPath(file), DiaryPath(file))) {
      RollBack();
      return false;
    }
    step();
  }
  Discard();
  return true;
}

bool RestoreStaging::RollBack() {
  wxLogNull quiet;
  std::string bytes;
  if (!wxFileExists(PlanPath()) || !LoadSave::ReadFileBytes(PlanPath(), bytes)) {
    // No plan: the diary was never touched.
    Discard();
    return true;
  }
  wxArrayString newFolders;
  for (const wxString& line : LoadSave::SplitLines(LoadSave::DecodeBytes(bytes, true))) {
    const wxString relative = line.Mid(2);
    if (line.StartsWith("D ")) newFolders.Add(relative);
    // A file no longer waiting in the extraction folder has been moved into the diary.
    if (line.StartsWith("F ") && KindOf(NewPath(relative)) == Kind::Missing &&
        KindOf(DiaryPath(relative)) == Kind::Other)
      std::remove(DiaryPath(relative).fn_str());
  }
  wxArrayString setAside;
  Walk(m_dir + kSep + kOldName, wxString(), setAside, nullptr);
  bool allBack = true;
  for (const wxString& relative : setAside)
    if (!MoveOne(OldPath(relative), DiaryPath(relative))) allBack = false;
  // Folders the archive brought are removed when nothing of the diary's own is in them.
  for (size_t i = newFolders.size(); i-- > 0;) wxRmdir(DiaryPath(newFolders[i]));
  if (!allBack) return false;
  Discard();
  return true;
}

void RestoreStaging::Discard() {
  wxLogNull quiet;
  if (wxDirExists(m_dir)) wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
}

int RestoreStaging::RecoverUnfinishedRestores(const wxString& diaryDir, wxArrayString* kept) {
  wxLogNull quiet;
  wxArrayString found;
  {
    wxDir dir(diaryDir);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxString(kFolderPrefix) + "*", wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name))
      found.Add(diaryDir + kSep + name);
  }
  int count = 0;
  for (const wxString& folder : found) {
    RestoreStaging staging(folder);
    if (!staging.Usable()) continue;
    ++count;
    if (!staging.RollBack() && kept) kept->Add(folder);
  }
  return count;
}
