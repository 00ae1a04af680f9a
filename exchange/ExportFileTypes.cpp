/*
 * Lists the save dialog's file types for an export format, with the format's own type first. A
 * path without an extension gets the extension of the type the user chose.
 */
#include "exchange/ExportFileTypes.h"

#include <wx/filename.h>
#include <wx/intl.h>

std::vector<ui::FileFilter> ExportFileTypes(const wxString& formatName) {
  const ui::FileFilter html = ui::FilesWithExtensions(wxTRANSLATE("HTML file (*.htm)"), {"htm"});
  const ui::FileFilter text = ui::FilesWithExtensions(wxTRANSLATE("TXT file (*.txt)"), {"txt"});
  const ui::FileFilter xml = ui::FilesWithExtensions(wxTRANSLATE("XML file (*.xml)"), {"xml"});
  // Contains also matches "HTML_NonImage".
  if (formatName.Contains("HTML")) return {html, text, xml, ui::EveryFile()};
  if (formatName.Contains("XML")) return {xml, text, html, ui::EveryFile()};
  return {text, html, xml, ui::EveryFile()};
}

wxString ExportPathWithExtension(const wxString& path, const wxString& formatName, int chosenType) {
  // Only the file's own name counts: a folder "notes.2024" gives the name no extension.
  if (path.empty() || wxFileName(path).HasExt()) return path;
  const std::vector<ui::FileFilter> types = ExportFileTypes(formatName);
  // An index out of range, or a type without extensions, falls back to the first type: "diary" for
  // "HTML" with no choice becomes diary.htm.
  const bool typeChosen = chosenType >= 0 && static_cast<size_t>(chosenType) < types.size() &&
                          !types[static_cast<size_t>(chosenType)].extensions.empty();
  const ui::FileFilter& type = types[typeChosen ? static_cast<size_t>(chosenType) : 0];
  return path + "." + type.extensions.front();
}
