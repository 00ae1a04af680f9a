#include "engine/StagingPlan.h"

#include "engine/LoadSave.h"
#include "engine/Paths.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace staging {

namespace {

const char kSep = '/';

struct Mark {
  LineKind kind;
  const char* text;
};
// The marks that begin the plan's lines.
const Mark kMarks[] = {
    {LineKind::NewFolder, "D "},     {LineKind::NewFile, "F "},         {LineKind::ReplacingFile, "R "},
    {LineKind::NewTarget, "f "},     {LineKind::ReplacingTarget, "r "},
};

const char* MarkOf(LineKind kind) {
  for (const Mark& mark : kMarks)
    if (mark.kind == kind) return mark.text;
  return "";
}

}  // namespace

bool IsLink(const wxString& path) {
  struct stat info {};
  return lstat(path.fn_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsTargetLine(LineKind kind) { return kind == LineKind::NewTarget || kind == LineKind::ReplacingTarget; }

std::string PlanText(const Plan& plan) {
  std::string text;
  for (const PlanLine& line : plan) text += std::string((MarkOf(line.kind) + line.path + "\n").utf8_str());
  return text;
}

bool ParsePlan(const wxString& text, Plan& plan, wxString* fault) {
  plan.clear();
  for (const wxString& line : LoadSave::SplitLines(text)) {
    const Mark* mark = nullptr;
    for (const Mark& known : kMarks)
      if (line.StartsWith(known.text)) mark = &known;
    const wxString path = mark ? line.Mid(2) : wxString();
    const bool plain = mark && (IsTargetLine(mark->kind) ? IsPlainFullPath(path) : IsPlainRelativePath(path));
    if (!plain) {
      if (fault) *fault = line;
      plan.clear();
      return false;
    }
    plan.push_back({mark->kind, path});
  }
  return true;
}

bool IsPlainRelativePath(const wxString& path) {
  if (path.empty() || path.StartsWith("/")) return false;
  for (const wxString& part : wxSplit(path, kSep, '\0'))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

bool IsPlainFullPath(const wxString& path) { return path.StartsWith("/") && IsPlainRelativePath(path.Mid(1)); }

bool ReachedWithoutLink(const wxString& diaryDir, const wxString& relative) {
  if (!IsPlainRelativePath(relative)) return false;
  const wxArrayString parts = wxSplit(relative, kSep, '\0');
  wxString path = diaryDir;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    path += kSep + parts[i];
    struct stat info {};
    if (lstat(path.fn_str(), &info) != 0) return errno == ENOENT;  // nothing further can be reached
    if (S_ISLNK(info.st_mode)) return false;
    if (!S_ISDIR(info.st_mode)) return true;  // a file on the way: nothing lies below it
  }
  return true;
}

wxString TargetOf(const wxString& path, int* error) {
  wxString named = path;
  for (int depth = 0; depth <= 40; ++depth) {
    const wxString folder = wxFileName(named).GetPath();
    const wxString realFolder = paths::RealPathOf(folder.empty() ? wxString("/") : folder, error);
    if (realFolder.empty()) return wxString();
    const wxString name = wxFileName(named).GetFullName();
    const wxString here = (realFolder == "/" ? wxString() : realFolder) + kSep + name;
    if (!IsLink(here)) return here;
    char text[4096];
    const ssize_t length = readlink(here.fn_str(), text, sizeof(text) - 1);
    if (length < 0) {
      *error = errno;
      return wxString();
    }
    text[length] = '\0';
    const wxString link = wxString(text, wxConvFile);
    named = link.StartsWith("/") ? link : realFolder + kSep + link;
  }
  *error = ELOOP;
  return wxString();
}

DiaryLinks::DiaryLinks(const wxString& diaryDir, const std::function<bool(const wxString& name)>& passOver) {
  wxLogNull quiet;
  wxArrayString entries;
  LoadSave::WalkBelow(diaryDir, wxString(), entries);
  for (const wxString& relative : entries) {
    const wxString path = diaryDir + kSep + relative;
    if ((passOver && passOver(relative.BeforeFirst(kSep))) || !IsLink(path)) continue;
    int error = 0;
    const wxString leadsTo = TargetOf(path, &error);
    if (!leadsTo.empty()) m_links.push_back({path, leadsTo});
  }
}

bool DiaryLinks::LeadTo(const wxString& target) const {
  if (!IsPlainFullPath(target)) return false;
  for (const Link& link : m_links) {
    if (link.leadsTo == target) return true;
    // A linked folder: the diary reaches the file below it when the same path through the link
    // comes out at the file.
    if (!target.StartsWith(link.leadsTo + kSep)) continue;
    int error = 0;
    if (TargetOf(link.path + target.Mid(link.leadsTo.length()), &error) == target) return true;
  }
  return false;
}

}  // namespace staging
