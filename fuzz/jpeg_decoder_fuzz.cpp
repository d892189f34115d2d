// The thumbnail decoder on any bytes: init, begin (twice), decode_rgb, release (twice). Every
// error it reports must be one of its table, with a text.
#include <cstdint>
#include <cstring>
#include <memory>

#include "decode/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > size_t(INT32_MAX)) return 0;
    decode::JpegDecoderStream stream(int32_t(size), data);
    decode::jpeg_decoder decoder;
    decoder.init(&stream);
    if (decoder.error_code() == 0 && decoder.begin() == 0 && decoder.begin() == 0) {
        int32_t width = 0;
        int32_t height = 0;
        std::unique_ptr<uint8_t[]> pixels(decoder.decode_rgb(width, height));
        if (pixels) {
            // Touch every byte so that the sanitizers see any write beyond the buffer.
            volatile uint8_t sum = 0;
            for (int64_t i = 0; i < int64_t(width) * height * 3; ++i) sum = sum + pixels[i];
        }
    }
    if (decoder.error_code() != 0 &&
        decode::jpeg_error_text(decoder.error_code()) == decode::jpeg_error::kUnknownErrorText)
        __builtin_trap();
    decoder.release();
    decoder.release();
    return 0;
}
