/*
 * Percent-encodes text byte by byte from its UTF-8 form: "a b" becomes "a%20b" and "é" becomes
 * "%C3%A9".
 */
#include "engine/UrlText.h"

wxString PercentEncode(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  wxString encoded;
  for (size_t i = 0; i < utf8.length(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      // Two upper-case hex digits for each byte.
      encoded += wxString::Format("%%%02X", c);
    }
  }
  return encoded;
}
