#pragma once
// The rules of the memo window that need no window: which settings it keeps, the picture size and
// position steps, how keywords are selected and joined, how a hyperlink field is read and built,
// which id a new record takes, and whether the record holds changes a close would lose.

#include "memo/MemoSave.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// The settings the memo window keeps, each matched by its exact key (a line whose key merely
// contains one of these, such as "MEMO_START_TITLEX", sets nothing).
struct MemoSettings {
  wxString diaryName;
  wxString version;
  wxString lastIdText;
  wxString infoNumber;
  wxString getInfo;
  wxString language;
  wxString frameWidthText;
  wxString frameHeightText;
  wxString imageSizeFixText;
  wxString imageSizeMaxText;
  wxString imageSizeMinText;
  wxString portrait;
  wxString startImagePosition;
  wxString startImageSizeText;
  wxString startKeyword;
  wxString startText;
  wxString startTitle;
  wxString textEncoding;

  // Numbers read from the texts above by their leading digits (0 without any).
  int frameWidth = 0;
  int frameHeight = 0;
  int imageSizeFix = 0;
  int imageSizeMax = 0;
  int imageSizeMin = 0;
  int startImageSize = 0;
  int lastId = 0;

  // Takes the values of the lines whose key is one of the kept keys; a later line wins, a key no
  // line holds keeps its value. The numbers are recomputed; the id only when a line held it.
  void Read(const wxArrayString& lines);
};

// One "key=value" line split the way the memo window reads it: the key before the first "=", the
// value up to the next "=" or the line's end.
void SplitSettingLine(const wxString& line, wxString& key, wxString& value);

// The picture size shown for a stored picture whose longer side is `side`: the smallest multiple
// of 40 not below it, kept within 40 and 520.
int ImageSizeStepOfSide(int side);
// One size step of 40 up or down, never past the bound of that direction.
int StepImageSizeUp(int size, int maximum);
int StepImageSizeDown(int size, int minimum);
// One position step to the left or right, wrapping ("L" "C" "R"); any other position counts as
// "R", the position the radio buttons give when neither Left nor Center is set.
wxString StepPositionLeft(const wxString& position);
wxString StepPositionRight(const wxString& position);

// The keyword field of a record: each keyword without line breaks, followed by U+000B.
wxString JoinKeywords(const wxArrayString& keywords);
// For each keyword of the list, whether it is one of the items of a record's keyword field (items
// end at U+000B). Whole items only: "cat" is not in a field that holds "category".
std::vector<bool> KeywordsInField(const wxArrayString& keywords, const wxString& field);
// The same for the start keywords setting, whose items are separated by ",".
std::vector<bool> KeywordsInStartList(const wxArrayString& keywords, const wxString& startList);

// The first item of a record's hyperlink field (items end at U+000B, parts at U+0008): its style,
// its name and its target. False, and the outputs emptied, for an empty field.
bool ReadFirstHyperlink(const wxString& field, wxString& style, wxString& name, wxString& target);
// The hyperlink field the window stores: one item of the given style ("1" kept from the stored
// record, else "0") from the name and target fields; a target without a name is its own name; no
// target gives an empty field. Line breaks in the target are dropped.
wxString BuildHyperlinkField(const wxString& name, const wxString& target, const wxString& style);

// The link point of a local file: "file://" followed by the path with each native separator
// turned into "/", an absolute path keeping its own leading "/" ("/home/u/a.txt" gives
// "file:///home/u/a.txt"; "C:\\diary\\a.txt" gives "file:///C:/diary/a.txt").
wxString FileLinkPoint(const wxString& path, const wxString& separator);
// The link name a link point suggests: the text after its last "/".
wxString LinkNameOfPoint(const wxString& point);

// The id of a new record before its year's ids and picture names are checked: the counter plus
// one, or 1000 for a record saved at the present time in a year whose data folder does not exist yet.
int NewRecordId(int lastId, bool atPresentTime, bool yearFolderExists);
// A picture field of a record names a file of the year's picture folder only when it is a plain
// file name: not empty, no separator, no "..", not absolute.
bool IsPlainPictureName(const wxString& name);

// The memo window's first status text: the diary's name, then `programText` (the translated
// program name and version, led by a separator). A diary without a name of its own, or named like
// the program (the name a new diary gets), shows the program text alone, without its separator.
wxString StatusOfDiary(const wxString& diaryName, const wxString& programText);

// All that a save of the memo window writes: the record's fields, its mode and time, and its
// picture, named by the file the window took it from (empty without a picture).
struct MemoRecordState {
  MemoRecordContent content;
  MemoRecordMode mode;
  wxString picture;
};

// Whether a save would now store something else than the state the window had when it loaded the
// record, began a new one or last saved: any field, the time or the picture. The picture size
// makes a difference only to a record with a picture, the only thing it sizes.
bool MemoRecordDiffers(const MemoRecordState& now, const MemoRecordState& unchanged);

// The picture the record holds, as a close weighs it: a picture picked or dropped that is still on
// its way (not yet staged) counts as the record's, so that leaving the window asks about it.
wxString RecordPictureSource(const wxString& staged, const wxString& onItsWay);
