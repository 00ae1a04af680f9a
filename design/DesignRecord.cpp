/*
 * Builds the text lines that other code reads from a design record: key lines for the settings and
 * the design list, view lines for the preview page, and a sample record for that preview. It also
 * checks whether a value can be stored and rewrites picture paths into the form a design keeps.
 * The functions keep no state and share only the field order of Design.
 */
#include "design/DesignRecord.h"

#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"
#include "render/Design.h"

#include <wx/filename.h>
#include <wx/intl.h>

namespace design {

wxArrayString KeyLines(const DesignRecord& record) {
  const wxArrayString& keys = Design::DesignKeys();
  wxArrayString lines;
  // One line per field, key then "=" then value, so the order of Design::DesignKeys() decides the
  // line order.
  for (int field = Design::kThema; field < Design::kFieldCount; ++field) lines.Add(keys[field] + "=" + record[field]);
  return lines;
}

bool ReadUserDesignList(Index& index, wxArrayString& lines) {
  const wxString& path = index.m_userDesignCfgPath;
  // A missing file is not an error: the list is empty and true is returned.
  if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY)) {
    lines.clear();
    return true;
  }
  // The reader of the design lists, told apart from a file it could not read.
  return LoadSave().TryReadConfigLines(path, lines);
}

wxArrayString PreviewLines(const DesignRecord& record) {
  wxArrayString lines;
  // Three fixed view settings come before the ten design values; the theme is left out.
  lines.Add("VIEW_STEP=1");
  lines.Add("VIEW_MOON_AGE=Img");
  lines.Add("VIEW_WEATHER_TRANSPARENT=YES");
  lines.Add("VIEW_SEPARATOR=" + record[Design::kSeparator]);
  lines.Add("VIEW_DECORATION=" + record[Design::kDecoration]);
  lines.Add("VIEW_BACK=" + record[Design::kBack]);
  lines.Add("VIEW_IMAGE_TOP=" + record[Design::kImageTop]);
  lines.Add("VIEW_IMAGE_BUTTOM=" + record[Design::kImageButtom]);
  lines.Add("VIEW_IMAGE_SEPARATOR=" + record[Design::kImageSeparator]);
  lines.Add("VIEW_IMAGE_BACK=" + record[Design::kImageBack]);
  lines.Add("VIEW_COLOR_BACK=" + record[Design::kColorBack]);
  lines.Add("VIEW_COLOR_FONT=" + record[Design::kColorFont]);
  lines.Add("VIEW_COLOR_DECO_BACK=" + record[Design::kColorDecoBack]);
  return lines;
}

wxArrayString SampleRecordKeyLines(const wxString& recordTime) {
  wxArrayString lines;
  // Key and value are joined directly; no "=" is added here.
  lines.Add(record::kRecordKeys[record::kTimeKey] + recordTime);
  lines.Add(record::kRecordKeys[record::kWeatherKey] + wxString("Sun"));
  lines.Add(record::kRecordKeys[record::kPositionKey] + wxString("C"));
  return lines;
}

wxString FieldName(Field field) {
  switch (field) {
    case Design::kThema: return _("Theme");
    case Design::kSeparator: return _("Separator");
    case Design::kDecoration: return _("Decoration");
    case Design::kBack: return _("Background");
    case Design::kColorFont: return _("Font color");
    case Design::kColorBack: return _("Background color");
    case Design::kColorDecoBack: return _("Decorated area color");
    case Design::kImageSeparator: return _("Separator image");
    case Design::kImageBack: return _("Background image");
    case Design::kImageTop: return _("Decorative top picture");
    case Design::kImageButtom: return _("Decorative below picture");
    case Design::kFieldCount: break;
  }
  return wxString();
}

bool IsStorableValue(const wxString& value) {
  // One comma, equals sign, carriage return or line feed is enough to refuse the value; an empty
  // value passes.
  return value.find_first_of(",=\r\n") == wxString::npos;
}

Field FirstUnstorableField(const DesignRecord& record, Field first, Field last) {
  // Both ends are inclusive; e.g. first kSeparator and last kImageButtom skip only the theme.
  for (int field = first; field <= last; ++field) {
    if (!IsStorableValue(record[field])) return static_cast<Field>(field);
  }
  return Design::kFieldCount;
}

wxString DesignPicturePath(const wxString& path, const wxString& designDir, const wxString& diaryDir,
                           const wxString& separator) {
  wxString result = path;
  // An empty folder is skipped, and only one folder is replaced, the design folder first. E.g.
  // designDir "C:\d", path "C:\d\a.png" and separator "\" give "$(sys)\a.png", then
  // "$(sys)/a.png".
  if (!designDir.empty() && result.Contains(designDir)) {
    result.Replace(designDir, "$(sys)");
  } else if (!diaryDir.empty() && result.Contains(diaryDir)) {
    result.Replace(diaryDir, "$(user)");
  }
  if (separator != "/") result.Replace(separator, "/");
  return result;
}

}  // namespace design
