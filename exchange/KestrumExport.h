#pragma once
// The export dialog: the user chooses the format, the encoding, whether the pictures go with the
// text, the wrapping of the "Simple" texts, a date range and a text for the diary's line breaks; a
// preview shows the export of the last 20 records or of all; "Export" asks for the file and writes
// it. The opener reads m_exported after the modal run.

#include "engine/Index.h"
#include "exchange/ExportRecords.h"
#include "exchange/ExportWriter.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/timer.h>

class wxBitmapButton;
class wxTimerEvent;
class wxCheckBox;
class wxComboBox;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

class KestrumExport : public wxDialog {
 public:
  KestrumExport(const wxArrayString& records, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~KestrumExport() override;

  // Set only when the export file was written and read back.
  bool m_exported = false;

  // The records handed in, and the working list after the date range (cut for a "20" preview).
  wxArrayString m_allRecords;
  wxArrayString m_records;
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
  void BuildControls();
  wxSizer* BuildSettingsBox(wxWindow* panel);
  void BindHandlers();
  ExportOptions Options() const;
  ExportDateRange DateRange() const;
  // Puts the text into the preview (taking it from `text`): a long one a piece at a time
  // (OnPreviewPiece), until a newer preview takes its place.
  void ShowPreviewText(wxString& text);
  void OnPreviewPiece(wxTimerEvent& event);
  // The date range's eight controls follow "Specifying the date".
  void EnableDateControls(bool enabled);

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
  wxString m_previewToCome;        // the preview's text while pieces of it are still to go in
  size_t m_previewToComeFrom = 0;  // where its next piece starts
  wxTimer m_previewPieces;         // ticks while pieces are to go in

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
  wxTextCtrl* m_previewText = nullptr;
};
