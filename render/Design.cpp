#include "render/Design.h"

#include <wx/filefn.h>
#include <wx/translation.h>

namespace {

// The four pictures are the last values of a design.
bool IsPictureField(int field) { return field >= Design::kImageSeparator; }

// A design value cannot carry the field or line separators of its line; they are dropped so that a
// stray comma in a name cannot shift every later value.
wxString CleanDesignValue(wxString value) {
  value.Replace(",", "");
  value.Replace("\r", "");
  value.Replace("\n", "");
  return value;
}

}  // namespace

Design::Design() = default;
Design::~Design() = default;

const wxArrayString& Design::DesignKeys() {
  static const wxArrayString keys = [] {
    wxArrayString list;
    for (const char* key : {"VIEW_THEMA", "VIEW_SEPARATOR", "VIEW_DECORATION", "VIEW_BACK",
                            "VIEW_COLOR_FONT", "VIEW_COLOR_BACK", "VIEW_COLOR_DECO_BACK",
                            "VIEW_IMAGE_SEPARATOR", "VIEW_IMAGE_BACK", "VIEW_IMAGE_TOP",
                            "VIEW_IMAGE_BUTTOM"}) {
      list.Add(key);
    }
    return list;
  }();
  return keys;
}

wxArrayString Design::LoadBuiltinDesigns() const {
  return ReadConfigLines(GetLanguage() == "ja_JP" ? m_designCfgPath : m_designEnCfgPath);
}

wxArrayString Design::LoadUserDesigns() const { return ReadConfigLines(m_userDesignCfgPath); }

wxArrayString Design::LoadAllDesigns() const {
  wxArrayString all = LoadBuiltinDesigns();
  for (const wxString& line : LoadUserDesigns()) all.Add(line);
  return all;
}

bool Design::AppendUserDesign(const wxString& line) const {
  if (wxFileExists(m_userDesignCfgPath)) return AppendText(m_userDesignCfgPath, line);
  wxString comment = _("# format,thema,background_image,top_image,buttom_image,");
  // The readers skip the line only when it starts with "#", whatever the catalogue made of it.
  if (!comment.StartsWith("#")) comment = "# " + comment;
  return WriteText(m_userDesignCfgPath, comment + "\n" + line);
}

bool Design::SaveUserDesigns(const wxString& content) const { return WriteText(m_userDesignCfgPath, content); }

wxString Design::GetDesignLineValue(const wxString& line, const wxString& key) const {
  const int wanted = DesignKeys().Index(key, true);
  if (wanted == wxNOT_FOUND) return wxString();

  const wxString tag = GetToken(line, ",", 0);
  // Values follow the format tag: field f is token f + 1.
  wxString values[kFieldCount];
  if (tag == "2" || tag == "3") {
    for (int field = kThema; field < kFieldCount; ++field) values[field] = GetToken(line, ",", field + 1);
  } else if (tag == "1") {
    values[kThema] = GetToken(line, ",", 1);
    values[kSeparator] = "NULL";
    values[kDecoration] = "YES";
    values[kBack] = "COLOR";
    values[kColorFont] = "#000000";
    values[kColorBack] = GetToken(line, ",", 2);
    values[kColorDecoBack] = "#FFFFFF";
    values[kImageTop] = GetToken(line, ",", 3);
    values[kImageButtom] = GetToken(line, ",", 4);
  } else {
    return wxString();
  }

  wxString value = values[wanted];
  if (!IsPictureField(wanted)) return value;
  value.Replace("\\", "/");
  // Older lists named pictures relative to the program folder, whose "design" folder now lies in
  // the design folder; such paths are rewritten to the placeholder of the design folder.
  if ((tag == "1" || tag == "2") && wxFileExists(value) &&
      wxFileExists(wxGetCwd() + m_separator + value)) {
    value.Replace("design", "$(sys)");
  }
  return value;
}

wxString Design::MakeDesignLine(const wxArrayString& keyLines) const {
  const wxArrayString& keys = DesignKeys();
  wxString values[kFieldCount];
  for (const wxString& line : keyLines) {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (line.Contains(keys[i] + "=")) {
        values[i] = CleanDesignValue(GetToken(line, "=", 1));
        break;
      }
    }
  }
  wxString result = "3";
  for (const wxString& value : values) result << "," << value;
  result << ",\n";
  return result;
}
