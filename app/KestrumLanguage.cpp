/*
 * A language chooser dialog. It lists, under their translated names, only the table's languages
 * whose catalogue folder exists under m_index.m_localeDir, and it keeps in m_result the locale
 * code of the entry selected. The constructor builds that list, then selects the entry matching
 * the first listed one of the system's preferred UI languages, so m_result holds a code before the
 * user acts. A selection, a double-click and OK each pass the entry's name through TakeLanguage.
 * Double-click and OK also set m_chosen before closing; Cancel closes without touching it.
 */
#include "app/KestrumLanguage.h"

#include "ui/Buttons.h"
#include "ui/DialogKeys.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/uilocale.h>

#include <algorithm>

const long KestrumLanguage::ID_PANEL1 = wxNewId();
const long KestrumLanguage::ID_STATICTEXT1 = wxNewId();
const long KestrumLanguage::ID_LISTBOX_LANGUAGE = wxNewId();
const long KestrumLanguage::ID_BUTTON_CANCEL = wxNewId();
const long KestrumLanguage::ID_BUTTON_OK = wxNewId();

namespace {

struct LanguageEntry {
  const char* name;    // English name (UTF-8), also its catalogue key
  const char* locale;  // the code handed back; its part before "_" names the catalogue folder
};

// In folder-code order, which is the order shown.
const LanguageEntry kLanguages[] = {
    {"Afrikaans", "af_ZA"},  {"Arabic", "ar_SA"},     {"Assamese", "as_IN"},   {"Azeri", "az_AZ"},
    {"Belarusian", "be_BY"}, {"Bulgarian", "bg_BG"},  {"Bengali", "bn_IN"},    {"Bosnian", "bs_BA"},
    {"Catalan", "ca_ES"},    {"Czech", "cs_CZ"},      {"Danish", "da_DK"},     {"German", "de_DE"},
    {"Greek", "el_GR"},      {"English", "en_GB"},    {"Spanish", "es_ES"},    {"Estonian", "et_EE"},
    {"Finnish", "fi_FI"},    {"French", "fr_FR"},     {"Gujarati", "gu_IN"},   {"Hebrew", "he_IL"},
    {"Hindi", "hi_IN"},      {"Croatian", "hr_HR"},   {"Hungarian", "hu_HU"},  {"Armenian", "hy_AM"},
    {"Indonesian", "id_ID"}, {"Icelandic", "is_IS"},  {"Italian", "it_IT"},    {"Japanese", "ja_JP"},
    {"Georgian", "ka_GE"},   {"Kazakh", "kk_KZ"},     {"Kanarese", "kn_IN"},   {"Korean", "ko_KR"},
    {"Kashmiri", "ks_IN"},   {"Kurdish", "ku_TR"},    {"Kyrgyz", "ky_KG"},     {"Lithuanian", "lt_LT"},
    {"Latvian", "lv_LV"},    {"Macedonian", "mk_MK"}, {"Malayalam", "ml_IN"},  {"Marathi", "mr_IN"},
    {"Malay", "ms_MY"},      {"Maltese", "mt_MT"},    {"Bokmål", "nb_NO"},     {"Dutch", "nl_BE"},
    {"Nynorsk", "nn_NO"},    {"Oriya", "or_IN"},      {"Punjabi", "pa_IN"},    {"Polish", "pl_PL"},
    {"Portuguese", "pt_PT"}, {"Romanian", "ro_RO"},   {"Russian", "ru_RU"},    {"Sanskrit", "sa_IN"},
    {"Slovak", "sk_SK"},     {"Slovenian", "sl_SI"},  {"Albanian", "sq_AL"},   {"Serbian", "sr_RS"},
    {"Swedish", "sv_SE"},    {"Tamil", "ta_IN"},      {"Telugu", "te_IN"},     {"Thai", "th_TH"},
    {"Turkish", "tr_TR"},    {"Ukrainian", "uk_UA"},  {"Vietnamese", "vi_VN"}, {"Chinese (Simplified)", "zh_CN"},
};

// The English name is the catalogue key, so the list shows names in the running language, and
// LocaleOfLanguage must compare against this same translated form.
wxString TranslatedName(size_t index) { return wxGetTranslation(KestrumLanguage::LanguageName(index)); }

// The language of a locale code, which names its catalogue folder: "pt" of "pt_PT" or "pt_BR".
wxString FolderCode(const wxString& locale) { return locale.BeforeFirst('_'); }

}  // namespace

// The element count of kLanguages, fixed at compile time. The index accessors below do not check
// their argument against it.
size_t KestrumLanguage::LanguageCount() { return sizeof(kLanguages) / sizeof(kLanguages[0]); }

wxString KestrumLanguage::LanguageName(size_t index) { return wxString::FromUTF8(kLanguages[index].name); }

wxString KestrumLanguage::LanguageLocale(size_t index) { return wxString::FromAscii(kLanguages[index].locale); }

KestrumLanguage::KestrumLanguage(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&) {
  Create(parent, id, _("Locale"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
         "id");
  ui::CloseOnEscape(this);
  auto* dialogSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, _("Select Language"));
  auto* prompt = new wxStaticText(panel, ID_STATICTEXT1, _("Select language"), wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_CENTRE, "ID_STATICTEXT1");
  box->Add(prompt, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  m_languageList = new wxListBox(panel, ID_LISTBOX_LANGUAGE, wxDefaultPosition, wxSize(200, 160), 0, nullptr,
                                 wxLB_SINGLE, wxDefaultValidator, "ID_LISTBOX_LANGUAGE");
  box->Add(m_languageList, 1, wxALL | wxEXPAND, 5);
  m_cancelButton = ui::NamedButton(panel, ID_BUTTON_CANCEL, _("Cancel"), "ID_BUTTON_CANCEL");
  m_okButton = ui::NamedButton(panel, ID_BUTTON_OK, _("OK"), "ID_BUTTON_OK");
  box->Add(ui::ButtonRow({m_cancelButton, m_okButton}, 1, wxALL | wxEXPAND, false), 0, wxEXPAND, 0);
  panelSizer->Add(box, 1, wxALL | wxEXPAND, 5);
  panel->SetSizer(panelSizer);
  dialogSizer->Add(panel, 1, wxEXPAND, 0);
  SetSizer(dialogSizer);

  // Only languages whose catalogue folder is installed are offered; a file of that name is no folder.
  wxArrayString names;
  for (size_t i = 0; i < LanguageCount(); ++i) {
    // Checks <localeDir><sep><folder code><sep>: "pt_PT" looks for .../pt/. Entries are added to
    // names and m_listedLocales together, so list-box row i and m_listedLocales[i] are the same
    // language; ChooseEntryOf relies on this.
    if (wxDirExists(m_index.m_localeDir + m_index.m_separator + FolderCode(LanguageLocale(i)) + m_index.m_separator)) {
      names.Add(TranslatedName(i));
      m_listedLocales.Add(LanguageLocale(i));
    }
  }
  m_languageList->Set(names);

  dialogSizer->Fit(this);
  dialogSizer->SetSizeHints(this);

  Bind(wxEVT_LISTBOX, &KestrumLanguage::OnLanguageSelected, this, ID_LISTBOX_LANGUAGE);
  Bind(wxEVT_LISTBOX_DCLICK, &KestrumLanguage::OnLanguageDClick, this, ID_LISTBOX_LANGUAGE);
  Bind(wxEVT_BUTTON, &KestrumLanguage::OnCancel, this, ID_BUTTON_CANCEL);
  Bind(wxEVT_BUTTON, &KestrumLanguage::OnOK, this, ID_BUTTON_OK);

  // Return takes the entry chosen; the arrow keys choose another.
  ui::ReturnTakes(this, m_okButton);
  ChooseEntryOf(SystemLanguages());
  m_languageList->SetFocus();
}

wxArrayString KestrumLanguage::SystemLanguages() {
  wxArrayString languages;
  for (const wxString& language : wxUILocale::GetPreferredUILanguages()) languages.Add(language);
  return languages;
}

void KestrumLanguage::ChooseEntryOf(const wxArrayString& languages) {
  // When no catalogue folder is installed, the list is empty and no row 0 exists, so nothing is
  // selected and m_result keeps what it held.
  if (m_listedLocales.empty()) return;
  int chosen = 0;
  // Preferred languages are tried in order and matched by folder code only: a preferred "pt_BR"
  // selects the listed "pt_PT". When none matches, the first row is chosen.
  for (const wxString& language : languages) {
    const auto listed = std::find_if(m_listedLocales.begin(), m_listedLocales.end(), [&](const wxString& locale) {
      return FolderCode(locale) == FolderCode(language);
    });
    if (listed == m_listedLocales.end()) continue;
    chosen = static_cast<int>(listed - m_listedLocales.begin());
    break;
  }
  m_languageList->SetSelection(chosen);
  // The row's string is the translated name, which TakeLanguage maps back to a locale code.
  TakeLanguage(m_languageList->GetString(chosen));
}

KestrumLanguage::~KestrumLanguage() = default;

void KestrumLanguage::LocaleOfLanguage(const wxString& name) {
  // Yields "ja_JP", the same code as the table's Japanese entry, without searching the table.
  if (name == _("Japanese")) {
    m_result = "ja_JP";
    return;
  }
  // A linear search by translated name in which the first match wins. If two names translated to
  // the same text, the earlier entry's code would be taken.
  for (size_t i = 0; i < LanguageCount(); ++i) {
    if (name == TranslatedName(i)) {
      m_result = LanguageLocale(i);
      return;
    }
  }
}

void KestrumLanguage::TakeLanguage(const wxString& name) {
  // "ja_JP" is the fallback: a name that matches no entry leaves this value in m_result.
  m_result = "ja_JP";
  LocaleOfLanguage(name);
}

void KestrumLanguage::OnLanguageSelected(wxCommandEvent& event) { TakeLanguage(event.GetString()); }

void KestrumLanguage::OnLanguageDClick(wxCommandEvent& event) {
  // The double-click event carries the clicked entry's string, so it is taken as a selection
  // first. The dialog then closes as OK does.
  OnLanguageSelected(event);
  m_chosen = true;
  Close(false);
}

// Close(false) lets a close handler veto the close; m_chosen stays as it was, so the caller can
// tell Cancel from OK.
void KestrumLanguage::OnCancel(wxCommandEvent&) { Close(false); }

void KestrumLanguage::OnOK(wxCommandEvent&) {
  m_chosen = true;
  Close(false);
}
