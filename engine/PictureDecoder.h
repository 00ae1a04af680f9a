#pragma once

// Pictures are decoded in a process of their own, the decoder: a program that stands in the
// program folder beside share/tavimor. The program hands it a file's bytes and gets the pixels
// back. A decoder that crashes, trips an assertion, runs out of its memory or uses up its time on a
// damaged or hostile file ends alone, and the next picture gets a fresh decoder. A picture is
// unreadable only for what it does itself: a decoder that failed on it is followed by a fresh one,
// and only when that one fails on it too is the picture given up. A busy machine that leaves a
// decoder too little of its time, a start that took too long, or a decoder that ended before it
// held the picture costs the picture nothing: it is asked for again. No picture of a diary is ever
// decoded in the process that asks, not even when no decoder can start: only the program's own,
// installed with it (pictures::LoadProgramPicture).
// Each thread that asks has a decoder of its own, so that no request waits for another thread's
// picture: the window's thread never queues behind the pages' decoding thread
// (engine/ShownPictures.h) or any other.

#include <wx/image.h>
#include <wx/string.h>

#include <functional>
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

// The decoder's own CPU time it has to start and say that it is ready (it takes about 0.05 s);
// one that uses it all cannot start.
constexpr int kDecoderStartMilliseconds = 1000;

// A picture's allowance is counted in the decoder's own CPU time, so that a busy machine does not
// make a sound picture unreadable: kDecodeBaseMilliseconds for any picture, and
// kDecodeMillisecondsPerMegapixel more for each million pixels its header declares, up to
// kMostPixels (8.25 s); a progressive JPEG of 24 MP takes about 1.1 s of it (1.35 s at a load of
// 40 on 8 cores). A picture that uses it all has failed on its own.
constexpr int kDecodeBaseMilliseconds = 250;
constexpr int kDecodeMillisecondsPerMegapixel = 80;
constexpr int DecodeAllowanceMilliseconds(unsigned long long pixels) {
  return kDecodeBaseMilliseconds +
         static_cast<int>((pixels < kMostPixels ? pixels : kMostPixels) * kDecodeMillisecondsPerMegapixel / 1000000);
}
// The wall clock ends nothing while the decoder's CPU time can be read: a decoder that shares its
// core with many busy processes still gets through, more slowly. But a decoder that got less than
// a twentieth of the time that passed, once half a second has passed, is not working on the picture
// (stopped, or the machine is too busy to give it anything): it is ended, and the picture asked for
// again. Where the CPU time cannot be read, a request ends after kDecodeWallPerCpu times its
// allowance on the wall clock.
constexpr int kStalledAfterMilliseconds = 500;
constexpr int kStalledShare = 20;
constexpr int kDecodeWallPerCpu = 4;

// A request is tried this many times against the machine's slowness (stalled decoders, slow
// starts) before the thread that asks hears that its picture is not there yet (Asked::kOutOfTime).
constexpr int kMostTriesForTheMachine = 3;

// After the decoder failed to start, or two requests in a row failed the same way (two pictures
// that failed on their own, or twice the machine's slowness), the decoder rests for this long: no
// decoder is started meanwhile. A rest delays pictures and answers for none of them. A picture
// asked for during a rest that follows failures waits for its end and is then tried; the window's
// thread never waits: it hears kResting at once. One asked for while no decoder can start hears
// kResting at once on every thread (a save does not wait for a decoder that may never start);
// whoever shows it asks again once the rest is over (WaitOutDecoderRest), and the next picture
// after the rest starts a fresh decoder.
constexpr int kDecoderRestMilliseconds = 5000;

// For tests: the decoder's rest counts `milliseconds` as passed, so that a test need not sleep
// through it.
void LetRestTimePass(int milliseconds);

// Waits until the decoder's rest is over (at once when it does not rest), looking often; false
// when the program ends meanwhile. For a thread that shows pictures, never the window's thread.
bool WaitOutDecoderRest();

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
// none); failed on the picture (the decoder crashed on it, answered garbage or used up its
// allowance, and a fresh decoder did the same); not there yet for the machine's slowness (its tries
// used up, or at once on the window's thread); not there yet for the decoder's rest (no decoder
// could start, or the window's thread found the decoder resting): asked for again, the picture
// waits for no more than the rest's end; or not asked (nothing was asked, or the program ends).
enum class Asked { kAnswered, kFailedOnIt, kOutOfTime, kResting, kNotAsked };
Asked LastAsked();
// Forgets this thread's last request (LastAsked is kNotAsked until the next), so that a road that
// fails before it asks is not taken for the request before.
void ForgetLastAsked();

// What the program has waited for so far: decoders started, starts waited for, requests handed
// over, pictures given up (unreadable, or not there yet for the machine), pictures refused at once
// while the decoder rests, and rests begun.
struct DecoderCounts {
  long starts = 0;
  long startsWaitedFor = 0;
  long requests = 0;
  long givenUp = 0;
  long refusedResting = 0;
  long rests = 0;
};
DecoderCounts CountsSoFar();

// For the program's end: the request under way and every later one give up at once.
void AbandonDecoding();

// For a job the user may stop (the picture work of a save): while it lives, the calling thread's
// requests give up once `stop` returns true, which is looked at as often as the decoder's time. The
// decoder at work on the request is ended (the thread's next request starts a fresh one), the
// request comes back as not asked and the picture is not taken for a failed one.
class StopDecodingWhen {
 public:
  explicit StopDecodingWhen(std::function<bool()> stop);
  ~StopDecodingWhen();
  StopDecodingWhen(const StopDecodingWhen&) = delete;
  StopDecodingWhen& operator=(const StopDecodingWhen&) = delete;

 private:
  std::function<bool()> m_stop;
  const std::function<bool()>* m_outer;
};

// The id of the calling thread's decoder while one runs for this process (else of the one started
// for the first thread that asks), else 0.
long DecoderProcessId();

}  // namespace pictures
