#pragma once

#include <memory>
#include <string>

#include "common/pixel_buffer.h"

// Reading and writing picture files for the commands, through the toolkit's image handlers.
namespace cli {

enum class ByteOrder { RedGreenBlue, BlueGreenRed };

// Any picture file the handlers know (JPEG, PNG, GIF), as red, green, blue; null on failure.
std::unique_ptr<PixelBuffer> readPicture(const std::string& path);

// Writes PNG, or binary PPM when the path ends in ".ppm". On failure says why on standard
// error and returns false; a regular file that was begun is removed, so that no truncated
// picture is left behind.
bool writePicture(const std::string& path, const PixelBuffer& picture, ByteOrder order);

}  // namespace cli
