#include "render/ShownPictures.h"

#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"
#include "engine/Platform.h"
#include "render/DeviceRows.h"
#include "render/HtmlWindow.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/dcmemory.h>
#include <wx/filesys.h>
#include <wx/graphics.h>
#include <wx/html/htmlwin.h>
#include <wx/html/m_templ.h>
#include <wx/html/winpars.h>
#include <wx/intl.h>
#include <wx/module.h>
#include <wx/progdlg.h>
#include <wx/uri.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

wxDEFINE_EVENT(EVT_PICTURES_ARRIVED, wxThreadEvent);

namespace {

// The pictures of the print being laid out (PrintWithPictures).
std::shared_ptr<const PrintPictures>& PicturesOfThePrint() {
  static std::shared_ptr<const PrintPictures> pictures;
  return pictures;
}

// The print's picture sets alive.
std::set<const PrintPictures*>& LivePrintPictures() {
  static std::set<const PrintPictures*> live;
  return live;
}

// True when `source`, a location relative to its page, climbs above the page's folder with "..":
// a page (a diary's is outside input) reads its own folder and below only.
bool ClimbsOutOfItsPage(const wxString& source) {
  wxString unescaped = wxURI::Unescape(source);
  if (unescaped.Lower().StartsWith("file:")) unescaped.erase(0, 5);
  if (unescaped.StartsWith("/") || wxURI(unescaped).HasScheme()) return false;
  int depth = 0;
  for (const wxString& step : wxSplit(unescaped, '/', '\0')) {
    if (step == "..") --depth;
    else if (!step.empty() && step != ".") ++depth;
    if (depth < 0) return true;
  }
  return false;
}

// The local file that the picture `source` of a page opened as `location` is: a file: address or a
// path, one relative to the working folder (where the toolkit opened it) made whole; other schemes
// are none, and so is a relative source that climbs out of its page's folder.
wxString LocalPathOf(const wxString& source, const wxString& location) {
  if (ClimbsOutOfItsPage(source)) return wxString();
  wxString path = location;
  if (location.Lower().StartsWith("file:")) path = wxFileSystem::URLToFileName(location).GetFullPath();
  else if (location.empty() || wxURI(location).HasScheme()) return wxString();
  if (path.StartsWith("/")) return path;
  wxFileName relative(path);
  return relative.MakeAbsolute() ? relative.GetFullPath() : wxString();
}

// The pixels' bytes of pictures a page or a print made, above which their memory is handed back to
// the system when the page's view or the print goes: the heap would keep it for nothing else.
constexpr size_t kGiveBackAfterBytes = 16u << 20;

size_t PixelBytes(const wxSize& size) { return 4 * static_cast<size_t>(size.x) * static_cast<size_t>(size.y); }

void GiveBackPictureMemory(size_t pictureBytes) {
  if (pictureBytes >= kGiveBackAfterBytes) platform::GiveBackFreedMemory();
}

const wxBitmap& BrokenSign() {
  static const wxBitmap sign = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE);
  return sign;
}

}  // namespace

// ---- ViewPictures

ViewPictures::ViewPictures(wxWindow* view) : m_view(view) {
  wxEvtHandler* const handler = view->GetEventHandler();
  m_requests = std::make_unique<pictures::PictureRequests>(
      [handler] { wxQueueEvent(handler, new wxThreadEvent(EVT_PICTURES_ARRIVED)); });
}

ViewPictures::~ViewPictures() {
  // The last of the view's cells has gone with it: their pictures are freed.
  Detach();
  GiveBackPictureMemory(m_pictureBytes);
}

void ViewPictures::Ask(PictureCell* cell, const wxString& path, int side) {
  Forget(cell);
  wxImage picture;
  long ticket = 0;
  switch (m_requests->Ask(path, side, picture, ticket)) {
    case pictures::PictureRequests::State::kReady: Give(cell, picture); break;
    case pictures::PictureRequests::State::kBroken: cell->Arrive(wxImage()); break;
    case pictures::PictureRequests::State::kWaiting:
      cell->SetTicket(ticket);
      m_waiting[ticket] = cell;
      break;
  }
}

void ViewPictures::Forget(const PictureCell* cell) {
  m_making.erase(std::remove_if(m_making.begin(), m_making.end(), [cell](const auto& made) { return made.first == cell; }),
                 m_making.end());
  const long ticket = cell->GetTicket();
  if (ticket == 0) return;
  m_waiting.erase(ticket);
  m_requests->Drop(ticket);
  const_cast<PictureCell*>(cell)->SetTicket(0);
}

void ViewPictures::InView(const PictureCell* cell) {
  if (cell->GetTicket() == 0 || !m_view) return;
  if (m_inView.empty()) {
    // After the paint, in the order the cells were drawn (from the top).
    m_view->CallAfter([this] {
      m_requests->Prefer(m_inView);
      m_inView.clear();
    });
  }
  m_inView.push_back(cell->GetTicket());
}

std::vector<PictureCell*> ViewPictures::TakeArrivals() {
  std::vector<PictureCell*> changed;
  for (const pictures::PictureRequests::Arrival& arrival : m_requests->TakeArrivals()) {
    if (arrival.ticket == m_backgroundTicket) {
      m_background = arrival.picture;
      m_backgroundTicket = 0;
      continue;
    }
    const auto found = m_waiting.find(arrival.ticket);
    if (found == m_waiting.end()) continue;  // dropped meanwhile
    PictureCell* const cell = found->second;
    m_waiting.erase(found);
    cell->SetTicket(0);
    Give(cell, arrival.picture);
    if (cell->GetState() != PictureCell::State::kWaiting) changed.push_back(cell);
  }
  return changed;
}

void ViewPictures::Give(PictureCell* cell, const wxImage& picture) {
  if (picture.IsOk()) m_pictureBytes += PixelBytes(picture.GetSize());
  const bool large = picture.IsOk() && !picture.HasAlpha() && !picture.HasMask() &&
                     static_cast<long long>(picture.GetWidth()) * picture.GetHeight() > BitmapInSteps::kMostPixelsAtOnce;
  if (!large) {
    cell->Arrive(picture);
    return;
  }
  if (m_making.empty()) SendArrival();
  m_making.emplace_back(cell, BitmapInSteps(picture, *wxWHITE));
}

void ViewPictures::SendArrival() {
  if (m_view) wxQueueEvent(m_view->GetEventHandler(), new wxThreadEvent(EVT_PICTURES_ARRIVED));
}

PictureCell* ViewPictures::MakeBitmapStep() {
  if (m_making.empty()) return nullptr;
  PictureCell* made = nullptr;
  if (m_making.front().second.Step()) {
    made = m_making.front().first;
    made->ArriveBitmap(m_making.front().second.Bitmap());
    m_making.pop_front();
  }
  if (!m_making.empty()) SendArrival();
  return made;
}

void ViewPictures::AskBackground(const wxString& path) {
  DropBackground();
  wxImage picture;
  long ticket = 0;
  const auto state = m_requests->Ask(path, pictures::kMostShownSide, picture, ticket);
  if (state == pictures::PictureRequests::State::kReady) m_background = picture;
  else if (state == pictures::PictureRequests::State::kWaiting) m_backgroundTicket = ticket;
}

bool ViewPictures::TakeBackground(wxImage& picture) {
  if (!m_background.IsOk()) return false;
  picture = m_background;
  m_background = wxImage();
  return true;
}

void ViewPictures::DropBackground() {
  if (m_backgroundTicket != 0) m_requests->Drop(m_backgroundTicket);
  m_backgroundTicket = 0;
  m_background = wxImage();
}

void ViewPictures::Detach() {
  if (m_requests) m_requests->Close();
  m_making.clear();
  m_background = wxImage();
  m_view = nullptr;
}

// ---- PictureCell

PictureCell::PictureCell(std::shared_ptr<ViewPictures> view, const wxString& source, const wxString& path,
                         wxSize natural, int width, bool widthPercent, int height, double scale, int align)
    : m_view(std::move(view)),
      m_source(source),
      m_path(path),
      m_natural(natural),
      m_width(width),
      m_widthPercent(widthPercent),
      m_height(height),
      m_scale(scale),
      m_align(align) {
  SetCanLiveOnPagebreak(false);
  if (m_path.empty()) {
    m_state = State::kBroken;
  } else if (!m_view) {
    // A print: the bitmap its print made ready, shared, not made here.
    const std::shared_ptr<const PrintPictures>& print = PicturesOfThePrint();
    const auto made = print ? print->bitmaps.find(m_path) : std::map<wxString, wxBitmap>::const_iterator();
    ArriveBitmap(print && made != print->bitmaps.end() ? made->second : wxBitmap());
  }
  m_needsLayout = false;
}

PictureCell::~PictureCell() {
  if (m_view) m_view->Forget(this);
}

wxSize PictureCell::SignSize() const {
  const wxBitmap& sign = BrokenSign();
  return sign.IsOk() ? sign.GetSize() : wxSize(16, 16);
}

void PictureCell::Layout(int width) {
  // The picture's own size: the header's, else the picture that arrived, else the sign's.
  wxSize own = m_natural;
  const bool declared = own.x > 0 && own.y > 0;
  if (!declared) own = m_bitmap.IsOk() ? m_bitmap.GetSize() : SignSize();
  if (m_widthPercent) {
    m_Width = width * m_width / 100;
    m_Height = m_height != wxDefaultCoord ? static_cast<int>(m_scale * m_height)
                                          : static_cast<int>(static_cast<long long>(own.y) * m_Width / own.x);
  } else {
    m_Width = static_cast<int>(m_scale * (m_width != wxDefaultCoord ? m_width : own.x));
    m_Height = static_cast<int>(m_scale * (m_height != wxDefaultCoord ? m_height : own.y));
    // A picture whose header told no size takes the size it arrived at as a page takes a declared
    // one: its own width where its container has room, else the container's, its height in
    // proportion.
    if (!declared && m_state == State::kShown && m_width == wxDefaultCoord && m_height == wxDefaultCoord &&
        width > 0 && m_Width > width) {
      m_Height = std::max(1, static_cast<int>(static_cast<long long>(m_Height) * width / m_Width));
      m_Width = width;
    }
  }
  // A broken picture's box is never smaller than the sign: a picture declared a few pixels small
  // that fails still shows that it is there.
  if (m_state == State::kBroken) {
    const wxSize sign = SignSize();
    m_Width = std::max(m_Width, sign.x);
    m_Height = std::max(m_Height, sign.y);
  }
  switch (m_align) {
    case wxHTML_ALIGN_TOP: m_Descent = m_Height; break;
    case wxHTML_ALIGN_CENTER: m_Descent = m_Height / 2; break;
    default: m_Descent = 0; break;
  }
  wxHtmlCell::Layout(width);
  m_needsLayout = false;
  // Asked for once its box stands, no larger than the box (without a size of its own, as large as a
  // page shows any picture); again when the box grew by a quarter (the view was widened), the
  // smaller picture drawn meanwhile.
  if (m_view && m_state != State::kBroken && m_Width > 0 && m_Height > 0) {
    const bool known = m_natural.x > 0 && m_natural.y > 0;
    const int side = known ? std::min(std::max(m_Width, m_Height), pictures::kMostShownSide) : pictures::kMostShownSide;
    if (m_askedSide == 0 || side > m_askedSide + m_askedSide / 4) {
      m_askedSide = side;
      m_view->Ask(this, m_path, side);
    }
  }
}

void PictureCell::Draw(wxDC& dc, int x, int y, int, int, wxHtmlRenderingInfo&) {
  const int left = x + m_PosX;
  const int top = y + m_PosY;
  if (m_Width <= 0 || m_Height <= 0) return;
  switch (m_state) {
    case State::kWaiting:
      if (m_view) m_view->InView(this);
      return;
    case State::kBroken: {
      // The sign at its own size, at the box's top left, no further than the box. Clipped within
      // the graphics context's state where there is one: the DC's clip put back after it comes
      // back rounded out to whole pixels, and a print's page, clipped to the fraction of a row,
      // showed a row of the next page below its foot.
      if (!BrokenSign().IsOk()) return;
      if (wxGraphicsContext* graphics = dc.GetGraphicsContext()) {
        graphics->PushState();
        graphics->Clip(left, top, m_Width, m_Height);
        dc.DrawBitmap(BrokenSign(), left, top, true);
        graphics->PopState();
        return;
      }
      const wxDCClipper clip(dc, left, top, m_Width, m_Height);
      dc.DrawBitmap(BrokenSign(), left, top, true);
      return;
    }
    case State::kShown: {
      if (wxGraphicsContext* graphics = dc.GetGraphicsContext()) {
        // Scaled into the box, and only into the device's rows that lie wholly within it: a print
        // cut at the box's top (a preview draws at a fraction of the printer's pixels) leaves the
        // row that holds the cut partly on the page before, and the picture's top row showed there
        // as a strip.
        const auto [rowsTop, rowsEnd] = DeviceRows(dc).WhollyWithin(top, m_Height);
        if (rowsEnd <= rowsTop) return;
        graphics->PushState();
        graphics->Clip(left, rowsTop, m_Width, rowsEnd - rowsTop);
        graphics->DrawBitmap(m_bitmap, left, top, m_Width, m_Height);
        graphics->PopState();
        return;
      }
      // Scaled into the box as the DC draws, without a scaled copy.
      const double scaleX = static_cast<double>(m_Width) / m_bitmap.GetWidth();
      const double scaleY = static_cast<double>(m_Height) / m_bitmap.GetHeight();
      double userX = 1;
      double userY = 1;
      dc.GetUserScale(&userX, &userY);
      dc.SetUserScale(userX * scaleX, userY * scaleY);
      dc.DrawBitmap(m_bitmap, static_cast<int>(left / scaleX), static_cast<int>(top / scaleY), true);
      dc.SetUserScale(userX, userY);
      return;
    }
  }
}

void PictureCell::Arrive(const wxImage& picture) {
  ArriveBitmap(picture.IsOk() && picture.GetWidth() > 0 && picture.GetHeight() > 0 ? wxBitmap(picture) : wxBitmap());
}

void PictureCell::ArriveBitmap(const wxBitmap& bitmap) {
  if (!bitmap.IsOk() && m_state == State::kShown) return;  // a larger one failed: the smaller stays
  m_bitmap = bitmap.IsOk() && bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0 ? bitmap : wxBitmap();
  m_state = m_bitmap.IsOk() ? State::kShown : State::kBroken;
  // A box that took its size from nothing the page knew takes the picture's; one too small for the
  // broken sign grows to hold it.
  if (m_natural.x <= 0 || m_natural.y <= 0) m_needsLayout = true;
  // The sign only for a broken picture: the toolkit's theme is asked for it the first time.
  if (m_state == State::kBroken) {
    const wxSize sign = SignSize();
    if (m_Width < sign.x || m_Height < sign.y) m_needsLayout = true;
  }
  // A container lays its cells out again only for another width: those around this box forget their
  // layout, so that the page's next layout takes the box's new size.
  if (m_needsLayout)
    for (wxHtmlContainerCell* container = GetParent(); container; container = container->GetParent())
      container->SetAlignVer(container->GetAlignVer());
}

wxSize PictureCell::GetPictureSize() const { return m_state == State::kShown ? m_bitmap.GetSize() : wxSize(); }

// ---- The <img> tag of every parser: the view's and the print's.

namespace {

bool g_openingForCell = false;

class PictureTag : public wxHtmlWinTagHandler {
 public:
  wxString GetSupportedTags() override { return "IMG"; }

  bool HandleTag(const wxHtmlTag& tag) override {
    wxString source;
    if (!tag.GetParamAsString("SRC", &source)) return false;
    int width = wxDefaultCoord;
    bool widthPercent = false;
    if (tag.GetParamAsIntOrPercent("WIDTH", &width, widthPercent)) {
      if (widthPercent) width = std::min(std::max(width, 0), 100);
    } else {
      width = wxDefaultCoord;
    }
    int height = wxDefaultCoord;
    if (!tag.GetParamAsInt("HEIGHT", &height)) height = wxDefaultCoord;
    // A picture of no width or height is none.
    if (width == 0 || height == 0) return false;
    int align = wxHTML_ALIGN_BOTTOM;
    wxString alignment;
    if (tag.GetParamAsString("ALIGN", &alignment)) {
      alignment.MakeUpper();
      if (alignment == "TEXTTOP") align = wxHTML_ALIGN_TOP;
      else if (alignment == "CENTER" || alignment == "ABSCENTER") align = wxHTML_ALIGN_CENTER;
    }
    // Where the picture is, as the view allows it (no network) and from the page's own folder; the
    // file is opened, not read.
    wxString path;
    {
      g_openingForCell = true;
      std::unique_ptr<wxFSFile> file(m_WParser->OpenURL(wxHTML_URL_IMAGE, source));
      g_openingForCell = false;
      if (file) path = LocalPathOf(source, file->GetLocation());
    }
    const wxSize natural = path.empty() ? wxSize() : pictures::HeaderSize(path);
    std::shared_ptr<ViewPictures> view;
    if (wxHtmlWindowInterface* window = m_WParser->GetWindowInterface())
      if (auto* html = dynamic_cast<HtmlWindow*>(window->GetHTMLWindow())) view = html->Pictures();
    auto* cell = new PictureCell(view, source, path, natural, width, widthPercent, height, m_WParser->GetPixelScale(), align);
    m_WParser->ApplyStateToCell(cell);
    m_WParser->StopCollapsingSpaces();
    cell->SetId(tag.GetParam("id"));
    m_WParser->GetContainer()->InsertCell(cell);
    return false;
  }
};

// After wx's own module of pictures, so that this tag handler takes the place of its.
class PictureTagModule : public wxHtmlTagsModule {
 public:
  PictureTagModule() { AddDependency("wxHTML_ModuleImage"); }
  void FillHandlersTable(wxHtmlWinParser* parser) override { parser->AddTagHandler(new PictureTag); }

 private:
  wxDECLARE_DYNAMIC_CLASS(PictureTagModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(PictureTagModule, wxHtmlTagsModule);

}  // namespace

bool IsOpeningForPictureCell() { return g_openingForCell; }

// ---- The print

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

wxString PicturePathOf(const wxString& location, const wxString& basePath) {
  if (HtmlWindow::IsNetworkLocation(location)) return wxString();
  wxFileSystem files;
  if (!basePath.empty()) files.ChangePathTo(basePath, true);
  std::unique_ptr<wxFSFile> file(files.OpenFile(location));
  return file ? LocalPathOf(location, file->GetLocation()) : wxString();
}

namespace {

// The side a printed picture is decoded within: its tag's, else its own, up to this (a larger
// bitmap would be slow to make and to draw, and a page shows no more).
constexpr int kMostPrintedSide = 1024;

}  // namespace

// ---- Bitmaps in steps

BitmapInSteps::BitmapInSteps(const wxImage& picture, const wxColour& under)
    : m_picture(picture), m_under(under), m_height(picture.IsOk() ? picture.GetHeight() : 0) {
  if (!picture.IsOk() || picture.GetWidth() <= 0) {
    m_height = 0;
    return;
  }
  const long long pixels = static_cast<long long>(picture.GetWidth()) * picture.GetHeight();
  if (pixels <= kMostPixelsAtOnce) {
    m_rowsPerStep = m_height;
  } else {
    m_rowsPerStep = std::max(1, kMostPixelsAtOnce / picture.GetWidth());
    // Drawn into by bands: the bitmap's pixels stay where drawing takes them from, so that its
    // first drawing converts nothing.
    m_bitmap = wxBitmap(picture.GetWidth(), m_height, 24);
  }
}

namespace {

// The band's transparent pixels (alpha, or the mask's colour) laid over `under`.
void LayOver(wxImage& band, const wxColour& under) {
  const int pixels = band.GetWidth() * band.GetHeight();
  unsigned char* rgb = band.GetData();
  if (band.HasAlpha()) {
    const unsigned char* alpha = band.GetAlpha();
    const unsigned char below[3] = {under.Red(), under.Green(), under.Blue()};
    for (int i = 0; i < pixels; ++i)
      for (int c = 0; c < 3; ++c)
        rgb[3 * i + c] = static_cast<unsigned char>((rgb[3 * i + c] * alpha[i] + below[c] * (255 - alpha[i]) + 127) / 255);
    band.ClearAlpha();
  }
  if (band.HasMask()) {
    const unsigned char key[3] = {band.GetMaskRed(), band.GetMaskGreen(), band.GetMaskBlue()};
    for (int i = 0; i < pixels; ++i) {
      if (rgb[3 * i] != key[0] || rgb[3 * i + 1] != key[1] || rgb[3 * i + 2] != key[2]) continue;
      rgb[3 * i] = under.Red();
      rgb[3 * i + 1] = under.Green();
      rgb[3 * i + 2] = under.Blue();
    }
    band.SetMask(false);
  }
}

}  // namespace

bool BitmapInSteps::Step() {
  if (Done()) return true;
  if (m_rowsPerStep >= m_height) {
    m_bitmap = wxBitmap(m_picture);
  } else {
    const int rows = std::min(m_rowsPerStep, m_height - m_row);
    wxImage band = m_picture.GetSubImage(wxRect(0, m_row, m_picture.GetWidth(), rows));
    LayOver(band, m_under);
    wxMemoryDC dc(m_bitmap);
    dc.DrawBitmap(wxBitmap(band), 0, m_row, false);
    m_row += rows;
    if (!Done()) return false;
  }
  m_row = m_height;
  m_picture = wxImage();
  return true;
}

// ---- The print's pictures

PrintPictures::PrintPictures() { LivePrintPictures().insert(this); }

PrintPictures::~PrintPictures() {
  LivePrintPictures().erase(this);
  size_t bytes = 0;
  for (const auto& made : bitmaps) bytes += PixelBytes(made.second.GetSize());
  bitmaps.clear();
  GiveBackPictureMemory(bytes);
}
int PrintPictures::Alive() { return static_cast<int>(LivePrintPictures().size()); }

size_t PrintPictures::HeldBitmaps() {
  size_t held = 0;
  for (const PrintPictures* set : LivePrintPictures()) held += set->bitmaps.size();
  return held;
}

size_t PrintPictures::HeldBytes() {
  size_t bytes = 0;
  for (const PrintPictures* set : LivePrintPictures())
    for (const auto& made : set->bitmaps) bytes += PixelBytes(made.second.GetSize());
  return bytes;
}

PrintWithPictures::PrintWithPictures(std::shared_ptr<const PrintPictures> pictures)
    : m_before(std::move(PicturesOfThePrint())) {
  PicturesOfThePrint() = std::move(pictures);
}

PrintWithPictures::~PrintWithPictures() { PicturesOfThePrint() = std::move(m_before); }

std::shared_ptr<const PrintPictures> WaitForPagePictures(const wxString& html, const wxString& basePath,
                                                         wxWindow* parent) {
  auto ready = std::make_shared<PrintPictures>();
  std::mutex lock;
  std::condition_variable woken;
  bool arrived = false;
  pictures::PictureRequests requests(
      [&] {
        std::lock_guard<std::mutex> hold(lock);
        arrived = true;
        woken.notify_one();
      },
      pictures::PictureRequests::Turn::kPrint);
  std::map<long, wxString> waiting;
  std::deque<std::pair<wxString, wxImage>> toMake;  // arrived, not yet bitmaps
  std::set<wxString> asked;
  for (const auto& [location, drawnSide] : DrawnPictureSides(html)) {
    const wxString path = PicturePathOf(location, basePath);
    if (path.empty() || !asked.insert(path).second) continue;
    const wxSize own = pictures::HeaderSize(path);
    const int side = std::min(drawnSide > 0 ? drawnSide : std::max(own.x, own.y), kMostPrintedSide);
    wxImage picture;
    long ticket = 0;
    const auto state = requests.Ask(path, side > 0 ? side : kMostPrintedSide, picture, ticket);
    if (state == pictures::PictureRequests::State::kReady) toMake.emplace_back(path, picture);
    else if (state == pictures::PictureRequests::State::kWaiting) waiting[ticket] = path;
  }
  const int total = static_cast<int>(waiting.size() + toMake.size());
  // Small pictures held are made at once: a page of them needs no dialog.
  while (!toMake.empty() && static_cast<long long>(toMake.front().second.GetWidth()) * toMake.front().second.GetHeight() <=
                                BitmapInSteps::kMostPixelsAtOnce) {
    ready->bitmaps[toMake.front().first] = wxBitmap(toMake.front().second);
    toMake.pop_front();
  }
  bool cancelled = false;
  if (!waiting.empty() || !toMake.empty()) {
    wxProgressDialog progress(_("Print"), _("Reading the pictures of the page..."), total, parent,
                              wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
    platform::LabelCancelButton(&progress);
    int done = total - static_cast<int>(waiting.size() + toMake.size());
    std::unique_ptr<BitmapInSteps> making;
    wxString makingPath;
    while (!waiting.empty() || !toMake.empty() || making) {
      // The dialog answers between looks; a picture that arrives wakes the wait at once. With a
      // bitmap to make, nothing is waited for.
      if (!making && toMake.empty()) {
        std::unique_lock<std::mutex> hold(lock);
        woken.wait_for(hold, std::chrono::milliseconds(50), [&] { return arrived; });
        arrived = false;
      }
      for (auto& arrival : requests.TakeArrivals()) {
        const auto found = waiting.find(arrival.ticket);
        if (found == waiting.end()) continue;
        if (arrival.picture.IsOk()) toMake.emplace_back(found->second, arrival.picture);
        else ++done;
        waiting.erase(found);
      }
      // One band of one bitmap between two turns of the dialog.
      if (!making && !toMake.empty()) {
        making = std::make_unique<BitmapInSteps>(toMake.front().second, *wxWHITE);
        makingPath = toMake.front().first;
        toMake.pop_front();
      }
      if (making && making->Step()) {
        ready->bitmaps[makingPath] = making->Bitmap();
        making.reset();
        ++done;
      }
      // The windows repaint and take their own pictures meanwhile; the dialog keeps input to itself.
      wxTheApp->Yield(true);
      if (!progress.Update(std::min(done, total - 1))) {
        cancelled = true;
        break;
      }
    }
  }
  requests.Close();
  if (cancelled) return nullptr;
  return ready;
}

// ---- The pictures of a print's pages, asked for ahead

struct PrintPicturesAhead::Picture {
  enum class State { kWaiting, kArrived, kMade, kFailed };
  State state = State::kWaiting;
  long ticket = 0;
  wxImage image;  // arrived, not yet a bitmap
};

// Told from the decoding thread that a picture arrived; the print's wait wakes at once.
struct PrintPicturesAhead::Arrived {
  std::mutex lock;
  std::condition_variable woken;
  bool arrived = false;
};

PrintPicturesAhead::PrintPicturesAhead(std::function<wxString(int page)> pageHtml, int pages, const wxString& basePath)
    : m_pageHtml(std::move(pageHtml)),
      m_pages(pages),
      m_basePath(basePath),
      m_made(std::make_shared<PrintPictures>()),
      m_arrived(std::make_shared<Arrived>()) {
  std::shared_ptr<Arrived> arrived = m_arrived;
  m_requests = std::make_unique<pictures::PictureRequests>(
      [arrived] {
        std::lock_guard<std::mutex> hold(arrived->lock);
        arrived->arrived = true;
        arrived->woken.notify_one();
      },
      pictures::PictureRequests::Turn::kPrint);
}

PrintPicturesAhead::~PrintPicturesAhead() {
  m_requests->Close();
  m_making.reset();
  m_pictures.clear();
  m_made.reset();
  GiveBackPictureMemory(m_madeBytes);
}

void PrintPicturesAhead::From(int page) {
  // A step to a page near the last one tells the direction; a jump (1 after the last page, as the
  // next collated copy begins) keeps it.
  if (m_last != 0 && page != m_last && std::abs(page - m_last) < kPagesAhead) m_step = page > m_last ? 1 : -1;
  m_last = page;
  const auto inReach = [this, page](int other) {
    const int ahead = (other - page) * m_step;
    return ahead >= 0 && ahead < kPagesAhead && other >= 1 && other <= m_pages;
  };
  // What no page in reach draws goes: the pages printed, and those the other way.
  for (auto at = m_ofPage.begin(); at != m_ofPage.end();) at = inReach(at->first) ? std::next(at) : m_ofPage.erase(at);
  std::set<wxString> drawn;
  for (const auto& entry : m_ofPage) drawn.insert(entry.second.begin(), entry.second.end());
  std::vector<wxString> gone;
  for (const auto& entry : m_pictures)
    if (drawn.count(entry.first) == 0) gone.push_back(entry.first);
  for (const wxString& path : gone) LetGo(path);

  const auto outstanding = [this] {
    int count = 0;
    for (const auto& entry : m_pictures)
      if (entry.second->state == Picture::State::kWaiting || entry.second->state == Picture::State::kArrived) ++count;
    return count;
  };
  // The pages in reach in the order they come, this one first, each asked for once; the pages
  // ahead no further than the pictures outstanding allow.
  m_reach = page;
  for (int next = page; inReach(next); next += m_step) {
    if (m_ofPage.count(next) == 0) {
      if (next != page && outstanding() >= kMostPicturesAhead) break;
      std::vector<wxString>& files = m_ofPage[next];
      for (const auto& [location, drawnSide] : DrawnPictureSides(m_pageHtml(next))) {
        const wxString path = PicturePathOf(location, m_basePath);
        if (path.empty() || std::find(files.begin(), files.end(), path) != files.end()) continue;
        files.push_back(path);
        const wxSize own = pictures::HeaderSize(path);
        const int side = std::min(drawnSide > 0 ? drawnSide : std::max(own.x, own.y), kMostPrintedSide);
        Ask(path, side > 0 ? side : kMostPrintedSide);
      }
    }
    m_reach = next;
  }
}

void PrintPicturesAhead::Ask(const wxString& path, int side) {
  auto& picture = m_pictures[path];
  if (picture) return;
  picture = std::make_unique<Picture>();
  wxImage image;
  long ticket = 0;
  switch (m_requests->Ask(path, side, image, ticket)) {
    case pictures::PictureRequests::State::kReady:
      picture->state = Picture::State::kArrived;
      picture->image = image;
      m_toMake.push_back(path);
      break;
    case pictures::PictureRequests::State::kBroken: picture->state = Picture::State::kFailed; break;
    case pictures::PictureRequests::State::kWaiting:
      picture->ticket = ticket;
      m_waiting[ticket] = path;
      break;
  }
}

void PrintPicturesAhead::LetGo(const wxString& path) {
  const auto found = m_pictures.find(path);
  if (found == m_pictures.end()) return;
  if (found->second->state == Picture::State::kWaiting) {
    m_requests->Drop(found->second->ticket);
    m_waiting.erase(found->second->ticket);
  }
  m_toMake.erase(std::remove(m_toMake.begin(), m_toMake.end(), path), m_toMake.end());
  if (m_making && m_makingPath == path) m_making.reset();
  m_made->bitmaps.erase(path);
  m_pictures.erase(found);
}

void PrintPicturesAhead::TakeArrivals() {
  for (auto& arrival : m_requests->TakeArrivals()) {
    const auto waiting = m_waiting.find(arrival.ticket);
    if (waiting == m_waiting.end()) continue;  // let go meanwhile
    Picture& picture = *m_pictures.at(waiting->second);
    if (arrival.picture.IsOk()) {
      picture.state = Picture::State::kArrived;
      picture.image = arrival.picture;
      m_toMake.push_back(waiting->second);
    } else {
      picture.state = Picture::State::kFailed;
    }
    m_waiting.erase(waiting);
  }
}

bool PrintPicturesAhead::MakeStep() {
  if (!m_making) {
    if (m_toMake.empty()) return false;
    m_makingPath = m_toMake.front();
    m_toMake.pop_front();
    Picture& picture = *m_pictures.at(m_makingPath);
    m_making = std::make_unique<BitmapInSteps>(picture.image, *wxWHITE);
    picture.image = wxImage();
  }
  if (m_making->Step()) {
    const wxBitmap& bitmap = m_making->Bitmap();
    Picture& picture = *m_pictures.at(m_makingPath);
    if (bitmap.IsOk()) {
      m_made->bitmaps[m_makingPath] = bitmap;
      m_madeBytes += PixelBytes(bitmap.GetSize());
      picture.state = Picture::State::kMade;
    } else {
      picture.state = Picture::State::kFailed;
    }
    m_making.reset();
  }
  return true;
}

void PrintPicturesAhead::Work(std::chrono::milliseconds budget) {
  const auto until = std::chrono::steady_clock::now() + budget;
  TakeArrivals();
  if (!m_making && m_toMake.empty() && !m_waiting.empty()) {
    std::unique_lock<std::mutex> hold(m_arrived->lock);
    m_arrived->woken.wait_until(hold, until, [this] { return m_arrived->arrived; });
    m_arrived->arrived = false;
    hold.unlock();
    TakeArrivals();
  } else {
    std::lock_guard<std::mutex> hold(m_arrived->lock);
    m_arrived->arrived = false;
  }
  while (MakeStep() && std::chrono::steady_clock::now() < until) {
  }
}

bool PrintPicturesAhead::Ready(int page) const {
  const auto files = m_ofPage.find(page);
  if (files == m_ofPage.end()) return false;
  for (const wxString& path : files->second) {
    const auto found = m_pictures.find(path);
    if (found == m_pictures.end()) return false;
    const Picture::State state = found->second->state;
    if (state != Picture::State::kMade && state != Picture::State::kFailed) return false;
  }
  return true;
}
