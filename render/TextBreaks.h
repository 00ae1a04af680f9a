#pragma once
// Where a line of a diary text may break: around wide (East Asian) characters anywhere, in narrow
// text only at blanks. The HTML view adds break chances by the same rule, and a record body moves
// the end of the text beside its picture by it.

#include <wx/string.h>

#include <cstddef>

// Where the text [0, length) may be cut in two, for a cut asked for at `cut` at the end of the
// display line that begins at `lineBegin`. A cut inside a word (between two narrow characters
// that no blank, line break, wide character or picture separates; markup between them such as
// <b> or <a ...> does not separate them) moves back to just after the line's last blank, so that
// the word stays whole; a line without a blank outside its markup keeps the cut. A cut never
// falls inside a tag "<...>" (whose quoted attribute values may hold ">" and "<"), a comment
// "<!-- ... -->", an entity "&...;" or an emoji tag: it moves back to where that begins.
size_t CutOutsideWord(const wchar_t* text, size_t length, size_t lineBegin, size_t cut);

// Where the tags and comments of one text end, for a walk through it from its start. A "<" opens a
// tag when a letter, "/" or "!" follows it and a ">" outside quoted attribute values closes it
// before any other "<" outside them; "<!--" opens a comment that the next "-->" closes. Any other
// "<" is text.
class MarkupReader {
 public:
  MarkupReader(const wchar_t* text, size_t length) : m_text(text), m_length(length) {}

  // Just after the tag or comment that opens at `i`, or npos when none opens there.
  size_t EndAt(size_t i);

  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  // The first `quote` at or after `from`, or npos.
  size_t Quote(wchar_t quote, size_t from);
  // Just after the first "-->" at or after `from`, or npos.
  size_t CommentEnd(size_t from);

  const wchar_t* const m_text;
  const size_t m_length;
  size_t m_noDoubleFrom = npos;
  size_t m_noSingleFrom = npos;
  size_t m_noCommentEndFrom = npos;
};
