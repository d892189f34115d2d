#pragma once

#include <memory>
#include <string>

#include "catalog/file_entry.h"
#include "common/pixel_buffer.h"

// Reading and writing picture files for the commands.
namespace cli {

enum class ByteOrder { RedGreenBlue, BlueGreenRed };
enum class PictureFormat { Png, Ppm, Jpeg };

// The format an output file name asks for by its extension, in any letter case: ".png",
// ".ppm", ".jpg" or ".jpeg"; PNG for a name without an extension. False for any other.
bool outputFormat(const std::string& path, PictureFormat& format);
// Whether the commands can write a file of that name; when not, says so on standard error.
bool checkOutputName(const std::string& path);

// A JPEG, PNG or GIF picture file, known by its first bytes, as red, green, blue; null on
// failure, with the reason. Only a regular file is read, and never more than its size.
std::unique_ptr<common::PixelBuffer> readPicture(const std::string& path, std::string& reason);

// Why a file that could not be read as a picture is unreadable: the system's reason when it
// cannot be opened or is no regular file, else notAPicture.
std::string unreadableReason(const std::string& path, const std::string& notAPicture);

// Points the entry at the file and reads it whole, as indexing does; when that fails, says why
// on standard error and returns false.
bool loadPictureFileOrReport(const std::string& path, catalog::FileEntry& entry);

// Writes the picture in the format its name asks for. On failure says why on standard error
// and returns false; a regular file that was begun is removed, so that no truncated picture is
// left behind.
bool writePicture(const std::string& path, const common::PixelBuffer& picture, ByteOrder order);

}  // namespace cli
