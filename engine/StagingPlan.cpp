/*
 * Writes and reads the record-move and plan texts of a staging folder, and checks the paths a plan
 * names. Each text is made of lines: a two-character mark, then a payload, written as UTF-8 and
 * checked whole when read back, so one bad line empties the result. Paths are split on '/' into
 * plain names. ReachedWithoutLink walks those names down from the diary folder, and DiaryLinks
 * lists the diary's links once so that LeadTo can test any number of targets against that list.
 */
#include "engine/StagingPlan.h"

#include "engine/LoadSave.h"
#include "engine/Paths.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdlib>

namespace staging {

namespace {

// Paths here are split and joined on '/' only, whatever the platform's own separator is.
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

// The mark of a line of record moves.
const char kMoveMark[] = "M ";

// A record's year and id as a move names it: four digits, "/", then an id of printable characters.
bool IsRecordKey(const wxString& key) {
  // A key needs at least six characters: four digits, the slash at index 4, then an id of one or
  // more characters. "2025/1000" passes; "2025/" and "25/100" fail.
  if (key.length() < 6 || key[4] != '/') return false;
  for (size_t i = 0; i < 4; ++i)
    if (key[i] < '0' || key[i] > '9') return false;
  // Any character below space fails, tab and line ends among them. So the tab that parts the two
  // keys, and the line end, can never stand inside an id.
  for (size_t i = 5; i < key.length(); ++i)
    if (key[i] < ' ') return false;
  return true;
}

}  // namespace

std::string RecordMovesText(const RecordMoves& moves) {
  std::string text;
  for (const RecordMove& move : moves)
    if (IsRecordKey(move.from) && IsRecordKey(move.to))
      text += std::string((kMoveMark + move.from + "\t" + move.to + "\n").utf8_str());
  return text;
}

bool ParseRecordMoves(const wxString& text, RecordMoves& moves) {
  moves.clear();
  for (const wxString& line : LoadSave::SplitLines(text)) {
    // This is taken before the mark is checked; a line without the mark still fails the test
    // below.
    const wxString pair = line.Mid(2);
    const RecordMove move{pair.BeforeFirst('\t'), pair.AfterFirst('\t')};
    if (!line.StartsWith(kMoveMark) || line.length() > kLongestLine || !IsRecordKey(move.from) ||
        !IsRecordKey(move.to)) {
      // All or nothing: the moves read before a bad line are dropped too.
      moves.clear();
      return false;
    }
    moves.push_back(move);
  }
  return true;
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
    // Every mark is two characters long, so Mid(2) strips whichever one matched.
    for (const Mark& known : kMarks)
      if (line.StartsWith(known.text)) mark = &known;
    const wxString path = mark ? line.Mid(2) : wxString();
    // Target kinds must be full paths and the other kinds relative ones. "F notes/a.txt" passes;
    // "F /etc/x" and "F a/../b" fail.
    const bool plain = mark && line.length() <= kLongestLine && (IsTargetLine(mark->kind) ? IsPlainFullPath(path) : IsPlainRelativePath(path));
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
  // No escape character is used, so "a//b" yields an empty part and fails.
  for (const wxString& part : wxSplit(path, kSep, '\0'))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

bool IsPlainFullPath(const wxString& path) { return path.StartsWith("/") && IsPlainRelativePath(path.Mid(1)); }

bool ReachedWithoutLink(const wxString& diaryDir, const wxString& relative) {
  if (!IsPlainRelativePath(relative)) return false;
  const wxArrayString parts = wxSplit(relative, kSep, '\0');
  wxString path = diaryDir;
  // Only the folders on the way are checked, not the last name. For "a/b/c" the loop looks at
  // diaryDir/a and diaryDir/a/b.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    path += kSep + parts[i];
    const paths::Entry entry = paths::EntryAt(path);
    // A missing folder counts as reached only when the error is ENOENT; any other error while
    // looking gives false.
    if (entry.kind == paths::Kind::Missing) return entry.error == ENOENT;  // nothing further can be reached
    if (entry.kind == paths::Kind::Link) return false;
    if (entry.kind != paths::Kind::Folder) return true;  // a file on the way: nothing lies below it
  }
  return true;
}

namespace {

// The file `path` names, every link followed; a last name where nothing stands is kept.
wxString TargetOf(const wxString& path) {
  int error = 0;
  return paths::RealPathOf(path, &error, paths::LastName::MayBeMissing);
}

}  // namespace

DiaryLinks::DiaryLinks(const wxString& diaryDir, const std::function<bool(const wxString& name)>& passOver) {
  wxLogNull quiet;
  wxArrayString entries;
  LoadSave::WalkBelow(diaryDir, wxString(), entries);
  for (const wxString& relative : entries) {
    const wxString path = diaryDir + kSep + relative;
    // Only the first name of each relative path goes to passOver, so a passed-over entry hides
    // everything below it.
    if ((passOver && passOver(relative.BeforeFirst(kSep))) || !paths::IsLink(path)) continue;
    const wxString leadsTo = TargetOf(path);
    // A link whose target resolves to an empty path is not kept.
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
    // Take a link /d/pics leading to /mnt/p and the target /mnt/p/x.jpg. Then /d/pics/x.jpg is
    // resolved and must come out at the target, so a further link under the folder that leads
    // elsewhere fails. The separator in the prefix test keeps /mnt/p2/x from matching.
    if (TargetOf(link.path + target.Mid(link.leadsTo.length())) == target) return true;
  }
  return false;
}

}  // namespace staging
