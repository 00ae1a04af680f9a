#pragma once
// The memo window's roads to the store: saving the record it holds (a new record added to its
// month file, a stored record replaced; either way the month stays in time order) and removing the stored record it was opened with. They
// go through the window's facade only and report what happened; the window shows it.

#include "engine/Index.h"
#include "engine/LoadSave.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <functional>
#include <memory>

// What the window holds of the record, as the record line takes it.
struct MemoRecordContent {
  wxString weather;
  wxString theme;
  wxString diary;           // line breaks as typed; stored as U+0008
  wxString keywordField;    // joined keywords (JoinKeywords)
  wxString position;        // "L", "C" or "R"
  wxString hyperlinkField;  // BuildHyperlinkField
  int imageSize = 0;        // limit of the display picture
  // The staged picture made ready as the record's files at imageSize (PrepareMemoPictures); without
  // it the save makes them from the staged picture as it goes.
  std::shared_ptr<const RecordImageFiles> pictures = nullptr;
};

// The window's record mode: a new record (at the present time or at a given time) or a stored one.
struct MemoRecordMode {
  bool isNew = true;
  bool timeUnchanged = true;
  wxString recordTime;  // the stored record's time, or the time given for a new record
  wxString loadedId;    // the stored record's id
  // The stored record's line as it stood when loaded: the record a save replaces (found as
  // Index::FindRecordLine finds it; empty: the one of the id and time above), and whether only that
  // whole line tells it, its year holding its id more than once then (record::KnownByWholeLine).
  wxString loadedLine;
  bool knownByWholeLine = false;
};

enum class MemoSaveOutcome {
  Saved,                  // the record line is stored and the id counter with it
  SavedCounterNotStored,  // a stored record was replaced, but the id counter could not be written
  CounterNotStored,       // a new record was not stored: its id could not be counted first
  PicturesNotStored,      // the staged picture could not be written: the record line is not stored
                          // (a stored record keeps its line and pictures), the counter unchanged
  PictureNotFitted,       // the staged picture could not be read or fitted to the record's picture
                          // size: nothing is stored, as for PicturesNotStored
  YearNotRead,            // a month file of the record's year could not be read, so no id could be
                          // told free there: nothing is stored (`unreadable` names the file)
  WouldReplaceBytes,      // the stored record holds bytes that are no UTF-8 where the change reaches
                          // them, which the save would replace: nothing is stored, as for
                          // PicturesNotStored (`monthFile` names the file)
  NotSaved,               // the record line is not stored (month not registered or not written,
                          // stored record gone); nothing of the counter changed, and the pictures
                          // are as they were
};

struct MemoSaveResult {
  MemoSaveOutcome outcome = MemoSaveOutcome::NotSaved;
  wxString line;   // the record line built (also when it was not stored)
  wxString time;   // its record time
  int lastId = 0;  // the id counter after the save (unchanged when nothing was stored)
  wxString unreadable;  // YearNotRead: the month file that could not be read
  wxString monthFile;   // WouldReplaceBytes: the path of the record's month file
};

// The ten key lines of a record.
wxArrayString MemoRecordKeyLines(const wxString& id, const wxString& time, const MemoRecordContent& content,
                                 const wxString& displayPicture, const wxString& originalPicture);

// Saves the record. A new record takes its id by the id rule (the counter's next one, 1000 for the
// first of a new year at the present time), moved on while the record's year holds it or its picture
// names stand in the year's picture folder (record::YearIds, read at the save); the counter is
// stored before the line is added, so a save cut short leaves a gap in the ids, never one id on
// two records. The staged picture (under
// `stagedBase`) becomes the record's pictures. `now` is the present time of the save.
MemoSaveResult SaveMemoRecord(Index& index, const MemoRecordContent& content, const MemoRecordMode& mode,
                              int lastId, const wxString& stagedBase, const wxDateTime& now);

// The picture step of a save, which writes nothing: the picture staged under `stagedBase` made
// ready as the record's files at `content.imageSize`, into `content.pictures`. `stop` ends it within
// a step (the pictures are then kStopped, and no save is to follow).
void PrepareMemoPictures(Index& index, MemoRecordContent& content, const wxString& stagedBase,
                         const std::function<bool()>& stop);

// The unsaved record as the preview shows it: no id, the time a save would give it (the present
// time `now` for a new record at the present time), and as its pictures the staged picture and
// `displayCopy` (StagedDisplayCopy), none when that is empty or nothing is staged.
wxString MemoPreviewLine(Index& index, const MemoRecordContent& content, const MemoRecordMode& mode,
                         const wxString& stagedBase, const wxString& displayCopy, const wxDateTime& now);

// The file the picture staged under `stagedBase` was copied to; empty when none is staged.
wxString StagedPictureFile(Index& index, const wxString& stagedBase);

// Writes the preview's display copy of the staged picture in the working folder from `fitted`, the
// staged picture within a square of `limit` pixels as the pictures' home decoded it (a smaller one as
// it is): the staged file copied when the picture is smaller than the limit, else `fitted` as JPEG.
// The copy's picture is held by the pictures' home, so that the preview shows it at once. Its file
// name; empty when nothing is staged or it could not be written.
wxString StagedDisplayCopy(Index& index, const wxString& stagedBase, const wxImage& fitted, int limit);

// A month file (by name) that a save or a removal wrote: as it stood just before the write and
// just after.
struct MemoMonthWrite {
  wxString name;
  LoadSave::FileIdentity before;
  LoadSave::FileIdentity after;
};

// Removes the stored record that `loadedLine` stands for (found as Index::FindRecordLine finds it,
// by that whole line alone with `knownByWholeLine`) with its pictures, those another record of its
// year still names excepted, after writing the data-changed flag. True when a stored line was
// removed.
bool TrashMemoRecord(Index& index, const wxString& loadedLine, bool knownByWholeLine = false);
