#pragma once

// The decoder program's body (engine/PictureDecoder.h is the program's side): it installs the real
// decoders, then answers the requests of engine/PictureWire.h that come on `in`, on `out`, until
// `in` ends. Once set up, and before its first request, it is confined to reading `in`, writing
// `out` and taking memory (engine/decoder/Confine.h). `looked` is called with the bytes of each
// request that it holds, before they are decoded (a test decoder's way to act on a request of its
// own). Its exit code.

#include <string>

namespace pictures {

using LookAtRequest = void (*)(const std::string& bytes);

int ServeDecoding(int in, int out, LookAtRequest looked = nullptr);

}  // namespace pictures
