#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/file_entry.h"

namespace browser {

// The reason given for a path that names a pipe, a device or a socket.
constexpr const char* kNotARegularFile = "not a regular file";

// Gives the entry new file data of fileSize + FileEntry::kFileDataPadding bytes: the file's
// bytes, then end-of-image markers, so that a decoder never runs past the buffer. When the file
// is no longer the regular file of fileSize bytes that was listed, or cannot be read whole, the
// file's part is all zeros: the picture then fails to decode instead of showing stale memory or
// half a picture. The file data stays null when no buffer could be had. True when the file's
// bytes were read whole.
bool readPictureFile(catalog::FileEntry& entry);
// The same into a buffer of the caller's, of at least fileSize + FileEntry::kFileDataPadding
// bytes, which becomes the file data (none when null).
bool readPictureFileInto(catalog::FileEntry& entry, std::unique_ptr<uint8_t[]> buffer);

// Asks the system to read the file into memory soon, without waiting for it, so that several
// files are read at once. Nothing when it cannot be opened.
void adviseReadSoon(const std::string& path);

// Points the entry at the file at path, with its size, and reads it as above. False when the
// path is not a regular file small enough to be indexed, or cannot be read whole.
bool loadPictureFile(const std::string& path, catalog::FileEntry& entry);

// Why the path cannot be read as a picture file: the system's reason when it cannot be opened
// (a folder is "Is a directory"), kNotARegularFile for a pipe or device; empty for a regular file.
std::string regularFileProblem(const std::string& path);

// The whole regular file at path, and never more bytes than its size when it was opened; false
// with the reason (as above, or too large to be a picture, or shorter than its size).
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason);

// The head of a JPEG file: its bytes up to its first scan, where the frame header and the EXIF
// segment are, without the compressed data after them. Empty for a file that is no JPEG; false
// when the path is not a regular file that can be opened.
bool readPictureHead(const std::string& path, std::vector<uint8_t>& head);

}  // namespace browser
