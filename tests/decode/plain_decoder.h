#pragma once

// The coded data decoded the plain, slow way: a 32-bit bit buffer with a 16-bit window that
// fetches two bytes at a time, one 8-bit look-up and a tree walked bit by bit per code, every
// AC code decoded on its own, and the restart marker searched from where that reader stands.
// The decoder's fast paths must give the same bytes and the same error codes.
#include <cstdint>
#include <vector>

#include "decode/jpeg_decoder.h"

namespace jpeg_test {

struct PlainPicture {
    std::vector<uint8_t> pixels;  // blue, green, red; rows not reached stay zero
    int32_t width = 0;
    int32_t height = 0;
    int32_t errorCode = 0;
};

// Decodes from the state of a decoder whose begin succeeded: its tables, layout and the first
// byte of coded data. The decoder itself is not changed.
PlainPicture decodePlainly(const decode::jpeg_decoder& begun);

}  // namespace jpeg_test
