#pragma once
// Record lines written readably for the export tests: '|' stands for the field mark U+0007, '~' for
// the diary line break U+0008, '^' for the keyword end U+000B.

#include "engine/Index.h"
#include "exchange/ExportWriter.h"
#include "support/DiaryFixture.h"

#include <gtest/gtest.h>

#include <string>

inline wxString Marks(const std::string& readable) {
  wxString text = wxString::FromUTF8(readable);
  text.Replace("|", wxString(wxChar(0x0007)));
  text.Replace("~", wxString(wxChar(0x0008)));
  text.Replace("^", wxString(wxChar(0x000B)));
  return text;
}

// A stored record line (tag 5): id, time, weather, theme, diary, keywords, position, display
// picture, original picture, hyperlink.
struct Rec {
  std::string id = "1001";
  std::string time = "2019/09/12 (木) 08:05:00";
  std::string weather = "Sun";
  std::string theme = "theme";
  std::string diary = "AB";
  std::string key;
  std::string position = "L";
  std::string image;
  std::string imageorg;
  std::string hyperlink;

  wxString Line() const {
    return Marks("5|" + id + "|" + time + "|" + weather + "|" + theme + "|" + diary + "|" + key + "|" + position +
                 "|" + image + "|" + imageorg + "|" + hyperlink + "|");
  }
};

inline wxArrayString Records(std::initializer_list<Rec> recs) {
  wxArrayString lines;
  for (const Rec& rec : recs) lines.Add(rec.Line());
  return lines;
}

class ExportDiaryTest : public DiaryTest {
 protected:
  Index m_index;
};
