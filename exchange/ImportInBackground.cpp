#include "exchange/ImportInBackground.h"

#include "ui/WorkInBackground.h"

#include <wx/intl.h>

namespace {

// The longest file name the progress dialog shows whole: a longer one loses its middle, so that
// the dialog stays within a small screen.
constexpr size_t kMostShownNameChars = 48;

wxString ShownName(const wxString& path) {
  wxString name = path.AfterLast('/');
  if (name.length() <= kMostShownNameChars) return name;
  const size_t side = kMostShownNameChars / 2 - 1;
  return name.Left(side) + wxString::FromUTF8("…") + name.Right(side);
}

wxString FileLine(const wxString& path) { return wxString::Format(_("File: %s"), ShownName(path)); }

// The import's progress told to the dialog: the records it reads or checks (the bar by the file's
// lines), the record it stores and the file at work, the month files it writes; the user's Cancel
// stops it.
class ToldProgress : public ImportProgress {
 public:
  ToldProgress(ui::WorkProgress& progress, const wxString& inputPath) : m_progress(progress), m_inputPath(inputPath) {}
  void Reading(ImportMode mode, int records, size_t line, size_t lines) override {
    const wxString count = mode == ImportMode::Check ? wxString::Format(_("Records checked: %d"), records)
                                                     : wxString::Format(_("Records read: %d"), records);
    m_progress.Tell(long(line), long(lines), count + "\n" + FileLine(m_inputPath));
  }
  void Starting(int done, int total, const wxString& file) override {
    m_progress.Tell(done, total, ImportProgressText(done, total, file.empty() ? m_inputPath : file));
  }
  void Writing(int done, int total) override {
    // The records done are promised stored: the months are written whole, whatever comes.
    if (done == 0) m_progress.StopCancel();
    m_progress.Tell(done, total, wxString::Format(_("Month files written: %d of %d"), done, total));
  }
  bool Stopped() override { return m_progress.Cancelled(); }

 private:
  ui::WorkProgress& m_progress;
  const wxString& m_inputPath;
};

// What the progress dialog says once Cancel was pressed, until the worker has let go: a command that
// stores stops at the next record, or once the record at work has brought its pictures (read and
// fitted by the decoder, seconds for a large one), and stores none.
wxString CancellingText(ImportCommand command, const ImportOptions& options) {
  if (command != ImportCommand::Import && command != ImportCommand::Force) return wxString();
  return options.importImages
             ? _("Cancelling: the diary stays as it was.\nThe import stops once the record at work has brought its pictures.")
             : _("Cancelling: the diary stays as it was.\nThe import stops at the next record.");
}

wxString ReadingText(const wxString& path) { return _("Reading the file") + "\n" + FileLine(path); }

// What a close of the main frame asks while the command runs (ui::QuitDuringCommand). OK stops a
// save as its Cancel does: before its writes, the diary stays as it was, and the box after the run says so.
ui::QuitQuestion QuitQuestionFor(ImportCommand command) {
  const bool stores = command == ImportCommand::Import || command == ImportCommand::Force;
  ui::QuitQuestion question;
  question.text = [stores](bool mayStop, const wxString&) -> wxString {
    if (!mayStop)
      return _("The import is writing the records it stored into the diary and can no longer be stopped.\n\n"
               "Quit once it has finished?");
    if (stores)
      return _("The import is still at work.\n\nQuit and stop the import? The diary then stays as it was before "
               "the import.");
    return _("The import is still reading the file; it stores nothing.\n\nQuit and stop it?");
  };
  return question;
}

}  // namespace

wxString ImportProgressText(int done, int total, const wxString& file) {
  return wxString::Format(_("Records done: %d of %d"), done, total) + "\n" + FileLine(file);
}

void RunImportCommand(wxWindow* parent, ImportCommand command, const wxString& path, const wxString& encoding,
                      const ImportFileLines* heldLines, const ImportOptions& options, ImportRun& run) {
  run = ImportRun();
  const wxString firstText = heldLines ? wxString::Format(_("Records checked: %d"), 0) + "\n" + FileLine(path)
                                       : ReadingText(path);
  ui::RunWithProgress(parent, {_("Import"), firstText, true, CancellingText(command, options), QuitQuestionFor(command)},
                      [&](Index& index, ui::WorkProgress& progress) {
                        if (!heldLines) {
                          if (!LoadImportFile(index, path, encoding, run.input.lines, run.readError)) return;
                          if (progress.Cancelled()) {
                            run.input.lines = ImportFileLines();
                            run.cancelled = true;
                            return;
                          }
                          run.input.path = path;
                          run.input.shown = ImportInputForView(run.input.lines.lines);
                          run.read = true;
                        }
                        const ImportFileLines& lines = heldLines ? *heldLines : run.input.lines;
                        if (command == ImportCommand::Read || lines.lines.empty()) return;
                        ToldProgress told(progress, path);
                        if (command != ImportCommand::Force) {
                          ImportResult check = RunImport(index, lines, options, ImportMode::Check, &told);
                          // The window is handed the report as its view shows it: the whole one, as
                          // large as the file, is let go here.
                          run.shownReport = ImportReportForView(check.report);
                          wxString().swap(check.report);
                          run.check = check;
                          run.checked = true;
                          run.cancelled = check.cancelled;
                          if (command == ImportCommand::Analyse || run.cancelled || !check.passed) return;
                        }
                        run.save = RunImport(index, lines, options, ImportMode::Save, &told);
                        run.saved = true;
                        run.cancelled = run.save.cancelled;
                      });
}
