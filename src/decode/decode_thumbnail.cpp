#include "decode/decode_thumbnail.h"

#include "decode/jpeg_decoder.h"

namespace decode {

DecodedThumbnail decodeThumbnail(const uint8_t* data, int32_t size) {
    DecodedThumbnail result;
    JpegDecoderStream stream(size, data);
    jpeg_decoder decoder;
    decoder.init(&stream);
    if (decoder.error_code() == 0 && decoder.begin() == 0) {
        result.begun = true;
        result.pixels.reset(decoder.decode_rgb(result.width, result.height));
    }
    result.errorCode = decoder.error_code();
    decoder.release();
    return result;
}

}  // namespace decode
