#pragma once

// Pictures made and decoded with libjpeg-turbo's TurboJPEG API, to check the decoder against.
#include <cstdint>
#include <vector>

#include "jpeg_builder.h"

namespace jpeg_test {

// A picture with gradients, hard-edged shapes and fine noise (fixed per seed): blue, green, red.
std::vector<uint8_t> syntheticPicture(int width, int height, uint32_t seed);

// JPEG from blue, green, red pixels; subsampling is a TJSAMP_ value, flags TJFLAG_ values.
Bytes turboCompress(const std::vector<uint8_t>& bgr, int width, int height, int subsampling, int quality,
                    int flags = 0);
// A four-component (CMYK) JPEG.
Bytes turboCompressCmyk(int width, int height);

struct TurboThumbnail {
    std::vector<uint8_t> bgr;
    int width = 0;
    int height = 0;
    int subsampling = 0;  // TJSAMP_ value of the file
    bool ok = false;
};

// libjpeg-turbo's decoding at one eighth, blue, green, red, chroma upsampled by replication.
TurboThumbnail turboEighth(const Bytes& jpeg);

}  // namespace jpeg_test
