#pragma once
// The bytes of an XML export declared "Shift-JIS". Readers take such a file with different tables:
// libxml2 (xmllint, xsltproc) with the strict Shift_JIS of the C library, Windows and browsers as
// CP932. A character is written as bytes only where both read it back as that character; every
// other one (CP932's own characters such as "①", "㈱" and "～", the yen sign, characters of no
// Japanese code) is written as a character reference ("&#x2460;"), which every XML reader takes
// as the character itself.

#include <wx/string.h>

#include <memory>
#include <string>

// Keeps what each character was written as, so that an export encoded in steps works each one out once.
class ShiftJisXmlEncoder {
 public:
  ShiftJisXmlEncoder();
  ~ShiftJisXmlEncoder();
  ShiftJisXmlEncoder(const ShiftJisXmlEncoder&) = delete;
  ShiftJisXmlEncoder& operator=(const ShiftJisXmlEncoder&) = delete;

  // The XML text as such bytes. Only for a text whose every character stands in character data or
  // an attribute value (markup is ASCII). False when the C library lacks the converters.
  bool Encode(const wxString& text, std::string& bytes);

 private:
  class Table;
  std::unique_ptr<Table> m_table;
};
