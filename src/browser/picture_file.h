#pragma once

#include <memory>

#include "catalog/file_entry.h"

namespace browser {

// Gives the entry new file data of fileSize + FileEntry::kFileDataPadding bytes: the file's
// bytes, then end-of-image markers, so that a decoder never runs past the buffer. When the file
// is no longer the regular file of fileSize bytes that was listed, or cannot be read whole, the
// file's part is all zeros: the picture then fails to decode instead of showing stale memory or
// half a picture. The file data stays null when no buffer could be had. True when the file's
// bytes were read whole.
bool readPictureFile(FileEntry& entry);
// The same into a buffer of the caller's, of at least fileSize + FileEntry::kFileDataPadding
// bytes, which becomes the file data (none when null).
bool readPictureFileInto(FileEntry& entry, std::unique_ptr<uint8_t[]> buffer);

// Points the entry at the file at path, with its size, and reads it as above. False when the
// path is not a regular file small enough to be indexed, or cannot be read whole.
bool loadPictureFile(const std::string& path, FileEntry& entry);

}  // namespace browser
