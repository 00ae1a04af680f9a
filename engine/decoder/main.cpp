// The picture decoder: a process of its own that the program hands the bytes of each picture to
// (engine/PictureDecoder.h is the program's side), so that a decoder brought down by a damaged or
// hostile file takes nothing else with it.

#include "engine/decoder/Serve.h"

int main() { return pictures::ServeDecoding(0, 1); }
