#pragma once

#include <string>
#include <vector>

#include "common/pixel_buffer.h"

namespace image {

// A copy of the picture the image view shows, written as a new file the user names.
namespace picture_copy {

enum class Format { Jpeg, Png };
constexpr int kJpegQuality = 92;

// The format the name asks for by its extension, in any letter case: ".jpg" or ".jpeg" JPEG,
// ".png" PNG; false for any other name.
bool formatOf(const std::string& path, Format& format);

// The copy's bytes: the picture (red, green, blue, rows packed) as a JPEG of quality 92 that
// carries the EXIF segment of the original file with the orientation set to 1 (the pixels are
// upright already), or as a PNG. False when it cannot be encoded.
bool encode(const common::PixelBuffer& picture, Format format, const std::string& originalPath,
            std::vector<unsigned char>& bytes);

// Writes the copy as a whole new file at path (beside its name first, renamed when complete);
// false with the reason when it cannot be encoded or written, leaving no partial file.
bool write(const common::PixelBuffer& picture, const std::string& originalPath, const std::string& path,
           std::string& reason);

}  // namespace picture_copy

}  // namespace image
