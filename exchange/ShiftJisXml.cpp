/*
 * Turns XML text into Shift-JIS bytes one character at a time, writing each character as its own
 * bytes or as a hexadecimal character reference. ShiftJisXmlEncoder makes its Table on the first
 * Encode and keeps it, so later calls on that encoder reuse the answers already worked out. The
 * Table opens three iconv converters: one writes Shift-JIS from UTF-32LE, and two read the bytes
 * back as Shift-JIS and as CP932. A character keeps its bytes only when both readings give back
 * the same code. Codes below 128 are worked out when the Table is built, and the others the first
 * time they appear.
 */
#include "exchange/ShiftJisXml.h"

#include <iconv.h>

#include <array>
#include <unordered_map>

namespace {

// The value iconv_open returns when it cannot open a converter.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One converter of the C library, the one libxml2 opens for a declared encoding.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (m_cd != kNoConverter) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool IsOk() const { return m_cd != kNoConverter; }

  // The whole input converted; false when some of it has no code in the target.
  bool Convert(const std::string& in, std::string& out) const {
    // Resets the converter's shift state, so that an earlier conversion cannot change this one.
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    // This is sized for one character. Output longer than 32 bytes makes iconv fail, and Work then
    // writes a reference instead.
    char buffer[32];
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return false;
    out.assign(buffer, outPtr);
    return true;
  }

 private:
  iconv_t m_cd;
};

std::string Utf32(wxUint32 code) {
  std::string bytes(4, '\0');
  // Writes the low byte first, as UTF-32LE wants: 0x41 gives 41 00 00 00.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((code >> (8 * i)) & 0xFF);
  return bytes;
}

std::string Reference(wxUint32 code) { return wxString::Format("&#x%X;", code).ToStdString(); }

}  // namespace

// What each character is written as, worked out once per character of an export.
class ShiftJisXmlEncoder::Table {
 public:
  Table()
      : m_encode("SHIFT-JIS", "UTF-32LE"), m_readShiftJis("UTF-32LE", "SHIFT-JIS"), m_readCp932("UTF-32LE", "CP932") {
    for (wxUint32 code = 0; code < m_ascii.size(); ++code) m_ascii[code] = Work(code);
  }

  bool IsOk() const { return m_encode.IsOk() && m_readShiftJis.IsOk() && m_readCp932.IsOk(); }

  const std::string& Of(wxUint32 code) {
    if (code < m_ascii.size()) return m_ascii[code];
    auto found = m_known.find(code);
    if (found == m_known.end()) found = m_known.emplace(code, Work(code)).first;
    return found->second;
  }

 private:
  std::string Work(wxUint32 code) const {
    const std::string utf32 = Utf32(code);
    std::string bytes, strict, windows;
    // Both readers must return the exact four input bytes, so a code that either of them maps
    // elsewhere falls through to a reference.
    if (m_encode.Convert(utf32, bytes) && m_readShiftJis.Convert(bytes, strict) && strict == utf32 &&
        m_readCp932.Convert(bytes, windows) && windows == utf32)
      return bytes;
    return Reference(code);
  }

  Converter m_encode;
  Converter m_readShiftJis;
  Converter m_readCp932;
  std::array<std::string, 128> m_ascii;
  std::unordered_map<wxUint32, std::string> m_known;
};

ShiftJisXmlEncoder::ShiftJisXmlEncoder() = default;

ShiftJisXmlEncoder::~ShiftJisXmlEncoder() = default;

bool ShiftJisXmlEncoder::Encode(const wxString& text, std::string& bytes) {
  bytes.clear();
  // Built on the first call and kept for this encoder.
  if (!m_table) m_table = std::make_unique<Table>();  // only an export that is encoded so
  if (!m_table->IsOk()) return false;
  bytes.reserve(text.length() * 2);
  for (const wxUniChar c : text) bytes += m_table->Of(c.GetValue());
  return true;
}
