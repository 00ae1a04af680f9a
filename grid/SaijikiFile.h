#pragma once
// The almanac file saijiki.dat: one free text per month of a year, one line per text. Lines are
// written in version 2 ("2,<year>/<mm>,<escaped text>,") and read in version 2 or the older
// version 1 (fields ended by U+0007, line breaks as U+0008). The almanac window holds the file's
// lines undecoded, shows those of a period of years and, on save, merges its cells into them.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The cell texts of a period: one entry per shown year (from the start year on), each holding the
// texts of January to December.
using SaijikiMonths = std::array<wxString, 12>;
using SaijikiPeriod = std::vector<SaijikiMonths>;

// The date field of a version-1 or version-2 line ("2020/06"); "" for an empty line or a line of
// another version.
wxString GetSaijikiDate(const wxString& line);

// The cell text of a line, unescaped ("<br>" then "<comma>" in version 2, U+0008 in version 1);
// "" for an empty line or a line of another version.
wxString DecodeSaijikiText(const wxString& line);

// The version-2 line of a cell, without line end. Every line break of the text (LF, CR LF or a
// lone CR) becomes "<br>", then every "," becomes "<comma>"; nothing else is touched.
wxString EncodeSaijikiLine(int year, int month, const wxString& text);

// The year and month of a line, each read from the leading digits of its part of the date field;
// 0 for a part without them (so a line without a readable date has year 0).
struct SaijikiYearMonth {
  int year = 0;
  int month = 0;
};
SaijikiYearMonth ReadSaijikiYearMonth(const wxString& line);

// The cell texts that the lines give to the period of `years` years from `startYear`: a line of a
// shown year and a month 1 to 12 fills its cell, a later line replacing an earlier one; every other
// line shows nowhere. No entry at all for a period of 0 years or less.
SaijikiPeriod ReadSaijikiPeriod(const wxArrayString& lines, int startYear, int years);

// What a save of the period's cells writes: the lines of other years kept as they stand (lines
// without a readable date count as year 0), then a version-2 line for every cell whose text holds
// more than line breaks; all in plain character-code order of the whole line. It is planned by the
// places of the held lines, which are not copied: an almanac may hold many megabytes.
//
// Each line goes out with the bytes it was read with when it is a held line kept, or a cell's line
// with the text of a held line of its year (the later of two, as the cell shows the later), so that
// a line the save did not change is written back byte for byte, undecodable bytes included, and
// alike lines in the file's order; any other line as UTF-8.
struct SaijikiSave {
  struct Line {
    bool added;    // a new line of a shown cell, else a held line kept as it stands
    size_t place;  // its place among the added lines, or among the held lines
  };
  std::vector<Line> lines;             // the file's lines in order
  std::vector<wxString> added;         // the new lines of the shown cells
  std::vector<std::string> addedBytes;  // and the bytes each goes out with

  // The texts of the file's lines.
  wxArrayString Texts(const wxArrayString& heldLines) const;
  // The file's content, every line followed by LF, handed to `write` in pieces of about a megabyte;
  // false once `write` fails. A held line without bytes goes out as UTF-8.
  bool Write(const wxArrayString& heldLines, const std::vector<std::string>& heldBytes,
             const std::function<bool(const std::string&)>& write) const;
  // Once the file stands: the held lines and their bytes become the file's, moved out of the lines
  // held before and out of the added ones (nothing long is copied).
  void Take(wxArrayString& heldLines, std::vector<std::string>& heldBytes);
};
SaijikiSave PlanSaijikiSave(const wxArrayString& heldLines, const std::vector<std::string>& heldBytes, int startYear,
                            int years, const SaijikiPeriod& cells);

// The texts of the lines after a save of the period's cells (PlanSaijikiSave).
wxArrayString MergeSaijikiSave(const wxArrayString& heldLines, int startYear, int years, const SaijikiPeriod& cells);

// Whether the cells of the period hold writing that a save would put into the file and the held
// lines lack: what showing the period anew without a save would lose. Line breaks that make no
// line, and a version or order the file happens to have, are no writing.
bool SaijikiCellsDifferFromHeld(const wxArrayString& heldLines, int startYear, int years, const SaijikiPeriod& cells);

// Reads the non-empty lines of the file as the month files are read (month_bytes::ReadLines: ended
// by LF, CR LF or a lone CR; a UTF-8 byte-order mark at the start dropped), each as its text (an
// undecodable byte as U+FFFD) into `lines` and as the bytes it was read with into `bytes`. False,
// with no lines, when something stands at the path that cannot be read; a missing file has none.
bool ReadSaijikiFile(const wxString& path, wxArrayString& lines, std::vector<std::string>& bytes);

// The Japanese era label of a year from an era list ("2019:令和,1989:平成,...", newest first, empty
// items skipped): the name of the first era that began in or before the year, then "<n>年" with the
// year of that era ("元年" for its first year); "" when the year lies before every era.
wxString GetEraYearLabel(const wxString& eraList, int year);
