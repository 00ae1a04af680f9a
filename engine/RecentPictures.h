#pragma once

// The last small pictures the decoder answered for, by their request and bytes: a page shows the
// same weather, moon and decoration pictures on many records and is shown again as the user pages
// back and forth, and each would otherwise be a trip to the decoder and back. Only small files
// and pictures are kept, and a copy is handed out, so that nothing a caller does to its picture
// changes the kept one.

#include "engine/PictureWire.h"

#include <wx/image.h>

#include <list>
#include <mutex>
#include <string>

namespace pictures {

class RecentPictures {
 public:
  // True when the request was answered before; `image` is then a copy of its picture (invalid
  // when it was none).
  bool Find(const wire::RequestHeader& header, const std::string& bytes, wxImage& image);
  // Keeps the answer to a request when the file and the picture are small.
  void Keep(const wire::RequestHeader& header, const std::string& bytes, const wxImage& image);

 private:
  struct Entry {
    wire::RequestHeader header;
    std::string bytes;
    wxImage image;
  };

  std::mutex m_lock;
  std::list<Entry> m_entries;  // the most recent first
};

}  // namespace pictures
