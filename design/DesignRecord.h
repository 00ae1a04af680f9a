#pragma once
// The design that the design editor holds: eleven values in design-line order, and the lines that
// it becomes (the design keys for the settings and the design list, the view lines of its preview,
// the sample record shown in the preview). Also the form in which a design names a picture.

#include "engine/Index.h"
#include "render/Design.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>

namespace design {

// The eleven values of a design, in the order of a design line and of the design editor's grid
// columns.
using Field = Design::Field;
using DesignRecord = std::array<wxString, Design::kFieldCount>;

// "VIEW_THEMA=<theme>" ... "VIEW_IMAGE_BUTTOM=<bottom picture>", in field order.
wxArrayString KeyLines(const DesignRecord& record);

// The thirteen view lines of the preview page: one record per pane, the moon as a picture, the
// weather picture transparent, then the design without its theme.
wxArrayString PreviewLines(const DesignRecord& record);

// The key lines of the record the preview shows: its time, the weather "Sun", the picture position
// "C"; every other field empty.
wxArrayString SampleRecordKeyLines(const wxString& recordTime);

// The lines of the diary's design list (user_design.cfg) as the editor shows them. False when the
// file stands there but cannot be read (no rights, a read error, a folder in its place): its
// designs are then unknown and the file must not be written over. A missing file is an empty list.
bool ReadUserDesignList(Index& index, wxArrayString& lines);

// The field's name as the editor's messages name it (translated).
wxString FieldName(Field field);

// False for a value that a design cannot keep: a design line separates its values by "," and a
// key line ends its value at "=", and neither may span lines.
bool IsStorableValue(const wxString& value);

// The first of the fields [first, last] whose value cannot be kept; Design::kFieldCount when all can.
Field FirstUnstorableField(const DesignRecord& record, Field first = Design::kThema, Field last = Design::kImageButtom);

// A chosen picture as a design names it: the program's design folder becomes "$(sys)", or else the
// diary folder becomes "$(user)"; the native separator becomes "/".
wxString DesignPicturePath(const wxString& path, const wxString& designDir, const wxString& diaryDir,
                           const wxString& separator);

}  // namespace design
