#include "render/TextBreaks.h"

#include "engine/RecordFormat.h"

#include <cwctype>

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
Piece PieceAt(const wchar_t* text, size_t length, size_t i, MarkupReader& markup) {
  const wchar_t c = text[i];
  const bool hasNext = i + 1 < length;
  // An emoji tag moves as the "_" and the seven characters after it, as the display lines take it.
  if (c == L'_' && hasNext && text[i + 1] == L'[') return {i + 8 < length ? i + 8 : length, PieceKind::Apart};
  if (c == L'<') {
    const size_t end = markup.EndAt(i);
    if (end != MarkupReader::npos) {
      size_t name = i + 1;
      if (text[name] == L'/') ++name;
      size_t nameEnd = name;
      while (nameEnd < end && std::iswalnum(text[nameEnd])) ++nameEnd;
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
  if (c == record::kLineBreak || record::IsWideCharacter(c)) return {i + 1, PieceKind::Apart};
  return {i + 1, PieceKind::Word};
}

}  // namespace

size_t CutOutsideWord(const wchar_t* text, size_t length, size_t lineBegin, size_t cut) {
  if (cut == 0 || cut >= length) return cut;
  // Walk from the text's start: markup that opens before the line may hold the line's blanks.
  MarkupReader markup(text, length);
  size_t at = 0;
  size_t afterLastBlank = 0;  // 0: the line holds no blank
  PieceKind before = PieceKind::Apart;  // the text's start is no word
  while (at < cut) {
    const Piece piece = PieceAt(text, length, at, markup);
    if (piece.end > cut) break;  // the cut falls inside this piece: it goes before it
    if (piece.kind == PieceKind::Blank && at >= lineBegin) afterLastBlank = piece.end;
    if (piece.kind != PieceKind::Markup) before = piece.kind;
    at = piece.end;
  }
  PieceKind after = PieceKind::Apart;
  for (size_t next = at; next < length;) {
    const Piece piece = PieceAt(text, length, next, markup);
    if (piece.kind != PieceKind::Markup) {
      after = piece.kind;
      break;
    }
    next = piece.end;
  }
  if (before == PieceKind::Word && after == PieceKind::Word && afterLastBlank > 0) return afterLastBlank;
  return at;
}

// A search that found no closing text from some place finds none from any later place either, so
// a text of many unclosed "<!--" or quotes is not read again for each of them.
size_t MarkupReader::Quote(wchar_t quote, size_t from) {
  size_t& none = quote == L'"' ? m_noDoubleFrom : m_noSingleFrom;
  if (from >= none) return npos;
  for (size_t i = from; i < m_length; ++i)
    if (m_text[i] == quote) return i;
  none = from;
  return npos;
}

size_t MarkupReader::CommentEnd(size_t from) {
  if (from >= m_noCommentEndFrom) return npos;
  for (size_t i = from; i + 2 < m_length; ++i)
    if (m_text[i] == L'-' && m_text[i + 1] == L'-' && m_text[i + 2] == L'>') return i + 3;
  m_noCommentEndFrom = from;
  return npos;
}

// A comment "<!--" ends at the next "-->"; a tag at the next ">" outside quoted attribute values,
// and a "<" outside them before it means the first "<" was text.
size_t MarkupReader::EndAt(size_t i) {
  if (i + 1 >= m_length || m_text[i] != L'<') return npos;
  const wchar_t first = m_text[i + 1];
  if (!std::iswalpha(first) && first != L'/' && first != L'!') return npos;
  if (i + 3 < m_length && first == L'!' && m_text[i + 2] == L'-' && m_text[i + 3] == L'-') return CommentEnd(i + 4);
  for (size_t at = i + 1; at < m_length; ++at) {
    const wchar_t c = m_text[at];
    if (c == L'>') return at + 1;
    if (c == L'<') return npos;
    if (c == L'"' || c == L'\'') {
      at = Quote(c, at + 1);
      if (at == npos) return npos;
    }
  }
  return npos;
}
