/*
 * Keeps recent decoder answers in a most-recent-first list guarded by one mutex: Find moves a hit
 * to the front and hands out a copy, and Keep adds to the front and drops the oldest past 64
 * entries.
 */
#include "engine/RecentPictures.h"

namespace pictures {

namespace {

constexpr size_t kMostEntries = 64;
constexpr size_t kMostFileBytes = 64 * 1024;
constexpr size_t kMostKeptPixels = 256 * 256;

bool SameRequest(const wire::RequestHeader& a, const wire::RequestHeader& b) {
  return a.kind == b.kind && a.type == b.type && a.index == b.index && a.maxWidth == b.maxWidth &&
         a.maxHeight == b.maxHeight && a.fitSide == b.fitSide && a.mostSide == b.mostSide &&
         a.bytes == b.bytes;
}

}  // namespace

bool RecentPictures::Find(const wire::RequestHeader& header, const std::string& bytes, wxImage& image) {
  std::lock_guard<std::mutex> hold(m_lock);
  for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
    if (!SameRequest(entry->header, header) || entry->bytes != bytes) continue;
    image = entry->image.IsOk() ? entry->image.Copy() : wxImage();
    // Splice moves the hit to the front without copying, so the least recently used entry is the
    // one dropped.
    m_entries.splice(m_entries.begin(), m_entries, entry);
    return true;
  }
  return false;
}

void RecentPictures::Keep(const wire::RequestHeader& header, const std::string& bytes, const wxImage& image) {
  // Checked before taking the lock: a 257×256 picture (65,792 pixels) is not kept, while an
  // invalid image is kept as "no picture".
  if (bytes.size() > kMostFileBytes ||
      (image.IsOk() && static_cast<size_t>(image.GetWidth()) * image.GetHeight() > kMostKeptPixels))
    return;
  std::lock_guard<std::mutex> hold(m_lock);
  m_entries.push_front({header, bytes, image.IsOk() ? image.Copy() : wxImage()});
  // Each call adds one entry, so dropping one keeps the list at 64.
  if (m_entries.size() > kMostEntries) m_entries.pop_back();
}

}  // namespace pictures
