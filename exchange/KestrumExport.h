#pragma once
// The export dialog: the user chooses the format, the encoding, whether the pictures go with the
// text, the wrapping of the "Simple" texts, a date range and a text for the diary's line breaks; a
// preview shows the export of the last 20 records or of all; "Export" asks for the file and writes
// it. Return takes "Export" (a line break in the template text). The opener reads m_exported after
// the modal run.

#include "engine/Index.h"
#include "exchange/ExportRecords.h"
#include "exchange/ExportWriter.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <memory>

class RegisteredRecordsReading;
class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;
namespace ui {
class LargeTextView;
}

// What the main frame's "Export" hands the dialog: every record of the months registered in the
// diary, which the dialog reads away from the window once it is up.
struct RegisteredRecords {};

class KestrumExport : public wxDialog {
 private:
  wxArrayString m_readRecords;  // the records the dialog read itself, or was handed over

 public:
  // The records handed in are read where they stand, not copied (a long diary's copy holds the
  // window): they outlive the dialog and stay as they are while it is open (its opener waits for
  // its modal run). A list handed over as a temporary is taken.
  KestrumExport(const wxArrayString& records, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  KestrumExport(wxArrayString&& records, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  // The dialog is up at once; the preview, "20 Preview", "All Preview" and "Export" wait until the
  // records are read, and a line beside the preview buttons says so meanwhile.
  KestrumExport(RegisteredRecords, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~KestrumExport() override;

  // Set only when the export file was written and read back.
  bool m_exported = false;

  // The records handed in (or read), and the working list after the date range (cut for a "20"
  // preview).
  const wxArrayString& m_allRecords;
  wxArrayString m_records;
  // Whether the records are there to preview and export.
  bool RecordsRead() const { return !m_reading; }
  wxString m_formatName;
  wxString m_encoding;
  bool m_wrap = false;
  int m_wrapWidth = 50;

  // The writer's operations over the dialog's choices.
  wxString GetFormatTemplate(const wxString& formatName) const;
  wxString BuildExportText(const wxArrayString& records, const wxString& outputPath) const;
  // The whole export to the path: the records collected again (date range, never cut), written
  // away from the window under a progress dialog with Cancel. True when the file was written and
  // reads back; what could not go with it is reported, a refusal of the encoding is said with the
  // first record and character it cannot hold, and a cancel with what stands at the path.
  bool SaveExport(const wxString& outputPath);

  // m_records from the date range; false when "Specifying the date" is off.
  bool CollectRecords();
  // Rebuilds the preview of the last 20 records ("20") or of all ("ALL"); many records are built
  // away from the window under a progress dialog, whose Cancel keeps the preview shown before.
  void Preview(const wxString& which);
  void EnableWrapControls(bool allowed);

 private:
  // The window and its controls with their first states.
  void Build(wxWindow* parent, wxWindowID id);
  void BuildControls();
  // The records read: the preview and the commands that need them follow.
  void TakeReadRecords(wxArrayString& records);
  wxSizer* BuildSettingsBox(wxWindow* panel);
  void BindHandlers();
  ExportOptions Options() const;
  ExportDateRange DateRange() const;
  // The date range's eight controls follow "Specifying the date".
  void EnableDateControls(bool enabled);
  // The preview of the last 20 records, when there are any.
  void PreviewAtOpening();
  // The line under the preview tells what it shows: `shown` of the `collected` records.
  void ShowPreviewHint(size_t shown, size_t collected);

  void OnFormatSelected(wxCommandEvent& event);
  void OnEncodingSelected(wxCommandEvent& event);
  void OnWrapClicked(wxCommandEvent& event);
  void OnWrapWidthChanged(wxSpinEvent& event);
  void OnDateRangeClicked(wxCommandEvent& event);
  void OnStartDateCalendar(wxCommandEvent& event);
  void OnClearStartDate(wxCommandEvent& event);
  void OnEndDateCalendar(wxCommandEvent& event);
  void OnClearEndDate(wxCommandEvent& event);
  void OnCarriageReturnClicked(wxCommandEvent& event);
  void OnPreview20(wxCommandEvent& event);
  void OnAllPreview(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  Index m_index;
  std::unique_ptr<RegisteredRecordsReading> m_reading;  // while the records are read

  wxComboBox* m_formatCombo = nullptr;
  wxComboBox* m_encodingCombo = nullptr;
  wxCheckBox* m_imageCheck = nullptr;
  wxCheckBox* m_wrapCheck = nullptr;
  wxStaticText* m_wrapWidthLabel = nullptr;
  wxSpinCtrl* m_wrapWidthSpin = nullptr;
  wxCheckBox* m_dateRangeCheck = nullptr;
  wxStaticText* m_startDateLabel = nullptr;
  wxTextCtrl* m_startDateText = nullptr;
  wxBitmapButton* m_startCalendarButton = nullptr;
  wxBitmapButton* m_startClearButton = nullptr;
  wxStaticText* m_endDateLabel = nullptr;
  wxTextCtrl* m_endDateText = nullptr;
  wxBitmapButton* m_endCalendarButton = nullptr;
  wxBitmapButton* m_endClearButton = nullptr;
  wxCheckBox* m_returnCheck = nullptr;
  wxTextCtrl* m_returnText = nullptr;
  wxStaticText* m_formatLabel = nullptr;
  wxTextCtrl* m_templateText = nullptr;
  ui::LargeTextView* m_previewText = nullptr;
  wxStaticText* m_previewNote = nullptr;
  wxStaticText* m_previewHint = nullptr;
  wxButton* m_preview20Button = nullptr;
  wxButton* m_previewAllButton = nullptr;
  wxButton* m_exportButton = nullptr;
};
