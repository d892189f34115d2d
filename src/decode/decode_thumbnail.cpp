/*
 * Decodes a JPEG in memory through the decoder's fixed call order and settles who owns the pixel
 * block afterwards.
 */
#include "decode/decode_thumbnail.h"

#include "decode/jpeg_decoder.h"

namespace decode {

DecodedThumbnail decodeThumbnail(const uint8_t* data, int32_t size, ThumbnailStore* store) {
    DecodedThumbnail result;
    JpegDecoderStream stream(size, data);
    jpeg_decoder decoder;
    decoder.init(&stream);
    if (decoder.error_code() == 0 && decoder.begin() == 0) {
        result.begun = true;
        uint8_t* block = store ? store->pixels.get() : nullptr;
        result.pixels.reset(decoder.decode_rgb(result.width, result.height, block, block ? store->bytes : 0));
        // The decoder used the lent block, which result now owns too; the store lets go so that it
        // is not freed twice.
        if (block && result.pixels.get() == block) {
            store->pixels.release();
        } else if (store && result.pixels) {
            // The old block did not serve and is freed; bytes now describes the new one.
            store->pixels.reset();
            store->bytes = size_t(result.width) * size_t(result.height) * 3;
        }
    }
    result.errorCode = decoder.error_code();
    decoder.release();
    return result;
}

}  // namespace decode
