#pragma once
// A record is known by its id within its year: whatever enters a year (a new record, one moved into
// it, one imported) takes an id that year does not hold, whatever an id counter says. This is the
// one home of that rule: ids compared as ids, the ids a year's month files hold, and the free id a
// record entering the year takes, one under which its picture names are its own as well.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <set>

namespace record {

// An id as records are compared by it: an id of digits by its number ("0007" and "7" are one id),
// any other by its text.
wxString IdKey(const wxString& id);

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
  explicit YearIds(const wxString& year, const std::map<wxString, wxArrayString>& written = {});

  // The month files (full paths) that stood there but could not be read: which ids they hold is
  // unknown, so no id can be told free.
  const wxArrayString& Unreadable() const { return m_unreadable; }
  bool Holds(const wxString& id) const;
  // Counts the id as held from now on: a record that the same save brings into the year.
  void Add(const wxString& id);
  // The id a record of `time` that brings `id` takes as it enters the year: FreeId over the ids the
  // year holds and those whose picture names on the record's date are taken in the picture folder.
  wxString FreeIdOf(const wxString& id, const wxString& time) const;

 private:
  std::set<wxString> m_ids;  // IdKey of every record
  wxArrayString m_unreadable;
  wxArrayString m_pictureNames;
};

}  // namespace record
