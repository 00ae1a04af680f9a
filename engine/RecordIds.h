#pragma once
// A record is known by its id within its year: whatever enters a year (a new record, one moved into
// it, one imported) takes an id that year does not hold, whatever an id counter says. This is the
// one home of that rule: ids compared as ids, the ids a year's month files hold, and the free id a
// record entering the year takes, one under which its picture names are its own as well.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <map>

namespace record {

// An id as records are compared by it: an id of digits by its number ("0007" and "7" are one id),
// any other by its text.
wxString IdKey(const wxString& id);
// Whether two ids are one id (IdKey): "0007" and "7" are, "7" and "70" or "ID:7" are not.
bool SameId(const wxString& one, const wxString& other);

// `id` itself unless `taken` says it is taken; else the first number upward from it that is not,
// written with as many digits as `id` ("0002" gives "0003"). An id that is no number of up to 18
// digits counts from "0001".
wxString FreeId(const wxString& id, const std::function<bool(const wxString&)>& taken);

// Whether a record of the date ("YYYYMMDD") and id would find its picture names taken among the
// file names of its year's picture folder: "YYYYMMDD_<id>_org." or "YYYYMMDD_<id>_lin." of any
// extension ("1004" is not "10040").
bool PictureNamesTaken(const wxString& date, const wxString& id, const wxArrayString& fileNames);

// The ids one year of the open diary holds, read from the twelve month files of its folder as they
// stand (registered or not), and the picture file names of its picture folder.
class YearIds {
 public:
  // `written`: month files by name whose lines stand for the files (those a save is about to write).
  // With `namedPictures`, the picture files its records name are read too (NamesPictureOf).
  explicit YearIds(const wxString& year, const std::map<wxString, wxArrayString>& written = {},
                   bool namedPictures = false);

  // The month files (full paths) that stood there but could not be read: which ids they hold is
  // unknown, so no id can be told free.
  const wxArrayString& Unreadable() const { return m_unreadable; }
  bool Holds(const wxString& id) const;
  // How many records of the year hold the id.
  int Count(const wxString& id) const;
  // Counts the id as held from now on: a record that the same save brings into the year.
  void Add(const wxString& id);
  // The id a record of `time` that brings `id` takes as it enters the year: FreeId over the ids the
  // year holds and those whose picture names on the record's date are taken in the picture folder
  // (or, read with `namedPictures`, named by a record of the year).
  wxString FreeIdOf(const wxString& id, const wxString& time) const;
  // Whether a record of the year names (as its display or original picture) a file under the
  // picture names a record of `time` and `id` takes (PictureNamesTaken). Read with `namedPictures`.
  bool NamesPictureOf(const wxString& id, const wxString& time) const;
  // Whether a record of the year names the picture file `name`. Read with `namedPictures`.
  bool NamesPicture(const wxString& name) const;

 private:
  std::map<wxString, int> m_ids;  // IdKey of every record, and how many records hold it
  wxArrayString m_unreadable;
  wxString m_pictureFolder;
  mutable bool m_pictureNamesRead = false;  // the folder is listed when an id is first asked for
  mutable wxArrayString m_pictureNames;  // sorted
  wxArrayString m_namedPictures;  // sorted
};

// Whether the stored record `line` is known by its whole line alone: its year holds its id more than
// once (twins that earlier builds wrote), or a month file of that year cannot be read, so that this
// cannot be told. Otherwise its id (with its time, which finds its month) tells it. `written` as
// YearIds.
bool KnownByWholeLine(const wxString& line, const std::map<wxString, wxArrayString>& written = {});

// The id whose picture names the new pictures of the stored record `stored` take: its own, unless
// another record of its year names a picture under its names on its date (twins of earlier builds
// share them: the other keeps its files), or a month file of the year cannot be read; then the id
// FreeIdOf gives. One line equal to `stored` is the record's own; without one (the record changed
// since), a line of its id names its own files unless the year holds the id more than once.
wxString PictureIdOfStoredRecord(const wxString& stored);

// Whether two record lines are the same line (a line read back from its month file has lost its
// line break).
bool SameLine(const wxString& a, const wxString& b);

}  // namespace record
