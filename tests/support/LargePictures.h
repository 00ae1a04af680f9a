#pragma once
// Large sound pictures made by a test, written row by row so that the test itself never holds
// their pixels: a photo-sized JPEG of soft gradients, and a grey PNG of one colour that packs 100
// million pixels into about 100 KB.

#include <string>

// A baseline JPEG of width x height (quality 85) at `path`; false when it cannot be written.
bool WriteLargeJpeg(const std::string& path, int width, int height);

// An 8-bit grey PNG of width x height, every pixel `grey`, at `path`; false when it cannot be written.
bool WriteLargeGreyPng(const std::string& path, int width, int height, unsigned char grey);
