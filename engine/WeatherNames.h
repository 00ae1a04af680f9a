#pragma once
// A weather's label, in whichever language the program ships wrote it, read back into the record's
// weather code: a file exported under one interface language is read under another. The labels
// are the weather table's names (record::kWeatherCodes) as each catalogue gives them.

#include <wx/string.h>

#include <map>
#include <memory>

class WeatherNames {
 public:
  // Reads the weather labels of every catalogue in the locale folder (<language>/engine.mo) once.
  explicit WeatherNames(const wxString& localeDir);

  // The labels of the locale folder's catalogues as read for this process, read again only when
  // the folder or the running language (its labels) is another than they were read for. Safe from
  // any thread; no caller waits while another reads the catalogues.
  static std::shared_ptr<const WeatherNames> Of(const wxString& localeDir);
  // How many times a locale folder's catalogues have been read for weather labels in this process.
  static long Reads();

  // The code of a label: the running language's label first, then the table's own name (the
  // Japanese label), each catalogue's label, and the English names earlier versions wrote ("Many
  // snow"); empty for a text that is none of them. Compared exactly.
  wxString CodeOf(const wxString& label) const;

 private:
  std::map<wxString, wxString> m_codes;  // label -> code; the first label given wins
};
