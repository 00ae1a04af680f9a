#pragma once
// Every text file of the program is read and written here. Readers accept LF, CR LF and a lone CR;
// a byte that does not decode becomes U+FFFD and never splits a line. Writers put out UTF-8 with
// LF and never truncate in place: the new content goes to a temporary file in the same folder,
// which then replaces the old file (its permissions kept), so a failed write leaves the old file.

#include "engine/Function.h"

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>

#include <functional>
#include <string>

class LoadSave : public Function {
 public:
  LoadSave();
  ~LoadSave() override;

  // Non-empty lines that do not start with "#" (UTF-8); empty list when missing or unreadable.
  wxArrayString ReadConfigLines(const wxString& path) const;
  // ReadConfigLines that tells a file it could not read (missing, no rights, a read error): false.
  bool TryReadConfigLines(const wxString& path, wxArrayString& lines) const;
  // Every line, empty ones included; UTF-8 when encoding is exactly "UTF8", else CP932.
  // Empty list when missing or unreadable.
  wxArrayString ReadLines(const wxString& path, const wxString& encoding) const;
  // Non-empty lines (UTF-8); empty list when missing or unreadable.
  wxArrayString ReadTextLines(const wxString& path) const;
  // Non-empty lines (CP932); empty list when missing or unreadable.
  wxArrayString ReadTextLinesLocal(const wxString& path) const;
  // The first line (UTF-8); "" when the file is empty, missing or unreadable.
  wxString ReadFirstLine(const wxString& path) const;
  // All lines joined without line ends into `text` (encoding as ReadLines); false when unreadable.
  bool ReadWholeText(const wxString& path, const wxString& encoding, wxString& text) const;
  // Replaces the file with the text (UTF-8, line ends as given). False when it could not be
  // written; the old file is then unchanged.
  bool WriteText(const wxString& path, const wxString& text) const;
  // Replaces the file with the lines, each followed by LF unless it holds a LF after its first
  // character. False when it could not be written (old file unchanged).
  bool WriteLines(const wxString& path, const wxArrayString& lines) const;
  // Non-empty lines of the file; when it is missing, creates it empty and gives the empty list.
  wxArrayString ReadOrCreateLines(const wxString& path) const;
  // Adds the text after the file's content (creating the file). False when it could not be
  // written; the old file is then unchanged.
  bool AppendText(const wxString& path, const wxString& text) const;
  // Copies the picture next to `destination`, shrunk to at most `limit` (1..520) px on its longer
  // side (then saved as JPEG "<base>.jpg", else copied as "<base>.<source ext>"); the file-name part
  // is lower-cased and `destination` receives the path written. Returns the file name written, or
  // "" when the source is missing, the limit is out of range or nothing could be written.
  wxString CopyImageLimited(const wxString& source, wxString& destination, int limit) const;

  // The one whole-file rewrite of the program: `writeTemp` fills a fresh temporary file in the
  // folder of `path` (it gets that temporary path, made readable by the owner only); on success the
  // temporary replaces `path` (the file it leads to, when `path` is a symbolic link), keeping the
  // old file's permission bits (a new file gets the usual 0666 less umask) unless `mode` gives
  // them. Returns false, removing the temporary and leaving `path` untouched, when anything fails.
  static constexpr int kKeepMode = -1;
  static bool ReplaceFileUsing(const wxString& path,
                               const std::function<bool(const wxString& tempPath)>& writeTemp,
                               int mode = kKeepMode);
  // True for the name of a temporary that ReplaceFileUsing makes (".<file name>.tavimor-XXXXXX"):
  // one left behind when the program was killed during a rewrite.
  static bool IsLeftoverTempName(const wxString& name);
  // Removes every such temporary below the folder (at start, while no rewrite can be running).
  // The number removed.
  static int RemoveLeftoverTemps(const wxString& folder);
  // The pattern of those names for the archiver's exclusion switch.
  static wxString LeftoverTempPattern();
  // ReplaceFileUsing with the bytes as the new content.
  static bool ReplaceFileContent(const wxString& path, const std::string& bytes);
  // Copies a file over `to` through ReplaceFileUsing; false when `to` is empty or the copy failed.
  static bool CopyFileReplacing(const wxString& from, const wxString& to);
  // Saves a picture as JPEG through ReplaceFileContent (encoded in memory first: the JPEG writer
  // does not notice a short write to a file). False when nothing was written.
  static bool SaveJpegReplacing(const wxImage& image, const wxString& path);

  // Reads the whole file as bytes; false when it is missing or cannot be read.
  static bool ReadFileBytes(const wxString& path, std::string& bytes);
  // True for a GIF that must never reach the picture decoder: one that a strict walk of the whole
  // file does not accept (damaged, cut short, an LZW code size outside 2..8) or whose screen or a
  // frame declares so many pixels that decoding it would take gigabytes. Such a picture is treated
  // as unreadable everywhere. False for any file that is no GIF.
  static bool IsUnsafeGif(const wxString& path);
  // Decodes bytes as UTF-8 (or CP932 when `utf8` is false); each undecodable byte becomes U+FFFD.
  static wxString DecodeBytes(const std::string& bytes, bool utf8);
  // Splits decoded text into lines at LF, CR LF and lone CR; a final line end adds no empty line.
  static wxArrayString SplitLines(const wxString& text);
};
