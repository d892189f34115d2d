#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/pixel_buffer.h"

// Whole pictures of picture files held in memory, one reader per format: the stored colour
// values as red, green, blue, rows packed, alpha dropped, no gamma or colour management.
namespace pictures {

// Where a reader puts a picture: room for width x height x 3 bytes, or null when there is none.
class PixelStorage {
public:
    virtual uint8_t* allocate(int32_t width, int32_t height) = 0;

protected:
    ~PixelStorage() = default;
};

class PictureReader {
public:
    virtual ~PictureReader() = default;
    // The format, as messages name it: "JPEG", "PNG", "GIF".
    virtual const char* format() const = 0;
    // Whether the bytes begin as the format's files do.
    virtual bool recognises(const uint8_t* bytes, size_t size) const = 0;
    // Reads the picture into storage; false with the reason when there is no picture to be had.
    virtual bool read(const uint8_t* bytes, size_t size, PixelStorage& storage, std::string& reason) const = 0;
};

const PictureReader& jpegReader();
const PictureReader& pngReader();
const PictureReader& gifReader();

// The reader of the format the bytes begin as; null when none knows them.
const PictureReader* readerFor(const uint8_t* bytes, size_t size);

// A picture read into a new buffer; null with the reason.
std::unique_ptr<common::PixelBuffer> readPicture(const PictureReader& reader, const uint8_t* bytes, size_t size,
                                         std::string& reason);

// A JPEG picture decoded at a reduced size by the decoder itself (an eighth to the whole of each
// side): the smallest size it offers that still covers a box of boxWidth x boxHeight with the
// picture's proportions, or the whole picture when that is smaller than the box. Red, green,
// blue; null with the reason. Far cheaper than the whole picture for a small box.
std::unique_ptr<common::PixelBuffer> readJpegCovering(const uint8_t* bytes, size_t size, int boxWidth, int boxHeight,
                                              std::string& reason);

// A JPEG file of the picture (blue, green, red with blueFirst, else red, green, blue) at a quality
// of 1 to 100, chroma halved both ways; false when it cannot be made.
bool compressJpeg(const common::PixelBuffer& picture, bool blueFirst, int quality, std::vector<uint8_t>& bytes);

// The reason given for bytes no reader knows.
constexpr const char* kNotAPicture = "not a JPEG, PNG or GIF picture";

}  // namespace pictures
