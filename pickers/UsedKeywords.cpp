#include "pickers/UsedKeywords.h"

#include "engine/MonthBytes.h"
#include "engine/RecordFormat.h"

#include <set>
#include <string>

namespace {

// Stands for a byte that is no UTF-8 while the keywords are read: a lone surrogate, which no text
// read from a file holds.
const wxChar kUnreadable = 0xD800;
const wxChar kReplacement = 0xFFFD;

}  // namespace

UsedKeywords ReadUsedKeywords(Index& index, const wxArrayString& monthFiles) {
  UsedKeywords used;
  std::set<std::wstring> taken;
  std::set<std::wstring> leftOut;
  std::set<std::wstring> read;
  const wxString itemEnd(record::kItemEnd);
  for (const wxString& name : monthFiles) {
    if (!read.insert(name.ToStdWstring()).second) continue;
    month_bytes::Lines lines;
    index.ReadMonthLines(name, lines);
    for (const month_bytes::Line& line : lines) {
      // Only a line that holds such a byte needs its U+FFFDs told apart.
      const bool told = line.undecodable && line.text.find(kReplacement) != wxString::npos;
      const wxString field = index.GetRecordField(told ? month_bytes::MarkUnreadable(line, kUnreadable) : line.text, "key");
      if (field.empty()) continue;
      bool recordNamed = false;
      const int count = index.CountTokens(field, itemEnd);
      for (int i = 0; i < count; ++i) {
        wxString keyword = index.GetToken(field, itemEnd, i);
        if (keyword.empty()) continue;
        if (keyword.find(kUnreadable) == wxString::npos) {
          if (taken.insert(keyword.ToStdWstring()).second) used.keywords.Add(keyword);
          continue;
        }
        keyword.Replace(wxString(kUnreadable), wxString(kReplacement));
        if (leftOut.insert(keyword.ToStdWstring()).second) used.leftOut.Add(keyword);
        if (!recordNamed) {
          used.recordsLeftOut.push_back({index.GetRecordField(line.text, "id"), index.GetRecordField(line.text, "time")});
          recordNamed = true;
        }
      }
    }
  }
  return used;
}
