#pragma once
// The picture files of the record edit frame's cell editing, held until the frame's save: new
// names that follow from a record's new time, and files of removed records or pictures. Nothing is
// written before the save; the save makes each new name as a copy of its file before it writes the
// month files, and removes the old names and the removed files after. Whatever ends the program
// in between, every line of a month file names files that are there (at worst a copy is left over
// that no line names).

#include "edit/EditSave.h"
#include "engine/Index.h"
#include "engine/KeptCopies.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <vector>

namespace edit {

class PictureRenames {
 public:
  // The file that stands now for a picture path a row shows: the file that a new name waiting for
  // the save comes from, or the path itself.
  wxString OnDisk(const wxString& shown) const;
  // The picture that a row shows at `shown` is to have the name `renamed` (both full paths).
  void Rename(const wxString& shown, const wxString& renamed);
  // The picture that a row showed at `shown` takes no new name (its row or picture went); the
  // file that stands for it.
  wxString Forget(const wxString& shown);
  bool empty() const { return m_sourceOf.empty(); }
  void Clear();

  // Makes each new name that `named` holds (the pictures the lines to be saved name) as a copy of
  // the file it comes from, its year's folders made first; a file that is gone gives no copy.
  // `copies` keeps any file a copy replaced, to be put back unless the save is kept. False when one
  // could not be made: `failed` is its path, and `copies` is put back.
  bool MakeNewNames(Index& index, const wxArrayString& named, ReplacedFiles& copies, wxString& failed,
                    const StagedCommit::MoveHook& afterStep = {});
  // The files whose copies MakeNewNames made: their old names, to go once the lines are saved.
  wxArrayString OldNamesOfCopies() const;

 private:
  std::map<wxString, wxString> m_sourceOf;  // each new name and the file it comes from
  wxArrayString m_made;                     // new names made by the last MakeNewNames
};

// The picture file of a record field, where every window finds it (Config::GetRecordPicturePath):
// empty unless the name is a plain file name and the record's time a real date.
wxString PicturePath(Index& index, const wxString& time, const wxString& name);

// The picture files that record lines name (display and original, in the picture folder of each
// record's time; names that are no plain file name or times that are no date give none).
wxArrayString PicturesNamedBy(Index& index, const wxArrayString& records);

// A save with the picture files of its edits: the new names are made first, then the months are
// written as one step (SaveMonths), then the old names and `removals` are removed, except any file
// that `named` (the pictures the saved lines name) holds. A save refused or failed removes the
// copies again (a file that stood at a new name comes back) and removes nothing; a picture copy
// that could not be made fails the save before any month is written (the result's names hold its
// path). `afterStep` is called after each copy, each step of SaveMonths and each removal (tests
// stop there). The files that the copies replaced, and those that `standing` keeps (files written
// over before, for this save), go back unless the months are saved: once saved they go, also
// when the program ends before (the months' lines they change are noted for the next opening
// before the months are written).
// `moves` as SaveMonths.
SaveResult SaveMonthsAndPictures(Index& index, const std::vector<MonthContent>& months, MonthIdentities& read,
                                 PictureRenames& renames, const wxArrayString& removals, const wxArrayString& named,
                                 const StagedCommit::MoveHook& afterStep = {},
                                 const std::vector<ReplacedFiles*>& standing = {},
                                 const staging::RecordMoves& moves = {});

// The id under whose names (record::PictureNamesTaken) a record's pictures are to stand on a new
// time: its own, unless another record of that time's year names a picture under those names (a twin
// of an earlier build, holding its id); then the id record::YearIds::FreeIdOf gives, whose names no
// record names and no file of the year's picture folder has. `others` are the grid's other records
// and those waiting to leave it: they stand for the months of the period shown (`periodMonths`), the
// year's other months holding their files' records beside them. "" when a month file of the year
// cannot be read: which names are free cannot be told, and the pictures keep their names.
wxString PictureIdOnNewTime(Index& index, const wxString& id, const wxString& newTime, const wxArrayString& others,
                            const wxArrayString& periodMonths);

// Gives each record of `moved` (records that leave the period shown) that would enter a year holding
// its id an id that year does not hold, and whose picture names on its date are free
// (record::YearIds): the year's months as `months` will write them, the others as they stand, and
// the moved records before it. Its picture files are to take names of the new id with the save
// (`renames`), as a new time's do; a picture that no file stands for keeps its name. The months
// (full paths) of such a year that could not be read; then nothing more is given.
wxArrayString GiveMovedRecordsFreeIds(Index& index, wxArrayString& moved, const std::vector<MonthContent>& months,
                                      PictureRenames& renames);

// What a save of the period shown came to: refused by the plan (a record whose time is no date of
// the period), by the moved records or by a month whose file holds what the grid did not show,
// else the save's result.
struct PeriodSaved {
  SavePlan plan;
  MovedRecordsAdded moved;
  MonthsAgainstFiles stored;
  SaveResult saved;
  bool Saved() const {
    return plan.refusedRecord < 0 && !moved.Refused() && !stored.Refused() && saved.outcome == SaveOutcome::Saved;
  }
};

// The record edit frame's save of the period shown (`records`, then `moved`: those that left it,
// each with the stored line its row was read from):
// planned (PlanSave), the data-changed flag set, the moved records given ids their new years do
// not hold (GiveMovedRecordsFreeIds, which rewrites their lines in `moved`) and added to their
// months in time order, the
// months whose records stay as stored left out (LeaveUnchangedMonths), and every other
// month written with the pictures of the edits (SaveMonthsAndPictures; `removals` go with it). Once
// saved, `periodFiles` holds every month the plan wrote. `standing` and `afterStep` as
// SaveMonthsAndPictures. The moved records that enter another year are noted for a recovery
// (SaveMonths), each by its year and id before and after.
PeriodSaved SavePeriod(Index& index, const RowLines& records, const wxString& period, bool monthMode,
                       wxArrayString& periodFiles, RowLines& moved, MonthIdentities& read,
                       PictureRenames& renames, const wxArrayString& removals,
                       const std::vector<ReplacedFiles*>& standing = {}, const StagedCommit::MoveHook& afterStep = {});

}  // namespace edit
