// thumb: the DC-only thumbnail of one JPEG file, as indexing makes it, written as a picture file.
#include <cstdint>
#include <cstdio>

#include "catalog/file_entry.h"
#include "cli/commands.h"
#include "cli/picture_files.h"
#include "decode/decode_thumbnail.h"
#include "decode/jpeg_decoder.h"

namespace cli {

int runThumb(const Arguments& arguments) {
    if (arguments.size() != 2) return usageError("thumb");
    const std::string& input = arguments[0];
    const std::string& output = arguments[1];
    // Checked before the input is read or decoded, so an output name that cannot be used ends at
    // once with the usage exit code rather than the failure code.
    if (!checkOutputName(output)) return kExitUsage;
    catalog::FileEntry entry;
    if (!loadPictureFileOrReport(input, entry)) return kExitFailure;
    decode::DecodedThumbnail thumbnail = decode::decodeThumbnail(entry.fileData.get(), entry.fileSize);
    // An error code of 0 is not enough: without pixels there is nothing to write, so that counts
    // as a failure too.
    if (thumbnail.errorCode != 0 || !thumbnail.pixels) {
        std::fprintf(stderr, "lumavista-cli: %s: JPEG decoder error %d (%s)\n", input.c_str(), thumbnail.errorCode,
                     decode::jpeg_error_text(thumbnail.errorCode));
        return kExitFailure;
    }
    // release() gives up the thumbnail's hold on the pixel array, so that only the picture answers
    // for it from here on.
    common::PixelBuffer picture(thumbnail.width, thumbnail.height, thumbnail.pixels.release(), true);
    return writePicture(output, picture, ByteOrder::BlueGreenRed) ? kExitSuccess : kExitFailure;
}

}  // namespace cli
