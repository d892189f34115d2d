#pragma once

#include <cstdint>

#include "catalog/file_entry.h"
#include "decode/decode_thumbnail.h"

namespace browser {

// Texts of the common::FileFormatException that thumbnail creation throws and catches itself.
constexpr const char* kCannotBeginText = "Cannot begin JPEG decoding";
constexpr const char* kDecodingErrorText = "Error during JPEG decoding";

// Makes the entry's thumbnail from its file data (fileSize bytes; the padding behind them is not
// read): the picture at one eighth of its size, blue, green, red. thumbnailMade tells whether it
// worked. A picture whose coded data failed half-way keeps what was decoded, but has no
// thumbnail made. Returns the decoder's error code, 0 when it reported none. Throws nothing.
// With a store, the pixels go into its block when it is large enough.
int32_t makeThumbnail(catalog::FileEntry& entry, decode::ThumbnailStore* store = nullptr);

}  // namespace browser
