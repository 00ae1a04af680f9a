#include "render/ShownPictures.h"

#include "engine/Pictures.h"

#include <wx/filesys.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

namespace {

const wxString kScheme = "tavimor-shown";
// wxHTML opens a handed picture right after it asked for it; a few more are room enough.
const size_t kMostUnopened = 16;

std::mutex g_lock;
std::deque<std::pair<long, wxImage>> g_handed;
long g_lastNumber = 0;

// Opens the handed pictures for wxHTML, each once, as a stream that holds the decoded picture.
class ShownPictureHandler : public wxFileSystemHandler {
 public:
  bool CanOpen(const wxString& location) override { return IsShownPictureLocation(location); }

  wxFSFile* OpenFile(wxFileSystem&, const wxString& location) override {
    long number = 0;
    if (!location.AfterFirst(':').BeforeFirst('#').ToLong(&number)) return nullptr;
    wxImage picture;
    {
      std::lock_guard<std::mutex> hold(g_lock);
      for (auto handed = g_handed.begin(); handed != g_handed.end(); ++handed) {
        if (handed->first != number) continue;
        picture = handed->second;
        g_handed.erase(handed);
        break;
      }
    }
    if (!picture.IsOk()) return nullptr;
    return new wxFSFile(new pictures::DecodedPictureStream(picture), location, "image/x-decoded", wxEmptyString,
                        wxDateTime());
  }
};

}  // namespace

std::map<wxString, int> DrawnPictureSides(const wxString& html) {
  std::map<wxString, int> sides;
  const wxString lower = html.Lower();
  // The value of attribute `name` in the tag lower[from, to): quoted or plain; false when absent.
  auto attribute = [&](size_t from, size_t to, const wxString& name, wxString& value) {
    for (size_t at = lower.find(name, from); at != wxString::npos && at < to; at = lower.find(name, at + 1)) {
      const wxChar before = lower[at - 1];
      if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
      size_t i = at + name.length();
      while (i < to && lower[i] == ' ') ++i;
      if (i >= to || lower[i] != '=') continue;
      ++i;
      while (i < to && lower[i] == ' ') ++i;
      if (i < to && (lower[i] == '"' || lower[i] == '\'')) {
        const size_t end = lower.find(lower[i], i + 1);
        if (end == wxString::npos || end > to) return false;
        value = html.Mid(i + 1, end - i - 1);
      } else {
        size_t end = i;
        while (end < to && lower[end] != ' ' && lower[end] != '>' && lower[end] != '\t' && lower[end] != '\n') ++end;
        value = html.Mid(i, end - i);
      }
      return true;
    }
    return false;
  };
  auto pixels = [](const wxString& text) {
    long value = 0;
    return text.ToLong(&value) && value > 0 && value <= 100000 ? static_cast<int>(value) : 0;
  };
  for (size_t at = lower.find("<img"); at != wxString::npos; at = lower.find("<img", at + 4)) {
    const size_t end = lower.find('>', at);
    if (end == wxString::npos) break;
    wxString source;
    wxString width;
    wxString height;
    if (!attribute(at, end, "src", source)) continue;
    const bool sized = attribute(at, end, "width", width) && attribute(at, end, "height", height);
    const int side = sized && pixels(width) > 0 && pixels(height) > 0 ? std::max(pixels(width), pixels(height)) : 0;
    const auto known = sides.find(source);
    if (known == sides.end()) sides[source] = side;
    else if (known->second > 0) known->second = side > 0 ? std::max(known->second, side) : 0;
  }
  return sides;
}

wxString HandShownPicture(const wxImage& picture) {
  static const bool registered = (wxFileSystem::AddHandler(new ShownPictureHandler), true);
  (void)registered;
  std::lock_guard<std::mutex> hold(g_lock);
  g_handed.emplace_back(++g_lastNumber, picture);
  if (g_handed.size() > kMostUnopened) g_handed.pop_front();
  return kScheme + wxString::Format(":%ld", g_lastNumber);
}

bool IsShownPictureLocation(const wxString& url) { return url.StartsWith(kScheme + ":"); }
