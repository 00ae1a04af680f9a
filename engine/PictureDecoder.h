#pragma once

// Pictures are decoded in a process of their own, the decoder: a program that stands in the
// program folder beside share/tavimor. The program hands it a file's bytes and gets the pixels
// back. A decoder that crashes, trips an assertion, runs out of its memory or takes too long on a
// damaged or hostile file ends alone: that picture is unreadable and the next one gets a fresh
// decoder. Nothing is ever decoded in the process that asks, not even when no decoder can start.
// Each thread that asks has a decoder of its own, so that no request waits for another thread's
// picture: the window's thread never queues behind the pages' decoding thread
// (engine/ShownPictures.h) or any other.

#include <wx/image.h>
#include <wx/string.h>

#include <string>

namespace pictures {

// The decoder's file name in the program folder.
constexpr char kDecoderName[] = "tavimor-picture-decoder";

// ---- The bounds of pictures and of their decoder.

// More pixels than any picture of a diary has; a header asking for more is damaged or hostile.
constexpr unsigned long long kMostPixels = 100000000ULL;
// Files larger than this are refused by their size, unread (no diary picture comes near it).
constexpr unsigned long long kMostPictureFileBytes = 256ULL << 20;
// The decoder's address space, about 1 GB: room for the decoder itself and the largest picture
// the program takes (kMostPixels with RGB, alpha and a decoder's own copy of four bytes a pixel),
// and no more; a picture that needs more is unreadable.
constexpr unsigned long long kDecoderAddressSpace = 960ULL << 20;

// The time a decoder has to start and say that it is ready: about 0.1 s here, 0.6 s under a load
// of 17.
constexpr int kDecoderStartMilliseconds = 1000;

// A picture's allowance is counted in the decoder's own CPU time, so that a busy machine does not
// make a sound picture unreadable: kDecodeBaseMilliseconds for any picture, and
// kDecodeMillisecondsPerMegapixel more for each million pixels its header declares, up to
// kMostPixels (8.25 s); a progressive JPEG of 24 MP takes about 1.1 s of it.
constexpr int kDecodeBaseMilliseconds = 250;
constexpr int kDecodeMillisecondsPerMegapixel = 80;
constexpr int DecodeAllowanceMilliseconds(unsigned long long pixels) {
  return kDecodeBaseMilliseconds +
         static_cast<int>((pixels < kMostPixels ? pixels : kMostPixels) * kDecodeMillisecondsPerMegapixel / 1000000);
}
// On the wall clock a picture has four times its allowance (the decoder shares its core with up to
// three busy processes) ...
constexpr int kDecodeWallPerCpu = 4;
// ... but a decoder that got less than a twentieth of the time that passed, once half a second has
// passed, is not working on the picture (stopped, or waiting for something that never comes).
constexpr int kStalledAfterMilliseconds = 500;
constexpr int kStalledShare = 20;

// After the decoder failed to start, or two decoders in a row failed the same way (out of time,
// or ended) without answering anything, every picture is unreadable at once for this long; the
// next picture after it starts a fresh decoder.
constexpr int kDecoderRestMilliseconds = 5000;

// For tests: the decoder's rest counts `milliseconds` as passed, so that a test need not sleep
// through it.
void LetRestTimePass(int milliseconds);

// The largest side of a picture decoded through wxImage (pages, their print and preview, the design
// editor): a picture larger than that comes back shrunk to it, so that a page never holds more
// pixels than it can show. A page's window asks for less, the size it draws each picture at.
constexpr int kMostShownSide = 2048;

// Starts the decoder of `programFolder` in the background, to decode every picture from now on: the
// decoders of the threads are stopped (each after its request under way), the one started here
// goes to the first thread that asks, and every other thread starts its own at its next request.
// The program calls it first thing at start, so that its start-up overlaps the program's own; a
// picture asked for before any call starts the decoder of the working folder.
void StartDecoder(const wxString& programFolder);

// Decodes picture `index` (0 for the first; -1 for the handler's default) of `bytes` in the
// decoder, with the installed handler of `type`, or with the first that takes the bytes for
// wxBITMAP_TYPE_ANY. The maximum size options set on `image` are obeyed as wx obeys them. False
// when the bytes are no picture, the decoder fails on them in any way, or no decoder can start;
// `image` is then invalid.
// With `fitSide` above 0 the picture comes back fitted into a square of that side (FitPicture):
// only the fitted pixels are handed over, and a JPEG is decoded at a reduced scale where that
// still gives at least the side. With `mostSide` above 0 a picture larger than a square of that
// side comes back fitted into it (a smaller one as it is).
bool DecodeInDecoder(const std::string& bytes, wxBitmapType type, int index, wxImage& image, int fitSide = 0,
                     int mostSide = 0);

// The size of the picture in `bytes`, decoded in the decoder, without its pixels; 0 x 0 when it does
// not decode.
wxSize MeasureInDecoder(const std::string& bytes, wxBitmapType type);

// The number of pictures the handler of `type` finds in `bytes`, counted in the decoder; 0 when
// it finds none or fails.
int CountInDecoder(const std::string& bytes, wxBitmapType type);

// What became of this thread's last request: answered (a picture, or the word that the bytes are
// none), failed on the picture (the decoder ended or answered garbage), out of its time, or not
// asked (no decoder could start, or the decoder rests after failures).
enum class Asked { kAnswered, kFailedOnIt, kOutOfTime, kNotAsked };
Asked LastAsked();

// What the program has waited for so far: decoders started, starts waited for, requests handed
// over, requests given up (their picture unreadable), and pictures refused at once while the
// decoder rests.
struct DecoderCounts {
  long starts = 0;
  long startsWaitedFor = 0;
  long requests = 0;
  long givenUp = 0;
  long refusedResting = 0;
};
DecoderCounts CountsSoFar();

// For the program's end: the request under way and every later one give up at once.
void AbandonDecoding();

// The id of the calling thread's decoder while one runs for this process (else of the one started
// for the first thread that asks), else 0.
long DecoderProcessId();

}  // namespace pictures
