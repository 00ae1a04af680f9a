#pragma once
// Page designs: the built-in design list of the interface language and the user's own list in the
// diary folder, one design per comma-separated line (format tag first), read value by value and
// built from the eleven VIEW_ key lines that a design consists of.

#include "engine/Config.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class Design : public Config {
 public:
  Design();
  ~Design() override;

  // The lines of design.cfg ("ja_JP") or design_en.cfg (any other language).
  wxArrayString LoadBuiltinDesigns() const;
  // The lines of the diary's user_design.cfg.
  wxArrayString LoadUserDesigns() const;
  // The built-in lines followed by the user lines.
  wxArrayString LoadAllDesigns() const;
  // Appends the line (with its line end) to user_design.cfg; a new file starts with the comment
  // line that names the columns. False when the file could not be written.
  bool AppendUserDesign(const wxString& line) const;
  // Replaces user_design.cfg with the content. False when the file could not be written.
  bool SaveUserDesigns(const wxString& content) const;
  // The value of one of the eleven design keys (without "=") in a design line; "" for any other
  // key, an unknown format tag or a missing field.
  wxString GetDesignLineValue(const wxString& line, const wxString& key) const;
  // A format-"3" design line ending with ",\n" from "VIEW_...=value" lines.
  wxString MakeDesignLine(const wxArrayString& keyLines) const;

  // The eleven values of a design, in the order a design line holds them after its format tag.
  enum Field {
    kThema,
    kSeparator,
    kDecoration,
    kBack,
    kColorFont,
    kColorBack,
    kColorDecoBack,
    kImageSeparator,
    kImageBack,
    kImageTop,
    kImageButtom,
    kFieldCount
  };

  // The eleven design keys in the same order.
  static const wxArrayString& DesignKeys();
};
