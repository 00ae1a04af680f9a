#pragma once
// Root of the engine classes: the path separator and the stateless text and date helpers that
// every engine class uses (field splitting, date parsing, the stored record time text and the
// date headings of the interface languages).

#include <wx/datetime.h>
#include <wx/string.h>

class Function {
 public:
  Function();
  virtual ~Function();

  // The native path separator, as text and as one character ("/" here).
  wxString m_separator;
  wxChar m_separatorChar;

  // record::CountTokens and record::GetToken, for the engine classes built on this one.
  int CountTokens(const wxString& text, const wxString& delimiter) const;
  wxString GetToken(const wxString& text, const wxString& delimiter, int index) const;
  // The text before the first blank (the whole text without blank); "" for a bare time like 15:04:05.
  wxString ExtractDatePart(const wxString& text) const;
  // Reads year/month/day (year 1500..3000, month and day at most 12 and 31) into `date` at 00:00:00.
  // False (date untouched) when unreadable; true with the invalid date for a day the month lacks.
  bool ParseDate(const wxString& text, wxDateTime& date) const;
  // The date of the text as the number yyyymmdd; false and 0 when unreadable or no real date.
  bool DateToNumber(const wxString& text, long& number) const;
  // Reads "y/m/d", "y/m/d h:m:s" or a record time ("y/m/d (wd) h:m:s"). False sets Now; true with
  // the invalid date-time for numbers that form no real date or time.
  bool ParseDateTime(const wxString& text, wxDateTime& value) const;
  // Same as ParseDateTime, on its own copy of the text.
  bool ParseDateTimeText(const wxString& text, wxDateTime& value) const;
  // The date-time of the text, or Now when it is unreadable.
  wxDateTime GetDateTime(const wxString& text) const;
  // "0".."6" give the translated "Sun".."Sat"; anything else "".
  wxString GetWeekdayName(const wxString& number) const;
  // "01".."12" give "Jan".."Dec" (never translated); anything else "".
  wxString GetMonthAbbrev(const wxString& month) const;
  // "%Y/%m/%d (wd) " (with a trailing blank) of the date part of the text; "" when unreadable.
  wxString FormatDateWithWeekday(const wxString& text) const;
  // The record time text "%Y/%m/%d (wd) %H:%M:%S" of the value; "" for the invalid date-time.
  wxString FormatDateTimeWithWeekday(const wxDateTime& value) const;
  // The record time text of any accepted date or date-time text; "" when unreadable or no real date.
  wxString NormalizeDateTime(const wxString& text) const;
  // Always "".
  wxString GetEmptyText(const wxString& text) const;

  // Date heading in the form of the language ("ja_JP", "en_GB", any other); "" for an invalid value.
  wxString FormatDateForLanguage(const wxDateTime& value, const wxString& language) const;
  // Date-and-time heading in the form of the language; "" for an invalid value.
  wxString FormatDateTimeForLanguage(const wxDateTime& value, const wxString& language) const;
  // FormatDateTimeForLanguage(GetDateTime(text), language): the heading of a record time. A time
  // that exists on the local clock is written from its numbers without building a date-time.
  wxString FormatTimeTextForLanguage(const wxString& text, const wxString& language) const;
};
