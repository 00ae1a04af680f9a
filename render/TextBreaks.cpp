#include "render/TextBreaks.h"

#include "engine/RecordFormat.h"

#include <cwctype>

bool IsWideCharacter(wxUniChar c) {
  const auto v = c.GetValue();
  return (v >= 0x1100 && v <= 0x115F) || (v >= 0x2E80 && v <= 0xA4CF) || (v >= 0xAC00 && v <= 0xD7A3) ||
         (v >= 0xF900 && v <= 0xFAFF) || (v >= 0xFE30 && v <= 0xFE4F) || (v >= 0xFF00 && v <= 0xFF60) ||
         (v >= 0xFFE0 && v <= 0xFFE6) || (v >= 0x20000 && v <= 0x3FFFD);
}

namespace {

// What a piece of the text is to a line break.
enum class PieceKind {
  Word,    // part of a word: a narrow character or an entity
  Blank,   // a blank, where a line may break
  Apart,   // stands apart from the text around it: a line break, a wide character, a picture, a block tag
  Markup,  // a tag that changes how text looks but not where lines break (<b>, <a href=...>)
};

struct Piece {
  size_t end;
  PieceKind kind;
};

// Tags of text inside a line: a word through them stays one word.
bool IsInlineTag(const wchar_t* name, size_t length) {
  static const wchar_t* const kInline[] = {L"a",      L"abbr", L"b",   L"big",  L"cite", L"code", L"del",
                                           L"dfn",    L"em",   L"font", L"i",   L"ins",  L"kbd",  L"q",
                                           L"s",      L"samp", L"small", L"span", L"strike", L"strong",
                                           L"sub",    L"sup",  L"tt",  L"u",    L"var"};
  for (const wchar_t* known : kInline) {
    size_t i = 0;
    while (i < length && known[i] != 0 && std::towlower(name[i]) == static_cast<wint_t>(known[i])) ++i;
    if (i == length && known[i] == 0) return true;
  }
  return false;
}

// The piece of the text that begins at `i`.
Piece PieceAt(const wchar_t* text, size_t length, size_t i) {
  const wchar_t c = text[i];
  const bool hasNext = i + 1 < length;
  // An emoji tag moves as the "_" and the seven characters after it, as the display lines take it.
  if (c == L'_' && hasNext && text[i + 1] == L'[') return {i + 8 < length ? i + 8 : length, PieceKind::Apart};
  if (c == L'<' && hasNext && (std::iswalpha(text[i + 1]) || text[i + 1] == L'/' || text[i + 1] == L'!')) {
    // A tag ends at the next ">" before any other "<", so that no character is looked at more than twice.
    size_t close = i + 1;
    while (close < length && text[close] != L'>' && text[close] != L'<') ++close;
    if (close < length && text[close] == L'>') {
      size_t name = i + 1;
      if (text[name] == L'/') ++name;
      size_t nameEnd = name;
      while (nameEnd < length && std::iswalnum(text[nameEnd])) ++nameEnd;
      const size_t end = close + 1;
      const bool comment = text[i + 1] == L'!';
      return {end, comment || IsInlineTag(text + name, nameEnd - name) ? PieceKind::Markup : PieceKind::Apart};
    }
  }
  if (c == L'&') {
    size_t j = i + 1;
    if (j < length && text[j] == L'#') ++j;
    const size_t nameStart = j;
    while (j < length && j - i < 32 && std::iswalnum(text[j])) ++j;
    if (j > nameStart && j < length && text[j] == L';') return {j + 1, PieceKind::Word};
  }
  if (c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == 0x3000) return {i + 1, PieceKind::Blank};
  if (c == record::kLineBreak || IsWideCharacter(c)) return {i + 1, PieceKind::Apart};
  return {i + 1, PieceKind::Word};
}

}  // namespace

size_t CutOutsideWord(const wchar_t* text, size_t length, size_t lineBegin, size_t cut) {
  if (cut == 0 || cut >= length) return cut;
  // Walk from the text's start: markup that opens before the line may hold the line's blanks.
  size_t at = 0;
  size_t afterLastBlank = 0;  // 0: the line holds no blank
  PieceKind before = PieceKind::Apart;  // the text's start is no word
  while (at < cut) {
    const Piece piece = PieceAt(text, length, at);
    if (piece.end > cut) break;  // the cut falls inside this piece: it goes before it
    if (piece.kind == PieceKind::Blank && at >= lineBegin) afterLastBlank = piece.end;
    if (piece.kind != PieceKind::Markup) before = piece.kind;
    at = piece.end;
  }
  PieceKind after = PieceKind::Apart;
  for (size_t next = at; next < length;) {
    const Piece piece = PieceAt(text, length, next);
    if (piece.kind != PieceKind::Markup) {
      after = piece.kind;
      break;
    }
    next = piece.end;
  }
  if (before == PieceKind::Word && after == PieceKind::Word && afterLastBlank > 0) return afterLastBlank;
  return at;
}
