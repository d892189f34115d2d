/*
 * Turns an entry's file data into its thumbnail, reporting failure through the entry's flag and
 * the returned code.
 */
#include "browser/make_thumbnail.h"

#include "common/exceptions.h"

namespace browser {

int32_t makeThumbnail(catalog::FileEntry& entry, decode::ThumbnailStore* store) {
    entry.thumbnailMade = true;
    decode::DecodedThumbnail thumbnail;
    try {
        thumbnail = decode::decodeThumbnail(entry.fileData.get(), entry.fileData ? entry.fileSize : 0, store);
        // Thrown only after the result is assigned, so pixels decoded before an error survive the
        // catch and still reach the entry below, with the flag cleared.
        if (!thumbnail.begun) throw common::FileFormatException(kCannotBeginText);
        if (thumbnail.errorCode != 0) throw common::FileFormatException(kDecodingErrorText);
    } catch (const common::FileFormatException&) {
        entry.thumbnailMade = false;
    }
    if (!thumbnail.pixels) {
        entry.thumbnailMade = false;
        return thumbnail.errorCode;
    }
    entry.picture =
        std::make_unique<common::PixelBuffer>(thumbnail.width, thumbnail.height, thumbnail.pixels.release(), true);
    return thumbnail.errorCode;
}

}  // namespace browser
