#pragma once

// Pictures are decoded in a process of their own, the decoder: a program that stands in the
// program folder beside share/tavimor. The program hands it a file's bytes and gets the pixels
// back. A decoder that crashes, trips an assertion, runs out of its memory or takes too long on a
// damaged or hostile file ends alone: that picture is unreadable and the next one gets a fresh
// decoder. Nothing is ever decoded in the process that asks, not even when no decoder can start.

#include <wx/image.h>
#include <wx/string.h>

#include <string>

namespace pictures {

// The decoder's file name in the program folder.
constexpr char kDecoderName[] = "tavimor-picture-decoder";

// The decoder's address space, about 1 GB: room for the decoder itself and the largest picture
// the program takes (kMostPixels with RGB, alpha and a decoder's own copy of four bytes a pixel),
// and no more; a picture that needs more is unreadable.
constexpr unsigned long long kDecoderAddressSpace = 960ULL << 20;
// A picture's time, from the first byte of the request to the last byte of the pixels.
constexpr int kDecodeMilliseconds = 2000;
// The time a decoder has to start before its first picture.
constexpr int kDecoderStartMilliseconds = 10000;
// Files larger than this are not handed over (no diary picture comes near it).
constexpr unsigned long long kMostPictureFileBytes = 256ULL << 20;

// Starts the decoder of `programFolder` in the background, to decode every picture from now on
// (a decoder of another folder that runs is stopped). The program calls it first thing at start,
// so that its start-up overlaps the program's own; a picture asked for before any call starts the
// decoder of the working folder.
void StartDecoder(const wxString& programFolder);

// Decodes picture `index` (0 for the first; -1 for the handler's default) of `bytes` in the
// decoder, with the installed handler of `type`, or with the first that takes the bytes for
// wxBITMAP_TYPE_ANY. The maximum size options set on `image` are obeyed as wx obeys them. False
// when the bytes are no picture, the decoder fails on them in any way, or no decoder can start;
// `image` is then invalid.
// With `fitSide` above 0 the picture comes back fitted into a square of that side (FitPicture):
// only the fitted pixels are handed over.
bool DecodeInDecoder(const std::string& bytes, wxBitmapType type, int index, wxImage& image, int fitSide = 0);

// The size of the picture in `bytes`, decoded in the decoder, without its pixels; 0 x 0 when it does
// not decode.
wxSize MeasureInDecoder(const std::string& bytes, wxBitmapType type);

// The number of pictures the handler of `type` finds in `bytes`, counted in the decoder; 0 when
// it finds none or fails.
int CountInDecoder(const std::string& bytes, wxBitmapType type);

// The decoder's own id while one runs for this process, else 0.
long DecoderProcessId();

// The decoder program's body: installs the real decoders, then answers the requests that come on
// `in` on `out` until `in` ends. Its exit code.
int ServeDecoding(int in, int out);

}  // namespace pictures
