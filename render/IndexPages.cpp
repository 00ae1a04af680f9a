// The facade rows of page rendering: each builds a temporary Design or View (which re-reads
// current.cfg), calls the operation of the same name and returns its result.

#include "engine/Index.h"

#include "engine/WeatherNames.h"
#include "render/Design.h"
#include "render/View.h"

wxArrayString Index::LoadAllDesigns() { return Design().LoadAllDesigns(); }
wxArrayString Index::LoadBuiltinDesigns() { return Design().LoadBuiltinDesigns(); }
wxArrayString Index::LoadUserDesigns() { return Design().LoadUserDesigns(); }
bool Index::AppendUserDesign(const wxString& line) { return Design().AppendUserDesign(line); }
bool Index::SaveUserDesigns(const wxString& content) { return Design().SaveUserDesigns(content); }
wxString Index::GetDesignLineValue(const wxString& line, const wxString& key) {
  return Design().GetDesignLineValue(line, key);
}
wxString Index::MakeDesignLine(const wxArrayString& keyLines) { return Design().MakeDesignLine(keyLines); }

wxString Index::WrapPage(const wxString& body, const wxArrayString& lines) {
  return View().WrapPage(body, lines);
}
wxString Index::BuildDiaryPage(const wxArrayString& records, const wxArrayString& lines) {
  return View().BuildDiaryPage(records, lines);
}
wxString Index::BuildMultiTokiPage(const wxArrayString& records, const wxArrayString& lines,
                                   const wxString& headerMode) {
  return View().BuildMultiTokiPage(records, lines, headerMode);
}
wxString Index::BuildMultiDiaryPage(const wxArrayString& records, const wxArrayString& lines) {
  return View().BuildMultiDiaryPage(records, lines);
}
wxString Index::BuildTokiPage(const wxArrayString& records, const wxArrayString& lines) {
  return View().BuildTokiPage(records, lines);
}
wxString Index::GetWeatherName(const wxString& code) { return View().GetWeatherName(code); }
// A label of any language the program ships, as the import reads it: the one rule of labels and codes,
// its catalogues read once for the running language.
wxString Index::GetWeatherCode(const wxString& name) { return WeatherNames::Of(m_localeDir)->CodeOf(name); }
wxString Index::GetMonthOfDataFile(const wxString& name) { return View().GetMonthOfDataFile(name); }
wxString Index::WrapLines(int width, const wxString& text) { return View().WrapLines(width, text); }
wxString Index::InsertEvery(int width, const wxString& text, const wxString& separator) {
  return View().InsertEvery(width, text, separator);
}
wxString Index::GetDesignValue(const wxArrayString& lines, const wxString& key) {
  return View().GetDesignValue(lines, key);
}
