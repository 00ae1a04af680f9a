// The information-page check: the run counter that spaces the checks out, the fetch of the news
// page over HTTP and the weather-page fetch that no window calls.

#include "engine/HttpGet.h"
#include "engine/Memo.h"
#include "engine/Platform.h"
#include "engine/RecordFormat.h"
#include "engine/UrlText.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <memory>
#include <string>

namespace {

// The longest page that is read; a longer one counts as a failed read.
const size_t kMaxPageBytes = 1024 * 1024;
// The weather page's whole fetch has as long as the news page's does by default.
const int kTimeoutSeconds = Memo::kNewsDeadlineSeconds;

enum class Fetch { kBadAddress, kNoStream, kReadFailed, kRead };

// GETs the page within one deadline for the whole fetch; a page that does not arrive whole within
// it fails as an unreachable one does.
Fetch FetchPage(const wxString& address, int seconds, std::string& body) {
  switch (http::Get(address, seconds, kMaxPageBytes, body)) {
    case http::GetResult::kBadAddress:
      return Fetch::kBadAddress;
    case http::GetResult::kNoAnswer:
      return Fetch::kNoStream;
    case http::GetResult::kBadBody:
      return Fetch::kReadFailed;
    case http::GetResult::kOk:
      break;
  }
  return Fetch::kRead;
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

wxString Memo::NewsAddress() {
  const wxString settingPath = m_programDir + m_separator + "share" + m_separator + "tavimor" + m_separator +
                               "info_address.cfg";
  return AddressFor(*this, settingPath, GetLanguage() == "ja_JP" ? "ja" : "en");
}

bool Memo::HasNewsAddress() { return !NewsAddress().empty(); }

bool Memo::FetchNews(long& version, long& number, wxString& message, int deadlineSeconds) {
  const wxString address = NewsAddress();
  std::string page;
  switch (FetchPage(address, deadlineSeconds, page)) {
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
  switch (FetchPage(address, kTimeoutSeconds, page)) {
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
