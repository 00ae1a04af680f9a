#pragma once

// The decoder's confinement: once it is set up, a decoder that a hostile picture has taken over
// can do nothing the decoding itself does not do.

namespace pictures {

// From now on this process may only read `in`, write `out` and `held`, take and give back memory,
// and end; any other call of the system (opening a file, starting a program, a socket, ...) ends
// it at once. False when the confinement could not be put in place.
bool ConfineToDecoding(int in, int out, int held);

}  // namespace pictures
