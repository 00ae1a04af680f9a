/*
 * Reads the DC's vertical mapping once and maps a logical stretch onto whole device rows. The
 * scale is user scale times logical scale.
 */
#include "render/DeviceRows.h"

#include <wx/dc.h>

#include <cmath>

DeviceRows::DeviceRows(const wxDC& dc) {
  double userX = 1;
  double userY = 1;
  double logicalX = 1;
  double logicalY = 1;
  dc.GetUserScale(&userX, &userY);
  dc.GetLogicalScale(&logicalX, &logicalY);
  m_scale = userY * logicalY;
  m_logicalOrigin = dc.GetLogicalOrigin().y;
  m_deviceOrigin = dc.GetDeviceOrigin().y;
}

std::pair<double, double> DeviceRows::WhollyWithin(double top, double height) const {
  return RowsReached(top, height, true, true);
}

std::pair<double, double> DeviceRows::RowsReached(double top, double height, bool wholeAtTop, bool wholeAtEnd) const {
  if (!IsOk()) return {top, top};
  // A hair's tolerance: an edge that falls on a row's border to within rounding is on it.
  const double firstRow = wholeAtTop ? std::ceil(ToDevice(top) - 1e-6) : std::floor(ToDevice(top) + 1e-6);
  const double endRow = wholeAtEnd ? std::floor(ToDevice(top + height) + 1e-6) : std::ceil(ToDevice(top + height) - 1e-6);
  if (endRow <= firstRow) return {top, top};
  return {ToLogical(firstRow), ToLogical(endRow)};
}
