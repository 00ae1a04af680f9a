// The information-page check: the run counter that spaces the checks out, the fetch of the news
// page over HTTP and the weather-page fetch that no window calls.

#include "engine/Memo.h"
#include "engine/Platform.h"
#include "engine/RecordFormat.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/protocol/http.h>
#include <wx/stream.h>
#include <wx/url.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The longest page that is read; a longer one counts as a failed read.
const size_t kMaxPageBytes = 1024 * 1024;
const int kTimeoutSeconds = 10;

enum class Fetch { kBadAddress, kNoStream, kReadFailed, kRead };

// GETs the page. The body is read whole: exactly the announced length, or to the end of the stream
// when no length is announced; more than kMaxPageBytes is a failed read.
Fetch FetchPage(const wxString& address, std::string& body) {
  body.clear();
  if (!address.Lower().StartsWith("http://")) return Fetch::kBadAddress;
  wxURL url(address);
  if (url.GetError() != wxURL_NOERR) return Fetch::kBadAddress;
  url.GetProtocol().SetTimeout(kTimeoutSeconds);
  std::unique_ptr<wxInputStream> in;
  {
    wxLogNull quiet;
    in.reset(url.GetInputStream());
  }
  if (!in) return Fetch::kNoStream;
  // An error page ("404 Not Found" and the like) is no information page.
  const auto* http = dynamic_cast<wxHTTP*>(&url.GetProtocol());
  if (http && (http->GetResponse() < 200 || http->GetResponse() > 299)) return Fetch::kNoStream;

  const size_t announced = in->GetSize();
  const bool known = announced != static_cast<size_t>(-1) && announced != 0;
  if (known && announced > kMaxPageBytes) return Fetch::kReadFailed;
  char buffer[16384];
  for (;;) {
    size_t want = sizeof buffer;
    if (known) want = std::min(want, announced - body.size());
    if (want == 0) break;
    in->Read(buffer, want);
    const size_t got = in->LastRead();
    body.append(buffer, got);
    if (body.size() > kMaxPageBytes) return Fetch::kReadFailed;
    if (got == 0) break;
    if (in->GetLastError() != wxSTREAM_NO_ERROR) break;
  }
  if (known && body.size() != announced) return Fetch::kReadFailed;
  if (!known && in->GetLastError() != wxSTREAM_EOF && in->GetLastError() != wxSTREAM_NO_ERROR) {
    return Fetch::kReadFailed;
  }
  return Fetch::kRead;
}

// Percent-encodes the UTF-8 bytes of a query text (unreserved characters stay).
wxString PercentEncode(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  wxString encoded;
  for (size_t i = 0; i < utf8.length(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += wxString::Format("%%%02X", c);
    }
  }
  return encoded;
}

// The address of one key of the address setting; empty when the setting or the key is missing.
wxString AddressFor(const LoadSave& files, const wxString& settingPath, const wxString& key) {
  wxString address;
  for (const wxString& line : files.ReadConfigLines(settingPath)) {
    wxString rest;
    if (line.StartsWith(key + "=", &rest)) address = rest.Strip(wxString::both);
  }
  return address;
}

}  // namespace

bool Memo::AdvanceRunCount() {
  long run = record::ReadLeadingNumber(GetSetting("GEN_RUN_COUNT"));
  const long reset = record::ReadLeadingNumber(GetSetting("GEN_RESET_COUNT"));
  bool due = false;
  if (run < reset) {
    ++run;
  } else {
    due = true;
    run = 1;
  }
  wxArrayString change;
  change.Add(wxString::Format("GEN_RUN_COUNT=%ld", run));
  SaveSettings(change);
  return due;
}

bool Memo::FetchNews(long& version, long& number, wxString& message) {
  const wxString settingPath = m_programDir + m_separator + "share" + m_separator + "tavimor" + m_separator +
                               "info_address.cfg";
  const wxString address = AddressFor(*this, settingPath, GetLanguage() == "ja_JP" ? "ja" : "en");
  std::string page;
  switch (FetchPage(address, page)) {
    case Fetch::kBadAddress:
    case Fetch::kNoStream:
      message = _("I was not able to get news and a version from the network.");
      return false;
    case Fetch::kReadFailed:
      return false;
    case Fetch::kRead:
      break;
  }
  const wxString savedPage = m_programDir + m_separator + "info.htm";
  if (!ReplaceFileContent(savedPage, page)) return false;
  for (const wxString& line : ReadTextLines(savedPage)) {
    if (line.Find("Kestrum2Version") != wxNOT_FOUND) {
      wxString withoutDots = line;
      withoutDots.Replace(".", wxEmptyString);
      version = record::ReadLeadingNumber(GetToken(withoutDots, "=", 1));
    }
    if (line.Find("InfomationNumber") != wxNOT_FOUND) number = record::ReadLeadingNumber(GetToken(line, "=", 1));
  }
  message.clear();
  return true;
}

bool Memo::FetchWeatherPage(const wxArrayString& settings, wxString& status) {
  wxString region;
  for (const wxString& line : settings) {
    if (line.Find("GEN_PREFECTURAL=") != wxNOT_FOUND) region = GetToken(line, "=", 1);
  }
  const wxString settingPath = m_programDir + m_separator + "share" + m_separator + "tavimor" + m_separator +
                               "info_address.cfg";
  const wxString base = AddressFor(*this, settingPath, "search");
  const wxString query = wxString::FromUTF8("天気") + wxString(wxChar(0x3000)) + region;
  wxString address;
  if (!base.empty()) address = base + (base.EndsWith("/") ? "" : "/") + "search?q=" + PercentEncode(query);
  std::string page;
  switch (FetchPage(address, page)) {
    case Fetch::kBadAddress:
      status = wxString::FromUTF8("2取得できませんでした");
      return false;
    case Fetch::kNoStream:
    case Fetch::kReadFailed:
      status = wxString::FromUTF8("1取得できませんでした");
      return false;
    case Fetch::kRead:
      break;
  }
  status = wxString::FromUTF8("通過");
  platform::MessageBox(wxString::Format("%lu", static_cast<unsigned long>(page.size())), "Message", wxOK | wxCENTRE);
  return false;
}

bool Memo::WriteLanguageEnglish() { return WriteText(m_languageCfgPath, "Language=English"); }
