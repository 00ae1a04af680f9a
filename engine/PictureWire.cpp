/*
 * Lists the image option names a decoder reply may carry, and answers whether a given name is one
 * of them by comparing it with each listed name in turn.
 */
#include "engine/PictureWire.h"

#include <cstring>

namespace pictures {
namespace wire {

const char* const kCarriedOptions[] = {
    "PngFormat", "PngBitDepth", "BitsPerSample", "SamplesPerPixel", "Compression", "Photometric",
    "ImageDescriptor", "GifComment", "wxBMP_FORMAT", "HotSpotX", "HotSpotY", "quality", "Resolution",
    "ResolutionX", "ResolutionY", "ResolutionUnit", "OriginalWidth", "OriginalHeight", "FileName"};
// Derived from the array's own size, so a name added to the list is searched with no other change.
const size_t kCarriedOptionCount = sizeof kCarriedOptions / sizeof kCarriedOptions[0];

bool IsCarriedOption(const char* name) {
  for (size_t i = 0; i < kCarriedOptionCount; ++i)
    if (std::strcmp(kCarriedOptions[i], name) == 0) return true;
  return false;
}

}  // namespace wire
}  // namespace pictures
