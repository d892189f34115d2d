/*
 * Makes test pictures and runs them through libjpeg-turbo, both to produce JPEG files and to
 * decode them at one eighth for comparison. Failures are not thrown: a compression that fails
 * gives empty bytes, and a failed decoding shows in the ok flag, so callers have to look at the
 * result.
 */
#include "turbo_pictures.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace jpeg_test {

// Width and height must be at least 1, as both are used as divisors. The raw output of mt19937 is
// fixed by the standard, unlike that of the library's distributions, so a seed gives the same
// random numbers everywhere.
std::vector<uint8_t> syntheticPicture(int width, int height, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bgr(size_t(width) * height * 3);
    int cx = int(random() % uint32_t(width));
    int cy = int(random() % uint32_t(height));
    int radius = 1 + int(random() % uint32_t(std::max(width, height)));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &bgr[(size_t(y) * width + x) * 3];
            bool inside = (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius;
            int noise = int(random() % 41) - 20;
            p[0] = uint8_t(std::clamp(x * 255 / std::max(1, width - 1) + noise, 0, 255));
            // The circle gives green a hard edge, while blue runs as a ramp across the width and
            // red as a wave.
            p[1] = uint8_t(std::clamp((inside ? 220 : 40) + noise, 0, 255));
            p[2] = uint8_t(std::clamp(int(127 + 120 * std::sin(y * 0.05 + x * 0.02)) + noise, 0, 255));
        }
    }
    return bgr;
}

Bytes turboCompress(const std::vector<uint8_t>& bgr, int width, int height, int subsampling, int quality, int flags) {
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the output itself, which is why tjFree releases it.
    // The pitch of 0 means rows without padding.
    int status = tjCompress2(handle, bgr.data(), width, 0, height, TJPF_BGR, &jpeg, &size, subsampling, quality, flags);
    Bytes bytes;
    if (status == 0) bytes.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

Bytes turboCompressCmyk(int width, int height) {
    std::vector<uint8_t> cmyk(size_t(width) * height * 4, 100);
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    int status = tjCompress2(handle, cmyk.data(), width, 0, height, TJPF_CMYK, &jpeg, &size, TJSAMP_444, 90, 0);
    Bytes bytes;
    if (status == 0) bytes.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

TurboThumbnail turboEighth(const Bytes& jpeg) {
    TurboThumbnail thumbnail;
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, colourspace = 0;
    if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &thumbnail.subsampling, &colourspace) ==
        0) {
        tjscalingfactor eighth{1, 8};
        // TJSCALED rounds up, so 333 becomes 42, the same rule as for the decoder's thumbnails.
        thumbnail.width = TJSCALED(width, eighth);
        thumbnail.height = TJSCALED(height, eighth);
        thumbnail.bgr.resize(size_t(thumbnail.width) * thumbnail.height * 3);
        // The scale follows from the width and height asked for. Fast upsampling repeats chroma
        // values instead of blending neighbours.
        thumbnail.ok = tjDecompress2(handle, jpeg.data(), jpeg.size(), thumbnail.bgr.data(), thumbnail.width, 0,
                                     thumbnail.height, TJPF_BGR, TJFLAG_FASTUPSAMPLE) == 0;
    }
    tjDestroy(handle);
    return thumbnail;
}

}  // namespace jpeg_test
