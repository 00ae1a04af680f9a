#include "memo/MemoSave.h"

#include "engine/KeptCopies.h"
#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"
#include "engine/RecordIds.h"
#include "engine/ShownPictures.h"
#include "memo/MemoRules.h"

#include <wx/filefn.h>

namespace {

// Writes the staged picture as the record's pictures (as made ready in `content.pictures`, when it
// was); the files they replaced stay in `replaced` until the line is stored, and go back at the next
// opening unless the month file then holds it (ReplacedFiles::Ready before the line is written).
// Nothing staged gives empty names. When a staged picture is not stored, the outcome that stops the
// save: the picture could not be read or fitted (PictureNotFitted), or its files could not both be
// written (PicturesNotStored).
bool StorePictures(Index& index, const wxString& id, const wxString& time, const MemoRecordContent& content,
                   const wxString& stagedBase, wxString& original, wxString& display, ReplacedFiles& replaced,
                   MemoSaveOutcome& failure) {
  bool notFitted = false;
  bool stored = false;
  if (content.pictures) {
    stored = index.PutRecordImages(id, time, *content.pictures, original, display, &replaced);
    notFitted = content.pictures->state == RecordImageFiles::State::kNotFitted;
  } else {
    stored = index.StoreRecordImages(id, time, wxEmptyString, content.imageSize, original, display, stagedBase,
                                     &replaced, &notFitted);
  }
  if (stored || !index.HasStagedImage(stagedBase)) return true;
  failure = notFitted ? MemoSaveOutcome::PictureNotFitted : MemoSaveOutcome::PicturesNotStored;
  return false;
}

MemoSaveResult SaveNewRecord(Index& index, const MemoRecordContent& content, const MemoRecordMode& mode, int lastId,
                             const wxString& stagedBase, const wxDateTime& now) {
  MemoSaveResult result;
  result.lastId = lastId;
  result.time = mode.timeUnchanged ? index.FormatDateTimeWithWeekday(now) : mode.recordTime;

  // The id is decided before the month file is prepared, which makes the year folder: the counter's
  // next one, or the first one upward that the record's year does not hold, its month files read now
  // (a window's counter may be older than another window's save or an import).
  const bool yearFolderExists = wxDirExists(index.m_dataDir + index.m_separator + now.Format("%Y"));
  const record::YearIds year(result.time.Left(4));
  if (!year.Unreadable().empty()) {
    result.outcome = MemoSaveOutcome::YearNotRead;
    result.unreadable = year.Unreadable()[0];
    result.line = index.MakeRecordLine(MemoRecordKeyLines(wxEmptyString, result.time, content, "", ""));
    return result;
  }
  const wxString idText =
      year.FreeIdOf(wxString::Format("%d", NewRecordId(lastId, mode.timeUnchanged, yearFolderExists)), result.time);
  const int id = record::ReadLeadingNumber(idText);

  const wxString path = index.GetMonthFileForTime(result.time);
  if (path.empty()) {
    result.line = index.MakeRecordLine(MemoRecordKeyLines(idText, result.time, content, "", ""));
    return result;
  }
  if (!index.SetLastDataId(id)) {
    result.outcome = MemoSaveOutcome::CounterNotStored;
    result.line = index.MakeRecordLine(MemoRecordKeyLines(idText, result.time, content, "", ""));
    return result;
  }
  // Pictures and line are one step: the pictures go again unless the line is stored.
  ReplacedFiles pictures;
  wxString original;
  wxString display;
  if (!StorePictures(index, idText, result.time, content, stagedBase, original, display, pictures, result.outcome)) {
    result.line = index.MakeRecordLine(MemoRecordKeyLines(idText, result.time, content, "", ""));
    // Nothing carries the id: the counter is given back.
    index.SetLastDataId(lastId);
    return result;
  }
  result.line = index.MakeRecordLine(MemoRecordKeyLines(idText, result.time, content, display, original));
  if (!pictures.Ready({wxArrayString(1, record::MonthFileNameOfTime(result.time)), wxArrayString(1, result.line), {}})) {
    result.outcome = MemoSaveOutcome::PicturesNotStored;
    index.SetLastDataId(lastId);
    return result;
  }
  // In its place among the month's records, also at the present time: a record written ahead for
  // a later day may stand in the month already.
  if (!index.AddRecordInTimeOrder(result.line)) {
    // Nothing carries the id: the counter is given back.
    index.SetLastDataId(lastId);
    return result;
  }
  pictures.Keep();
  result.outcome = MemoSaveOutcome::Saved;
  result.lastId = id;
  return result;
}

MemoSaveResult SaveStoredRecord(Index& index, const MemoRecordContent& content, const MemoRecordMode& mode,
                                int lastId, const wxString& stagedBase) {
  MemoSaveResult result;
  result.lastId = lastId;
  result.time = mode.recordTime;
  result.line = index.MakeRecordLine(MemoRecordKeyLines(mode.loadedId, result.time, content, "", ""));
  // A record that is no longer stored gets no pictures written under its name; a twin never takes
  // the other's place.
  wxString stored;
  if (!index.FindRecordLine(mode.loadedLine.empty() ? result.line : mode.loadedLine, stored, mode.knownByWholeLine))
    return result;

  // The record's old pictures are put back unless its new line is stored. New pictures take names
  // that no other record of the year names (a twin of earlier builds keeps the files they share).
  const wxString pictureId =
      index.HasStagedImage(stagedBase) ? record::PictureIdOfStoredRecord(stored) : mode.loadedId;
  ReplacedFiles pictures;
  wxString original;
  wxString display;
  if (!StorePictures(index, pictureId, result.time, content, stagedBase, original, display, pictures, result.outcome))
    return result;
  result.line = index.MakeRecordLine(MemoRecordKeyLines(mode.loadedId, result.time, content, display, original));
  if (!pictures.Ready(
          {wxArrayString(1, record::MonthFileNameOfTime(result.time)), wxArrayString(1, result.line), wxArrayString(1, stored)})) {
    result.outcome = MemoSaveOutcome::PicturesNotStored;
    return result;
  }
  // The very line found is replaced, the month written in time order: one changed or removed
  // meanwhile is not saved over.
  bool refused = false;
  if (!index.UpdateRecord(result.line, stored, true, &refused)) {
    if (refused) {
      result.outcome = MemoSaveOutcome::WouldReplaceBytes;
      result.monthFile = index.GetMonthFilePath(record::MonthFileNameOfTime(result.time));
    }
    return result;
  }
  pictures.Keep();
  result.outcome = index.SetLastDataId(lastId) ? MemoSaveOutcome::Saved : MemoSaveOutcome::SavedCounterNotStored;
  return result;
}

}  // namespace

wxArrayString MemoRecordKeyLines(const wxString& id, const wxString& time, const MemoRecordContent& content,
                                 const wxString& displayPicture, const wxString& originalPicture) {
  return record::KeyLines({id, time, content.weather, content.theme, content.diary, content.keywordField,
                           content.position, displayPicture, originalPicture, content.hyperlinkField});
}

MemoSaveResult SaveMemoRecord(Index& index, const MemoRecordContent& content, const MemoRecordMode& mode, int lastId,
                              const wxString& stagedBase, const wxDateTime& now) {
  if (mode.isNew) return SaveNewRecord(index, content, mode, lastId, stagedBase, now);
  return SaveStoredRecord(index, content, mode, lastId, stagedBase);
}

void PrepareMemoPictures(Index& index, MemoRecordContent& content, const wxString& stagedBase,
                         const std::function<bool()>& stop) {
  content.pictures =
      std::make_shared<const RecordImageFiles>(index.PrepareRecordImages(stagedBase, content.imageSize, stop));
}

wxString MemoPreviewLine(Index& index, const MemoRecordContent& content, const MemoRecordMode& mode,
                         const wxString& stagedBase, const wxString& displayCopy, const wxDateTime& now) {
  const wxString time =
      mode.isNew && mode.timeUnchanged ? index.FormatDateTimeWithWeekday(now) : mode.recordTime;
  const wxString staged = displayCopy.empty() ? wxString() : StagedPictureFile(index, stagedBase);
  const wxString display = staged.empty() ? wxString() : displayCopy;
  return index.MakeRecordLine(MemoRecordKeyLines(wxEmptyString, time, content, display, staged));
}

wxString StagedPictureFile(Index& index, const wxString& stagedBase) {
  if (!index.HasStagedImage(stagedBase)) return wxString();
  const wxString staged = index.ReadFirstLine(stagedBase + "_org.txt");
  return wxFileExists(staged) ? staged : wxString();
}

wxString StagedDisplayCopy(Index& index, const wxString& stagedBase, const wxImage& fitted, int limit) {
  const wxString staged = StagedPictureFile(index, stagedBase);
  if (staged.empty() || !fitted.IsOk()) return wxString();
  // The pictures' home hands a picture smaller than the limit over as it is: the file is that size.
  const bool smaller = fitted.GetWidth() < limit && fitted.GetHeight() < limit;
  const wxString stem = (stagedBase + "_dia.").Lower();
  const wxString extension = staged.AfterLast('.').Lower();
  wxString copy = stem + "jpg";
  if (smaller && !extension.empty() && extension != staged) {
    copy = stem + extension;
    if (!LoadSave::CopyPictureReplacing(staged, copy)) return wxString();
  } else if (!LoadSave::SaveJpegReplacing(fitted, copy)) {
    return wxString();
  }
  // The preview's page (which finds the copy in the working folder) shows it at once, without a turn
  // behind the pages' pictures.
  pictures::FileIdentity file;
  if (pictures::IdentityOf(wxGetCwd() + "/" + copy, file)) pictures::Memory().Hold(file, 0, fitted);
  return copy;
}

bool TrashMemoRecord(Index& index, const wxString& loadedLine, bool knownByWholeLine) {
  index.SetDataChanged();
  wxString stored;
  if (!index.FindRecordLine(loadedLine, stored, knownByWholeLine)) return false;
  return index.DeleteRecord(stored, true);
}
