#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/pixel_buffer.h"

namespace album {

// Sharper thumbnails of small photos. The catalogue keeps an eighth of a picture each way: for
// a 640 x 480 photo 80 x 60 pixels, which the album view would blow up to 128 and more. Such a
// picture is decoded again from its file, at the album view's largest box, by the prefetch
// thread between the rows it prepares, and kept in a table of the catalogue's own, so that the
// next start finds it. A file that is gone or cannot be read keeps the catalogue's thumbnail.
namespace album_sharp {

// The largest thumbnail box of the album view (Huge), in logical pixels.
constexpr uint32_t kLargestBox = 224;

// Whether a thumbnail of width x height, fitted into a box at scale device pixels per logical
// pixel, would be drawn larger than it is.
bool tooSmall(int32_t width, int32_t height, uint32_t boxWidth, uint32_t boxHeight, int scale);

// What decoding a sharp thumbnail needs, copied: the records may go while it waits.
struct Job {
    int32_t guid = 0;
    std::string path;
    int scale = 1;  // device pixels per logical pixel of the view that asked
    // The file's as the catalogue knows it: an edited picture keeps its guid.
    int32_t modificationDate = 0;
};

// A sharp thumbnail: its pixels, blue, green, red, as the picture is stored in its file (not
// turned upright, as the catalogue's thumbnails are not), and the JPEG file the catalogue keeps.
struct Sharp {
    std::unique_ptr<common::PixelBuffer> picture;
    std::vector<uint8_t> jpeg;
};

// Any thread: the job's picture file decoded to fit the largest box at its scale (the whole
// picture when that is smaller); no picture when the file is gone or is no readable JPEG.
Sharp decode(const Job& job);
// Any thread: the pixels of a sharp thumbnail the catalogue kept; null when they cannot be read.
std::unique_ptr<common::PixelBuffer> picture(const std::vector<uint8_t>& jpeg);

}  // namespace album_sharp

}  // namespace album
