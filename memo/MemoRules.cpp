/*
 * Keeps the memo window's rules that need no window. Settings lines are split and matched to
 * MemoSettings fields through a table of member pointers. Keyword, start-list and hyperlink fields
 * are split into items by their marks, and picture sizes step by 40. StatusOfDiary reads the
 * default diary name once from Index's default settings and keeps it for later calls.
 */
#include "memo/MemoRules.h"

#include "engine/Index.h"
#include "engine/RecordFormat.h"

#include <algorithm>

namespace {

// The parts of a hyperlink item end at the line-break mark, the items at the item mark.
const wxUniChar kPartMark(record::kLineBreak);
const wxUniChar kItemMark(record::kItemEnd);

using record::ReadLeadingNumber;

// The items of a list, each ended by (or separated by) the mark; empty items are kept.
wxArrayString SplitItems(const wxString& text, wxUniChar mark) {
  wxArrayString items;
  wxString item;
  for (wxUniChar c : text) {
    if (c == mark) {
      items.Add(item);
      item.clear();
    } else {
      item += c;
    }
  }
  // A last item is added only when it is non-empty, while empty items between marks are kept:
  // "a,,b," gives "a", "" and "b".
  if (!item.empty()) items.Add(item);
  return items;
}

std::vector<bool> KeywordsAmong(const wxArrayString& keywords, const wxArrayString& items) {
  std::vector<bool> selected(keywords.size(), false);
  for (size_t i = 0; i < keywords.size(); ++i) {
    // An empty keyword is never selected, and the match is case-sensitive on whole items.
    selected[i] = !keywords[i].empty() && items.Index(keywords[i], true) != wxNOT_FOUND;
  }
  return selected;
}

}  // namespace

void SplitSettingLine(const wxString& line, wxString& key, wxString& value) {
  key = line.BeforeFirst('=');
  // Only the text between the first and second "=" is kept: "A=b=c" gives key "A" and value "b",
  // and a line without "=" is all key with an empty value.
  value = line.AfterFirst('=').BeforeFirst('=');
}

void MemoSettings::Read(const wxArrayString& lines) {
  // Each kept key is paired with a pointer to the field it fills, so one loop can assign any of
  // them.
  const std::pair<const char*, wxString MemoSettings::*> keys[] = {
      {"GEN_DIARY_NAME", &MemoSettings::diaryName},
      {"GEN_VERSION", &MemoSettings::version},
      {"GEN_DATA_LAST_ID", &MemoSettings::lastIdText},
      {"GEN_INFO_NUMBER", &MemoSettings::infoNumber},
      {"GEN_GET_INFO", &MemoSettings::getInfo},
      {"GEN_LANGUAGE", &MemoSettings::language},
      {"MEMO_FRAME_SIZE_WIDTH", &MemoSettings::frameWidthText},
      {"MEMO_FRAME_SIZE_HEIGHT", &MemoSettings::frameHeightText},
      {"MEMO_IMAGE_SIZE_FIX", &MemoSettings::imageSizeFixText},
      {"MEMO_IMAGE_SIZE_MAX", &MemoSettings::imageSizeMaxText},
      {"MEMO_IMAGE_SIZE_MIN", &MemoSettings::imageSizeMinText},
      {"MEMO_PORTRAIT", &MemoSettings::portrait},
      {"MEMO_START_IMAGE_POSITION", &MemoSettings::startImagePosition},
      {"MEMO_START_IMAGE_SIZE", &MemoSettings::startImageSizeText},
      {"MEMO_START_KEYWORD", &MemoSettings::startKeyword},
      {"MEMO_START_TEXT", &MemoSettings::startText},
      {"MEMO_START_TITLE", &MemoSettings::startTitle},
      {"MEMO_TEXT_ENCORD", &MemoSettings::textEncoding},
  };
  bool idRead = false;
  for (const wxString& line : lines) {
    wxString key;
    wxString value;
    SplitSettingLine(line, key, value);
    // Keys are compared exactly; the first matching entry is assigned and the search for that line
    // stops.
    for (const auto& known : keys) {
      if (key != known.first) continue;
      this->*known.second = value;
      // Noting that the counter's line was seen keeps lastId unchanged when no line holds it,
      // while the other numbers are recomputed from their texts either way.
      if (known.second == &MemoSettings::lastIdText) idRead = true;
      break;
    }
  }
  frameWidth = ReadLeadingNumber(frameWidthText);
  frameHeight = ReadLeadingNumber(frameHeightText);
  imageSizeFix = ReadLeadingNumber(imageSizeFixText);
  imageSizeMax = ReadLeadingNumber(imageSizeMaxText);
  imageSizeMin = ReadLeadingNumber(imageSizeMinText);
  startImageSize = ReadLeadingNumber(startImageSizeText);
  if (idRead) lastId = ReadLeadingNumber(lastIdText);
}

// ---- picture size and position ----

int ImageSizeStepOfSide(int side) {
  // Rounds up to a multiple of 40: 41 gives (41 + 39) / 40 * 40 = 80, 120 stays 120, anything up
  // to 40 gives 40, and 600 is capped at 520.
  const int step = side <= 40 ? 40 : (side + 39) / 40 * 40;
  return std::min(step, 520);
}

int StepImageSizeUp(int size, int maximum) { return std::min(size + 40, maximum); }

int StepImageSizeDown(int size, int minimum) { return std::max(size - 40, minimum); }

wxString StepPositionLeft(const wxString& position) {
  if (position == "L") return "R";
  if (position == "C") return "L";
  return "C";
}

wxString StepPositionRight(const wxString& position) {
  if (position == "L") return "C";
  if (position == "C") return "R";
  return "L";
}

// ---- keywords ----

wxString JoinKeywords(const wxArrayString& keywords) {
  wxString field;
  // Each keyword is taken as a copy so that its line breaks can be removed; every keyword, the
  // last one too, is followed by the item mark.
  for (wxString keyword : keywords) {
    keyword.Replace("\r", wxEmptyString);
    keyword.Replace("\n", wxEmptyString);
    field << keyword << kItemMark;
  }
  return field;
}

std::vector<bool> KeywordsInField(const wxArrayString& keywords, const wxString& field) {
  return KeywordsAmong(keywords, SplitItems(field, kItemMark));
}

std::vector<bool> KeywordsInStartList(const wxArrayString& keywords, const wxString& startList) {
  return KeywordsAmong(keywords, SplitItems(startList, ','));
}

// ---- hyperlinks ----

bool ReadFirstHyperlink(const wxString& field, wxString& style, wxString& name, wxString& target) {
  style.clear();
  name.clear();
  target.clear();
  if (field.empty()) return false;
  // Only the text before the first item mark is read; its parts fill style, name and target in
  // that order, and missing parts stay empty.
  const wxArrayString parts = SplitItems(field.BeforeFirst(kItemMark), kPartMark);
  if (parts.size() > 0) style = parts[0];
  if (parts.size() > 1) name = parts[1];
  if (parts.size() > 2) target = parts[2];
  return true;
}

wxString BuildHyperlinkField(const wxString& name, const wxString& target, const wxString& style) {
  wxString cleanTarget = target;
  cleanTarget.Replace("\r\n", wxEmptyString);
  cleanTarget.Replace("\r", wxEmptyString);
  cleanTarget.Replace("\n", wxEmptyString);
  // A target made only of line breaks counts as no target and gives an empty field.
  if (cleanTarget.empty()) return wxString();
  const wxString shownName = name.empty() ? cleanTarget : name;
  wxString field;
  // Style, name and target are each followed by the part mark and then the item mark; any style
  // other than "1" is stored as "0".
  field << (style == "1" ? "1" : "0") << kPartMark << shownName << kPartMark << cleanTarget << kPartMark
        << kItemMark;
  return field;
}

// ---- record ids and picture names ----

int NewRecordId(int lastId, bool atPresentTime, bool yearFolderExists) {
  // With lastId 1500, a record saved at the present time in a year without a folder gets 1000;
  // otherwise it gets 1501.
  if (atPresentTime && !yearFolderExists) return 1000;
  return lastId + 1;
}

bool IsPlainPictureName(const wxString& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Separators of either kind and a drive colon are rejected, and so is ".." anywhere, even inside
  // a name such as "a..b".
  if (name.Find('/') != wxNOT_FOUND || name.Find('\\') != wxNOT_FOUND || name.Find(':') != wxNOT_FOUND) return false;
  return name.Find("..") == wxNOT_FOUND;
}

// ---- link file ----

wxString FileLinkPoint(const wxString& path, const wxString& separator) {
  wxString target = path;
  if (!separator.empty()) target.Replace(separator, "/");
  return target.StartsWith("/") ? "file://" + target : "file:///" + target;
}

// A point without any "/" gives the whole point.
wxString LinkNameOfPoint(const wxString& point) { return point.AfterLast('/'); }

namespace {

// The name a diary has until its user names it: the settings' default.
const wxString& DefaultDiaryName() {
  // The default name is built on the first call by reading the defaults through a fresh Index, and
  // every later call reuses it.
  static const wxString name = [] {
    MemoSettings defaults;
    defaults.Read(Index().GetDefaultSettings());
    return defaults.diaryName;
  }();
  return name;
}

}  // namespace

wxString StatusOfDiary(const wxString& diaryName, const wxString& programText) {
  // An empty name, or one equal to the default, falls through to the stripping below.
  if (!diaryName.empty() && diaryName != DefaultDiaryName()) return diaryName + programText;
  // The separator's blanks, dots and dashes stand between the name and the program: with no name
  // they lead nowhere.
  const wxString separatorCharacters = wxString::FromUTF8(" .-\u2013\u2014\u00b7:|");
  size_t start = 0;
  while (start < programText.length() && separatorCharacters.Find(programText[start]) != wxNOT_FOUND) ++start;
  return programText.Mid(start);
}

bool MemoRecordDiffers(const MemoRecordState& now, const MemoRecordState& unchanged) {
  const MemoRecordContent& a = now.content;
  const MemoRecordContent& b = unchanged.content;
  if (a.weather != b.weather || a.theme != b.theme || a.diary != b.diary || a.keywordField != b.keywordField ||
      a.position != b.position || a.hyperlinkField != b.hyperlinkField)
    return true;
  if (now.mode.isNew != unchanged.mode.isNew || now.mode.timeUnchanged != unchanged.mode.timeUnchanged ||
      now.mode.recordTime != unchanged.mode.recordTime || now.mode.loadedId != unchanged.mode.loadedId)
    return true;
  if (now.picture != unchanged.picture) return true;
  // Equal pictures were checked just above, so the size counts only when both states hold the same
  // non-empty picture.
  return !now.picture.empty() && a.imageSize != b.imageSize;
}

wxString RecordPictureSource(const wxString& staged, const wxString& onItsWay) {
  // A picture still on its way takes precedence over the staged one.
  return onItsWay.empty() ? staged : onItsWay;
}
