// JPEG files written through TurboJPEG, chroma halved both ways, as most cameras store them.
#include <turbojpeg.h>

#include "decode/pictures/picture_reader.h"

namespace pictures {

bool compressJpeg(const common::PixelBuffer& picture, bool blueFirst, int quality, std::vector<uint8_t>& bytes) {
    if (picture.pixelCount() == 0) return false;
    tjhandle compressor = tjInitCompress();
    if (!compressor) return false;
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const bool compressed = tjCompress2(compressor, picture.pixels, picture.width, picture.stride, picture.height,
                                        blueFirst ? TJPF_BGR : TJPF_RGB, &jpeg, &size, TJSAMP_420, quality, 0) == 0;
    if (compressed) bytes.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(compressor);
    return compressed;
}

}  // namespace pictures
