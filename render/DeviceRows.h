#pragma once
// Where a DC's logical rows fall on the device's rows of pixels. A print and its preview draw a page
// laid out in the printer's pixels at a fraction of them: a stretch of the page then begins and ends
// partway through a row of pixels, and what is drawn just beyond its edge shows in that row, blended
// (a row of the next page's time line at a page's foot). Drawing into the rows wholly within the
// stretch leaves no such row.

#include <utility>

class wxDC;

class DeviceRows {
 public:
  // The DC's mapping as it stands (its user and logical scale and its origins).
  explicit DeviceRows(const wxDC& dc);

  // Device rows (fractional) of a logical y, and back.
  double ToDevice(double y) const { return (y - m_logicalOrigin) * m_scale + m_deviceOrigin; }
  double ToLogical(double row) const { return (row - m_deviceOrigin) / m_scale + m_logicalOrigin; }
  // The logical units of one device row.
  double OneRow() const { return 1 / m_scale; }
  // The stretch (logical top, logical end) that the device rows lying wholly within [top, top +
  // height) cover; empty (end <= top) when no whole row lies within.
  std::pair<double, double> WhollyWithin(double top, double height) const;
  // The stretch of the device rows that [top, top + height) reaches into, as WhollyWithin at the
  // edges marked so (what lies beyond them must not show in the row they cut) and with the row an
  // edge cuts at the others.
  std::pair<double, double> RowsReached(double top, double height, bool wholeAtTop, bool wholeAtEnd) const;
  bool IsOk() const { return m_scale > 0; }

 private:
  double m_scale = 1;
  double m_logicalOrigin = 0;
  double m_deviceOrigin = 0;
};
