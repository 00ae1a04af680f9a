#pragma once

// The decoder program's body (engine/PictureDecoder.h is the program's side): it installs the real
// decoders, then answers the requests of engine/PictureWire.h that come on `in`, on `out`, until
// `in` ends. Its exit code.

namespace pictures {

int ServeDecoding(int in, int out);

}  // namespace pictures
