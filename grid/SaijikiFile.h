#pragma once
// The almanac file saijiki.dat: one free text per month of a year, one line per text. Lines are
// written in version 2 ("2,<year>/<mm>,<escaped text>,") and read in version 2 or the older
// version 1 (fields ended by U+0007, line breaks as U+0008). The almanac window holds the file's
// lines undecoded, shows those of a period of years and, on save, merges its cells into them.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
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

// The lines after a save of the period's cells: the lines of other years kept as they stand (lines
// without a readable date count as year 0), then a version-2 line for every cell whose text holds
// more than line breaks; all sorted by plain character-code order of the whole line.
wxArrayString MergeSaijikiSave(const wxArrayString& heldLines, int startYear, int years, const SaijikiPeriod& cells);

// Whether the cells of the period hold writing that a save would put into the file and the held
// lines lack: what showing the period anew without a save would lose. Line breaks that make no
// line, and a version or order the file happens to have, are no writing.
bool SaijikiCellsDifferFromHeld(const wxArrayString& heldLines, int startYear, int years, const SaijikiPeriod& cells);

// Reads the non-empty lines of the file (ended by LF, CR LF or a lone CR; a UTF-8 byte-order mark
// at the start dropped), each as its text (an undecodable byte as U+FFFD) into `lines` and as the
// bytes it was read with into `bytes`. False, with no lines, when the file cannot be read.
bool ReadSaijikiFile(const wxString& path, wxArrayString& lines, std::vector<std::string>& bytes);

// The bytes to write for each line of a save: a line whose text is that of a held line goes out with
// that held line's bytes (each held line serving once, the later of two alike first), so that a line
// the save did not change is written back byte for byte, undecodable bytes included; any other line
// as UTF-8.
std::vector<std::string> SaijikiLineBytes(const wxArrayString& lines, const wxArrayString& heldLines,
                                          const std::vector<std::string>& heldBytes);

// The content of the file: each line followed by LF; nothing for no lines.
std::string JoinSaijikiLines(const std::vector<std::string>& lines);

// The Japanese era label of a year from an era list ("2019:令和,1989:平成,...", newest first, empty
// items skipped): the name of the first era that began in or before the year, then "<n>年" with the
// year of that era ("元年" for its first year); "" when the year lies before every era.
wxString GetEraYearLabel(const wxString& eraList, int year);
