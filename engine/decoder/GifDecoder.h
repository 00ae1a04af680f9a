#pragma once

// The decoder program's image handlers: wx's, with GIF decoded by giflib in place of wx's decoder
// (which crashes on damaged data), unwrapped.

namespace pictures {

void InstallRealDecoders();

}  // namespace pictures
