#pragma once
// The plan of a staged commit (StagedCommit.h), written and read in one place, and what a path
// that a staging folder gives may be taken for. A diary folder is outside input: it may have been
// copied, synced or unpacked from anywhere, so a staging folder found in it says nothing that is
// obeyed unchecked. A path of the diary is taken only when it names a place inside the diary
// folder reached without passing a link; the full path of a file behind a link only when a link of
// the diary leads to that file now.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

namespace staging {

enum class LineKind {
  NewFolder,        // a folder the diary lacked
  NewFile,          // a file new to the diary
  ReplacingFile,    // a file that replaces one of the diary's
  NewTarget,        // a file new where a link of the diary leads (its full path)
  ReplacingTarget,  // a file that replaces the one a link of the diary leads to
};

struct PlanLine {
  LineKind kind;
  wxString path;  // relative to the diary folder, or, for a target, the full path
  bool operator==(const PlanLine& other) const { return kind == other.kind && path == other.path; }
};
using Plan = std::vector<PlanLine>;

// The largest plan (and links list) a commit writes, and the longest line: a mark and a path as
// long as the system allows. A staging folder holding more is not one this installation wrote.
constexpr size_t kLargestPlan = 16 * 1024 * 1024;
constexpr size_t kLongestLine = 2 + 4096;

// A record that a save moved into another year, where it took the id it has there: each by its
// year and id as its line holds it ("2025/1000", "2024/1036"). A recovery that finds the save cut
// off tells by these which record of the diary a set-aside record may be.
struct RecordMove {
  wxString from;
  wxString to;
  bool operator==(const RecordMove& other) const { return from == other.from && to == other.to; }
};
using RecordMoves = std::vector<RecordMove>;

// The moves as a staging folder holds them: one line each, its mark, the two keys and a tab
// between them. A move whose id holds a tab, a line end or no character at all is left out.
std::string RecordMovesText(const RecordMoves& moves);
// Reads moves; false (and none) when any line is not one RecordMovesText writes.
bool ParseRecordMoves(const wxString& text, RecordMoves& moves);

// True for the kinds whose path is a full path behind a link.
bool IsTargetLine(LineKind kind);

// The plan as the staging folder holds it: one line per entry, its mark, then its path.
std::string PlanText(const Plan& plan);
// Reads a plan; false, with the line at fault, when any line is not one PlanText writes: an
// unknown mark, a line longer than kLongestLine, a diary path that is not IsPlainRelativePath, a
// target that is not IsPlainFullPath.
bool ParsePlan(const wxString& text, Plan& plan, wxString* fault = nullptr);

// A path below a folder made of plain names: not empty, not absolute, no empty, "." or ".." part.
bool IsPlainRelativePath(const wxString& path);
// A full path made of plain names ("/" and a plain relative path).
bool IsPlainFullPath(const wxString& path);

// True when `relative` (IsPlainRelativePath) names a place inside the diary folder reached
// without passing a link: every folder on the way is one of the diary's own, or missing. The
// place itself may be anything, or nothing.
bool ReachedWithoutLink(const wxString& diaryDir, const wxString& relative);

// The links inside a diary folder as they stand now (links are never followed while they are
// looked for), and where they lead.
class DiaryLinks {
 public:
  // `passOver` (the name of an entry right inside the diary folder) leaves out that entry and what
  // it holds.
  DiaryLinks(const wxString& diaryDir, const std::function<bool(const wxString& name)>& passOver);
  // True when a link of the diary leads to `target` (IsPlainFullPath): the link names the file
  // itself, or a folder below which the diary reaches the file.
  bool LeadTo(const wxString& target) const;

 private:
  struct Link {
    wxString path;    // the link, by its full path
    wxString leadsTo;  // where the link leads, without links (paths::RealPathOf, its last name may be missing)
  };
  std::vector<Link> m_links;
};

}  // namespace staging
