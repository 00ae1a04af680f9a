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

// The import's progress told to the dialog: the record it starts and the file at work; the user's
// Cancel stops it.
class ToldProgress : public ImportProgress {
 public:
  ToldProgress(ui::WorkProgress& progress, const wxString& inputPath) : m_progress(progress), m_inputPath(inputPath) {}
  void Starting(int done, int total, const wxString& file) override {
    m_progress.Tell(done, total, ImportProgressText(done, total, file.empty() ? m_inputPath : file));
  }
  bool Stopped() override { return m_progress.Cancelled(); }

 private:
  ui::WorkProgress& m_progress;
  const wxString& m_inputPath;
};

// What the progress dialog says once Cancel was pressed, until the worker has let go.
wxString CancellingText() {
  return _("Cancelling: the record at work is not stored.\nThe import stops once its picture has been read.");
}

}  // namespace

wxString ImportProgressText(int done, int total, const wxString& file) {
  return wxString::Format(_("Records done: %d of %d"), done, total) + "\n" +
         wxString::Format(_("File: %s"), ShownName(file));
}

ImportResult SaveImportInBackground(wxWindow* parent, const wxArrayString& lines, const ImportOptions& options,
                                    const wxString& inputPath) {
  ImportResult result;
  ui::RunWithProgress(parent, {_("Import"), ImportProgressText(0, 0, inputPath), true, CancellingText()},
                      [&](Index& index, ui::WorkProgress& progress) {
                        ToldProgress told(progress, inputPath);
                        result = RunImport(index, lines, options, ImportMode::Save, &told);
                      });
  return result;
}
