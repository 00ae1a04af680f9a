#include "engine/Inport.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

bool MakeFolderIfMissing(const wxString& path) {
  if (wxDirExists(path)) return true;
  wxLogNull quiet;
  return wxFileName::Mkdir(path, 0777) || wxDirExists(path);
}

}  // namespace

Inport::Inport() = default;
Inport::~Inport() = default;

bool Inport::ImportRecordImages(const wxString& id, const wxString& time, const wxString& dispName,
                                const wxString& orgName, int limit, const wxString& sourceFolder,
                                wxString& newDisp, wxString& newOrg, bool* leftOut) {
  if (leftOut) *leftOut = false;
  if (id.empty() && time.empty()) return false;
  if (sourceFolder.empty() && dispName.empty() && orgName.empty()) return false;
  // The names and the time come from the imported file: nothing is made or copied for a record
  // whose id, time or picture names could lead outside its picture folder.
  wxDateTime date;
  if (!IsDecimalId(id) || !TimeIsDate(time, date)) return false;
  if (!dispName.empty() && !IsPlainFileName(dispName)) return false;
  if (!orgName.empty() && !IsPlainFileName(orgName)) return false;

  const wxString year = date.Format("%Y");
  if (!MakeFolderIfMissing(m_diaryDir) || !MakeFolderIfMissing(m_dataDir) ||
      !MakeFolderIfMissing(GetDataPath(year)) || !MakeFolderIfMissing(GetImageDirOfYear(year))) {
    return false;
  }

  const wxString sourceDisp = sourceFolder + dispName;
  wxString sourceOrg = sourceFolder + orgName;
  const bool haveDisp = !dispName.empty() && wxFileName::FileExists(sourceDisp);
  const bool haveOrg = !orgName.empty() && wxFileName::FileExists(sourceOrg);
  auto leave = [leftOut] {
    if (leftOut) *leftOut = true;
    return false;
  };
  // A record that names a picture the folder does not hold is left out as well.
  if (!haveDisp && !haveOrg) return dispName.empty() && orgName.empty() ? false : leave();

  wxString originalName = orgName;
  if (haveDisp && haveOrg) {
    const int side = limit == -1 ? 0 : GetImageMaxSide(sourceDisp);
    // A display picture that cannot be measured is remade from the original like a larger one.
    if (limit == -1 || (side > 0 && side <= limit)) {
      return (CopyPictureReplacing(sourceOrg, MakeOriginalImagePath(id, time, orgName)) &&
              CopyPictureReplacing(sourceDisp, MakeLinkImagePath(id, time, dispName))) ||
             leave();
    }
  } else if (haveDisp) {
    // The display picture is all there is: it stands in for the original too.
    originalName = dispName;
    sourceOrg = sourceDisp;
  }

  const wxString orgPath = MakeOriginalImagePath(id, time, originalName);
  wxString linkPath = MakeLinkImagePath(id, time, originalName);
  if (limit == -1) {
    if (!CopyPictureReplacing(sourceOrg, orgPath)) return leave();
    // No limit: the display picture is an unscaled copy of the original.
    newDisp = CopyPictureReplacing(sourceOrg, linkPath) ? linkPath.AfterLast(m_separatorChar).Lower() : wxString();
  } else {
    // The display copy first: a picture that cannot be read or fitted leaves no file behind, and
    // never stands whole as its own display copy.
    const wxString display = CopyImageLimited(sourceOrg, linkPath, limit);
    if (display.empty()) return leave();
    if (!CopyPictureReplacing(sourceOrg, orgPath)) {
      DeleteImageFiles(time, display, wxString());
      return leave();
    }
    newDisp = display;
  }
  newOrg = orgPath.AfterLast(m_separatorChar).Lower();
  return true;
}
