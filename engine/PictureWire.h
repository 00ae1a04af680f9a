#pragma once

// What goes between the program and its picture decoder: a request with the file's bytes, a reply
// with the pixels. Both ends are built from this header by the same compiler, so the headers go as
// they lie in memory.

#include <wx/gdicmn.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <sys/types.h>

namespace pictures {
namespace wire {

enum RequestKind : uint32_t { kDecode = 1, kCount = 2, kMeasure = 3 };

struct RequestHeader {
  uint32_t kind = kDecode;
  int32_t type = wxBITMAP_TYPE_ANY;
  int32_t index = -1;
  uint32_t maxWidth = 0;  // the wxIMAGE_OPTION_MAX_WIDTH and _HEIGHT of the asking image
  uint32_t maxHeight = 0;
  uint32_t fitSide = 0;   // a decoding's picture comes back fitted into a square of this side,
  uint32_t mostSide = 0;  // or, when larger than a square of this side, fitted into it
  uint32_t unused = 0;
  uint64_t bytes = 0;  // the file's bytes follow
};

struct ReplyHeader {
  uint32_t ok = 0;
  int32_t count = 0;  // of a count
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t alpha = 0;  // width × height alpha bytes follow the RGB bytes
  uint8_t mask = 0;
  uint8_t maskRed = 0;
  uint8_t maskGreen = 0;
  uint8_t maskBlue = 0;
  uint8_t padding[3] = {};
  uint32_t paletteColours = 0;  // RGB triples, first of what follows
  uint32_t optionBytes = 0;     // then the options: name, NUL, value, NUL, each
};

// The options a handler sets on what it decodes, which callers may read; no others are carried.
bool IsCarriedOption(const char* name);
extern const char* const kCarriedOptions[];
extern const size_t kCarriedOptionCount;
constexpr uint32_t kMostOptionBytes = 64 * 1024;

// The decoder's first word: it has started and waits for requests.
constexpr char kReady = 'R';
// Written on a pipe of its own as soon as the decoder holds the whole request (the program reads it
// only when the decoder has failed, so that it wakes nobody): a decoder that ends before it was not
// brought down by that picture (it was killed, or a picture before it had broken its memory).
constexpr char kHasIt = 'H';
constexpr int kHeldDescriptor = 3;  // the decoder's end of that pipe
// Every reply ends with this byte, sent only after the decoder has freed what the picture used
// and taken fresh memory again: a decoder that wrote past its buffers is mostly caught by the
// allocator there and ends before it, and a picture without it is unreadable.
constexpr char kCameThrough = 'C';

// Moves `size` bytes with `move` (a read or a write of a part of them), calling `wait` when the
// descriptor would block; false at an end, an error, or when `wait` gives up.
template <class Move, class Wait>
bool MoveAll(char* at, size_t size, Move&& move, Wait&& wait) {
  while (size > 0) {
    const ssize_t moved = move(at, size);
    if (moved > 0) {
      at += moved;
      size -= static_cast<size_t>(moved);
    } else if (moved < 0 && errno == EINTR) {
      continue;
    } else if (moved < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait()) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace wire
}  // namespace pictures
