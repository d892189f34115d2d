#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jpeg_builder.h"

namespace jpeg_test {

// What each step of the decoder gave for one file.
struct DecodeRun {
    int32_t initError = 0;
    int beginResult = -1;
    int32_t errorCode = 0;  // after the last step that ran
    bool hasPixels = false;
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// Runs init, begin and decode_rgb on a copy of exactly the file's bytes.
DecodeRun runDecoder(const Bytes& jpeg);

// Decodes with the decoder and with the plain reference; they must agree on the error code and
// every output byte. Returns the decoder's run.
DecodeRun expectSameAsPlain(const Bytes& jpeg, const std::string& label);

// Where the coded data of a file begins: after its first scan header; the size when it has none.
size_t codedDataStart(const Bytes& jpeg);

// The pixel at (x, y) of a run, blue, green, red.
std::vector<int> pixelAt(const DecodeRun& run, int x, int y);

}  // namespace jpeg_test
