#pragma once
// Every text file of the program is read and written here. Readers accept LF, CR LF and a lone CR,
// and drop a UTF-8 byte-order mark at the start of a file; a byte that does not decode becomes
// U+FFFD and never splits a line. Writers put out UTF-8 with
// LF and never truncate in place: the new content goes to a temporary file in the same folder,
// which then replaces the old file (its permissions kept), so a failed write leaves the old file.

#include "engine/Function.h"

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>

#include <deque>
#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

class ReplacedFiles;  // engine/KeptCopies.h

class LoadSave : public Function {
 public:
  LoadSave();
  ~LoadSave() override;

  // What tells one state of a file from another without reading it: device, inode, size and the
  // modification and change times to the nanosecond (all zero for a missing file). Every write of
  // the program replaces the file by a rename, so a rewrite always gives a new inode, whatever its
  // size and time; a rewrite in place by another program changes the times (the system gives a
  // file changed after its times were read a finer time stamp than its clock tick).
  struct FileIdentity {
    unsigned long long device = 0, inode = 0, size = 0;
    long long modified = 0, changed = 0;  // nanoseconds since the epoch
    bool regular = false;                 // a plain file (or a link to one)
    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
  };
  static FileIdentity IdentityOf(const wxString& path);
  // The same for a path in the file system's encoding.
  static FileIdentity IdentityOfNative(const char* path);

  // Non-empty lines that do not start with "#" (UTF-8); empty list when missing or unreadable.
  // Kept from one call to the next while the file's identity stays the same.
  wxArrayString ReadConfigLines(const wxString& path) const;
  // The same lines, shared with the keeper instead of copied; `identity` is the file's identity
  // taken just before (so that a caller who needed it anyway spares a second look).
  std::shared_ptr<const wxArrayString> ReadConfigLinesKept(const wxString& path, const FileIdentity& identity) const;
  // ReadConfigLines that tells a file it could not read (missing, no rights, a read error): false.
  bool TryReadConfigLines(const wxString& path, wxArrayString& lines) const;
  // ReadTextLines that tells a file it could not read: false when something stands at the path
  // (a file without rights, a folder, a read error) that could not be read; a missing file is
  // read as empty.
  bool TryReadTextLines(const wxString& path, wxArrayString& lines) const;
  // Every line, empty ones included; UTF-8 when encoding is exactly "UTF8", else CP932.
  // Empty list when missing or unreadable.
  wxArrayString ReadLines(const wxString& path, const wxString& encoding) const;
  // ReadLines that also names, by their indexes (ascending), the lines holding bytes the encoding
  // could not decode, each such byte read as U+FFFD: a U+FFFD the file holds as its own bytes is
  // text. False, with no lines, when the file cannot be read.
  bool ReadLinesNamingUndecodable(const wxString& path, const wxString& encoding, wxArrayString& lines,
                                  std::vector<size_t>& undecodable) const;
  // Non-empty lines (UTF-8); empty list when missing or unreadable.
  wxArrayString ReadTextLines(const wxString& path) const;
  // Every line of a text file that a user brings in: CP932 when encoding is "CP932", UTF-8 when it
  // is "UTF8", otherwise chosen by the file's byte-order mark (UTF-8, UTF-16 or UTF-32 in either
  // byte order; the mark is no part of the text), UTF-8 without one. False when the file cannot
  // be read.
  bool ReadLinesInEncoding(const wxString& path, const wxString& encoding, wxArrayString& lines) const;
  // Adds the non-empty lines of the file (UTF-8) to the end of `lines`; false, adding nothing, when
  // the file is missing or unreadable.
  static bool AddTextLines(const wxString& path, std::deque<wxString>& lines);
  // A list of the lines, which are moved into it (`lines` is left empty).
  static wxArrayString MoveToList(std::deque<wxString>& lines);
  // Non-empty lines (CP932); empty list when missing or unreadable.
  wxArrayString ReadTextLinesLocal(const wxString& path) const;
  // The first line (UTF-8); "" when the file is empty, missing or unreadable.
  wxString ReadFirstLine(const wxString& path) const;
  // ReadFirstLine, kept from one call to the next while the file's identity stays the same.
  wxString ReadFirstLineKept(const wxString& path) const;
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
  // "" when the source is missing, the limit is out of range, the source cannot be read as a
  // picture or not fitted to the limit (then `destination` is unchanged), or nothing could be
  // written.
  wxString CopyImageLimited(const wxString& source, wxString& destination, int limit) const;

  // The one whole-file rewrite of the program: `writeTemp` fills a fresh temporary file in the
  // folder of `path` (it gets that temporary path, made readable by the owner only); on success the
  // temporary replaces `path` (the file it leads to, when `path` is a symbolic link), keeping the
  // old file's permission bits (a new file gets the usual 0666 less umask) unless `mode` gives
  // them. Returns false, removing the temporary and leaving `path` untouched, when anything fails.
  static constexpr int kKeepMode = -1;
  using TempWriter = std::function<bool(const wxString& tempPath)>;
  static bool ReplaceFileUsing(const wxString& path, const TempWriter& writeTemp, int mode = kKeepMode);
  // One file of a set that is rewritten together.
  struct FileWrite {
    wxString path;
    TempWriter writeTemp;
  };
  // ReplaceFileUsing for a set of files: every temporary is written before any file is replaced,
  // so a failed write (a full disk) leaves every file of the set as it was. Only a rename failing
  // after the first (which the folder being the same makes all but impossible) leaves part done.
  // With `replaced`, the files it replaced are kept there, to be put back when a later step fails
  // (a rename failing part way puts them back at once).
  static bool ReplaceFilesUsing(const std::vector<FileWrite>& files, int mode = kKeepMode,
                                ReplacedFiles* replaced = nullptr);
  // Fillers of a temporary: a copy of a file; a picture encoded as JPEG (in memory first: the JPEG
  // writer does not notice a short write to a file; a picture with transparency laid on white);
  // the bytes given.
  static TempWriter CopyOf(const wxString& from);
  static TempWriter JpegOf(const wxImage& image);
  // The picture encoded as JPEG in memory, as JpegOf writes it; false (and `bytes` empty) when it
  // could not be encoded.
  static bool EncodeJpeg(const wxImage& image, std::string& bytes);
  static bool WriteBytesTo(const wxString& tempPath, const std::string& bytes);
  // True for the name of a temporary that ReplaceFileUsing makes (".<file name>.tavimor-XXXXXX"):
  // one left behind when the program was killed during a rewrite.
  static bool IsLeftoverTempName(const wxString& name);
  // Removes every such temporary below the folder (at start, while no rewrite can be running);
  // a link is never followed out of it. The number removed; `removed` receives their paths
  // relative to the folder. `walked`: the folder's files as FilesBelow gave them already.
  static int RemoveLeftoverTemps(const wxString& folder, wxArrayString* removed = nullptr,
                                 const wxArrayString* walked = nullptr);
  // The pattern, for the archiver's exclusion switch, of every working file the program names
  // ".<file name>.tavimor-...": temporaries, kept copies, files staged beside a linked one.
  static wxString LeftoverTempPattern();
  // Called before each file-system call of the one rewrite and of ReplacedFiles (tests stop the
  // program there); none by default.
  using FileCallHook = std::function<void()>;
  static void SetFileCallHook(const FileCallHook& hook);
  // Calls the hook (for the other working files of a rewrite: engine/KeptCopies.h).
  static void RunFileCallHook();
  // Working files are named ".<file name>" + this + a part of their own (WorkingFileBeside); a
  // temporary's part is kTempRandomLength letters and digits.
  static constexpr const char* kWorkingMark = ".tavimor-";
  static constexpr size_t kTempRandomLength = 6;
  // The folder part of a path (with its last "/"; "" when it has none) and its file-name part.
  static void SplitFolder(const wxString& path, wxString& folder, wxString& name);
  // The path of a working file beside `target` (".<file name>.tavimor-" + `tail`, in the same
  // folder): every such name is one the start-up and the archiver know for the program's own.
  static wxString WorkingFileBeside(const wxString& target, const wxString& tail);
  // Every entry below `base`/`relative` by its path relative to `base`, in name order: files (links
  // included: a link is never followed) into `files`, folders into `folders` (a folder before what
  // it holds).
  static void WalkBelow(const wxString& base, const wxString& relative, wxArrayString& files,
                        wxArrayString* folders = nullptr);
  // The files below `base`/`relative` (WalkBelow), each as a path relative to `base`.
  static wxArrayString FilesBelow(const wxString& base, const wxString& relative = wxString());
  // ReplaceFileUsing with the bytes as the new content.
  static bool ReplaceFileContent(const wxString& path, const std::string& bytes);
  // Copies a file over `to` through ReplaceFileUsing; false when `to` is empty or the copy failed.
  static bool CopyFileReplacing(const wxString& from, const wxString& to);
  // CopyFileReplacing for a picture taken from outside (an attached file, an imported original):
  // false before a byte is copied when the file's length is over pictures::kMostPictureFileBytes,
  // and a copy of one that grows past it meanwhile stops there and is dropped.
  static bool CopyPictureReplacing(const wxString& from, const wxString& to);
  // Whether the file's length is over the bound of a picture file (false for a missing file).
  static bool IsOverPictureFileBound(const wxString& path);
  // Saves a picture as JPEG through ReplaceFileUsing (JpegOf). False when nothing was written.
  static bool SaveJpegReplacing(const wxImage& image, const wxString& path);

  // Reads the whole file as bytes; false when it is missing or cannot be read, or holds more than
  // `most` bytes (a file whose length says so is not read at all, and no more than one byte past
  // `most` of one that grows meanwhile).
  static bool ReadFileBytes(const wxString& path, std::string& bytes, size_t most = SIZE_MAX);
  // Decodes bytes as UTF-8 (or CP932 when `utf8` is false); each undecodable byte becomes U+FFFD.
  static wxString DecodeBytes(const std::string& bytes, bool utf8);
  // Appends the UTF-8 bytes of `n` characters (a lone surrogate, which no text read or typed holds,
  // as U+FFFD).
  static void AppendUtf8(std::string& bytes, const wchar_t* text, size_t n);
  // Whether `text`, the decoded UTF-8 `bytes`, shows a U+FFFD for a byte it could not decode (more of
  // them than the bytes hold as their own three bytes).
  static bool HoldsUndecodable(const char* bytes, size_t n, const wxString& text);
  // DecodeBytes of `n` UTF-8 bytes, with a buffer the caller keeps for a run of such calls.
  static wxString DecodeUtf8Bytes(const char* bytes, size_t n, std::vector<wchar_t>& scratch);
  // Decodes bytes by their byte-order mark (see ReadLinesInEncoding), UTF-8 without one; a code
  // unit that does not decode (a lone surrogate, a value past U+10FFFF, a cut-off last unit)
  // becomes U+FFFD.
  static wxString DecodeByMark(const std::string& bytes);
  // Splits decoded text into lines at LF, CR LF and lone CR; a final line end adds no empty line.
  static wxArrayString SplitLines(const wxString& text);
};
