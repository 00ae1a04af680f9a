/*
 * Writes two kinds of large test image to disk one row at a time, so that only one row of pixels
 * is ever in memory. The JPEG goes through libjpeg's compressor, fed a single RGB row buffer that
 * is refilled for each line. The PNG is built by hand: length-and-CRC chunks wrapped around a zlib
 * stream of filter-prefixed grey rows. Both functions return false when the file cannot be opened
 * or the stdio stream reports an error at the end.
 */
#include "LargePictures.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Appends the low 32 bits most significant byte first, as PNG lengths and sizes require: 300
// becomes the bytes 00 00 01 2C.
void Be32(std::string& out, unsigned long value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// A PNG chunk with its length and CRC.
void PutChunk(FILE* file, const char* type, const std::string& body) {
  std::string chunk;
  Be32(chunk, body.size());
  chunk.append(type, 4).append(body);
  // The CRC covers the type and the body but not the length, so the first four bytes are skipped.
  unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(chunk.size() - 4));
  Be32(chunk, crc);
  std::fwrite(chunk.data(), 1, chunk.size(), file);
}

}  // namespace

bool WriteLargeJpeg(const std::string& path, int width, int height) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file.get());
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Red rises with x, green rises with y, and blue alternates in 64-pixel squares: at x=64, y=0
  // the sum (1+0) is odd, giving 180.
  std::vector<JSAMPLE> row(3 * static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<JSAMPLE>(x * 255 / width);
      row[3 * x + 1] = static_cast<JSAMPLE>(y * 255 / height);
      row[3 * x + 2] = static_cast<JSAMPLE>(((x / 64) + (y / 64)) % 2 ? 180 : 60);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::ferror(file.get()) == 0;
}

bool WriteLargeGreyPng(const std::string& path, int width, int height, unsigned char grey) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  std::fwrite("\x89PNG\r\n\x1a\n", 1, 8, file.get());
  std::string header;
  Be32(header, static_cast<unsigned long>(width));
  Be32(header, static_cast<unsigned long>(height));
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, no filter choice, no interlace
  PutChunk(file.get(), "IHDR", header);
  z_stream stream{};
  if (deflateInit(&stream, 9) != Z_OK) return false;
  // Each PNG row is one filter byte followed by width grey bytes.
  std::vector<unsigned char> line(1 + static_cast<size_t>(width), grey);
  line[0] = 0;  // each row's filter: none
  std::vector<unsigned char> packed(1 << 16);
  std::string data;
  // Runs height+1 times; the extra pass gives no input and uses Z_FINISH to flush what deflate
  // still holds.
  for (int y = 0; y <= height; ++y) {
    const bool last = y == height;
    stream.next_in = last ? nullptr : line.data();
    stream.avail_in = last ? 0 : static_cast<uInt>(line.size());
    // Repeats while deflate filled the whole output buffer, since more output may still be
    // pending.
    do {
      stream.next_out = packed.data();
      stream.avail_out = static_cast<uInt>(packed.size());
      deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      data.append(reinterpret_cast<const char*>(packed.data()), packed.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  PutChunk(file.get(), "IDAT", data);
  PutChunk(file.get(), "IEND", std::string());
  return std::ferror(file.get()) == 0;
}
