#pragma once
// The export writer: turns records into the text of one export file, writes it in the chosen
// encoding through the program's whole-file rewrite, writes style.xsl beside an XML export, copies
// the records' pictures into the export's picture folder and reads the file back. The export
// dialog fills the options and calls these; so do the tests and the benchmark.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <string>

// The user's choices in the export dialog.
struct ExportOptions {
  wxString formatName = "Simple-1";
  wxString encoding = "UTF8";          // "UTF8", or "CP932" for anything else
  bool wrap = false;                   // wrap the diary text of the "Simple" formats
  int wrapWidth = 50;                  // full-width columns per line
  bool returnCheck = false;            // put returnText where the diary breaks its lines
  wxString returnText = "<return>";
  bool imageCheck = false;             // copy the pictures with the text
};

// What an export tells while it works, and what it asks: called from the thread it runs on.
class ExportProgress {
 public:
  virtual ~ExportProgress() = default;
  // `done` of `total` records are made into the export's text.
  virtual void Records(size_t done, size_t total) = 0;
  // `done` of `total` pictures are copied.
  virtual void Pictures(size_t done, size_t total) = 0;
  // True once the export is to stop: it stops at its next safe point, with nothing written.
  virtual bool Stopped() = 0;
  // The export comes to write its files, which it does not stop in: false when a stop came first.
  virtual bool Writing() = 0;
};

// Called on the thread of an export or a preview before each step of records it makes into text
// (tests hold the work there); none by default.
void SetExportStepHook(const std::function<void()>& hook);

// The whole export text of the records, in their order. The output path only decides the prefix
// of picture references ("<picture folder>/", see ExchangePictureFolderName); an empty path (the
// preview) gives no prefix. HTML and XML refer to a picture by its relative URL, each segment
// percent-encoded. Only plain file names are referred to: any other picture name is written empty,
// and counted in `unsafePictureNames` when given. Every format but the native one, which carries
// the records' own fields. An XML document leaves out the characters XML cannot hold (controls
// other than tab and line breaks, U+FFFE, U+FFFF), counted in `leftOutCharacters` when given. A
// "List" line writes a weather, picture or keyword field that holds its separator, or begins with a
// double quote, in double quotes (QuotedListField).
wxString BuildExportText(const ExportOptions& options, const wxArrayString& records, const wxString& outputPath,
                         int* unsafePictureNames = nullptr, int* leftOutCharacters = nullptr);

// The same text built a few hundred records at a time, each step told to `progress`; false, with
// no text, when it asked to stop before the end.
bool BuildExportTextInSteps(const ExportOptions& options, const wxArrayString& records, const wxString& outputPath,
                            ExportProgress& progress, wxString& text);

// The stylesheet written as style.xsl beside an XML export.
wxString StyleSheetText();

// The text as the bytes of the encoding ("UTF8", else CP932). With `replaced`, a character that has
// no CP932 code is written as "?" and counted there; without it, such a character leaves no bytes
// and gives false: the text is converted whole or not at all.
bool EncodeExportText(const wxString& text, const wxString& encoding, std::string& bytes, int* replaced = nullptr);

// True when the file reads, in the encoding it was written in, as at least one character besides
// line breaks.
bool ExportReadsBack(const wxString& path, const wxString& encoding);

// What copying the pictures could not do.
struct PictureCopyReport {
  wxString folder;                // the picture folder
  bool folderReady = true;        // false when the folder could not be made
  wxArrayString missingPictures;  // "<date> <id>: <name>" of each picture the diary does not hold
  wxArrayString failedPictures;   // pictures that exist but could not be copied
};

// Empties the picture folder of the output path of its files (or makes it) and copies the
// records' display and original pictures into it under their stored names, each read from where
// every window finds it (Config::GetRecordPicturePath): only plain file names, only from the
// diary's picture folders. A name with a folder part is left to the export's count of such names.
// The copies are made in a working folder beside the picture folder first (".<folder name>.tavimor-
// ..."), and the picture folder is touched only once they are all made.
PictureCopyReport ExportImages(Index& index, const wxArrayString& records, const wxString& outputPath);

// The first character of an export that its encoding cannot hold, and the record that holds it.
struct UnwritableCharacter {
  bool found = false;
  wxString date;  // the record's date, as its time begins
  wxString id;
  wxUniChar character;
};

struct ExportOutcome {
  bool written = false;          // the export file was written and reads back
  bool cancelled = false;        // stopped before any file was written: what stood stands as it was
  PictureCopyReport pictures;    // when the pictures were asked for
  bool styleSheetWritten = true; // false when an XML export's style.xsl could not be written
  int unsafePictureNames = 0;    // picture names with a folder part, written empty
  int leftOutCharacters = 0;     // characters an XML export cannot hold, left out
  int splitKeywords = 0;         // keywords that the format's import reads back as their words
  int replacedCharacters = 0;    // characters a CP932 text lacks, written as "?"
  UnwritableCharacter firstReplaced;  // the first of them, with its record
};

// What the user is told when the export was not written.
wxString ExportFailedText();

// What the user is told after a written export that left something behind (picture names written
// empty, characters left out or written as "?", keywords that will come back as their words,
// pictures not copied, the picture folder or style.xsl not written); empty when nothing was left
// behind.
wxString ExportProblemsText(const ExportOutcome& outcome);

// The whole export of the records to the output path. Nothing is written when there is nothing to
// export; a file already at the path then stays as it was. Every record is written in either
// encoding: what CP932 lacks stands as a character reference in an XML export, as "?" (counted) in
// any other.
// The stylesheet and the pictures follow only a written export file. With `progress`, the records
// made into text and then the pictures copied are told, and a stop asked for before the export
// comes to write its files leaves every file and folder as it stood (the copies made are removed).
ExportOutcome SaveExport(Index& index, const ExportOptions& options, const wxArrayString& records,
                         const wxString& outputPath, ExportProgress* progress = nullptr);
