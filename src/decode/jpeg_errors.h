/*
 * Turns a single list of rows, each holding a name, a negative number and a message, into the
 * decoder's error constants and a table that pairs each number with its message. The list is a
 * macro that takes another macro X and applies it to every row, so constants and messages cannot
 * drift apart: a new row reaches both. Code that detects a failure returns or raises a constant,
 * and the text is only needed when a message is made. Since 0 means success, as in the result of
 * makePlainTables, no row may use it. Each row but the last must end in a backslash, or the list
 * is cut short there.
 */
#pragma once

#include <cstdint>

// Every error code of jpeg_decoder::error_code() with its text, in one table; 0 means no error.
// clang-format off
#define LUMAVISTA_JPEG_ERRORS(X)                                                                          \
    X(kTooManyHuffmanCodes,        -200, "a Huffman table has more than 255 codes")                       \
    X(kBadHuffmanSlot,             -201, "a Huffman table slot is 8 or more")                             \
    X(kShortHuffmanSegment,        -202, "a DHT segment is too short")                                    \
    X(kShortQuantisationSegment,   -203, "a DQT segment is shorter than 2 bytes")                         \
    X(kBadQuantisationId,          -204, "a quantisation table id is 4 or more")                          \
    X(kBadPrecision,               -205, "the sample precision is not 8 bits")                            \
    X(kBadHeight,                  -206, "the height is not 1 to 65535")                                  \
    X(kBadWidth,                   -207, "the width is not 1 to 65535")                                   \
    X(kTooManyFrameComponents,     -208, "the frame has more than 4 components")                          \
    X(kBadFrameLength,             -209, "the frame header's length does not match its components")       \
    X(kBadSegmentLength,           -210, "a marker segment has a length below 2")                         \
    X(kBadRestartLength,           -211, "a DRI segment's length is not 4")                               \
    X(kBadScanLength,              -212, "a scan header's length or component count is wrong")            \
    X(kUnknownScanComponent,       -213, "a scan names a component the frame does not have")              \
    X(kArithmeticCoding,           -215, "arithmetic coding is not supported")                            \
    X(kUnexpectedMarker,           -216, "a marker stands where it may not")                              \
    X(kNoStartOfImage,             -217, "no start of image")                                             \
    X(kUnsupportedFrame,           -218, "the frame type is not supported")                               \
    X(kShortQuantisationTable,     -219, "a DQT segment is shorter than its tables")                      \
    X(kTooManyAllocations,         -221, "too many allocations")                                          \
    X(kUndefinedQuantisationTable, -222, "a quantisation table is missing")                               \
    X(kBadComponentCount,          -225, "the picture has neither 1 nor 3 components")                    \
    X(kBadSampling,                -226, "the sampling factors are not supported")                        \
    X(kTooManyBlocks,              -229, "too many blocks in one MCU row")                                \
    X(kHeaderDataEnds,             -230, "the data ends before the coded data")                           \
    X(kQuantisationIdAboveThree,   -231, "a quantisation table id is above 3")                            \
    X(kZeroSampling,               -232, "a sampling factor is 0")                                        \
    X(kOutOfMemory,                -233, "out of memory")                                                 \
    X(kComponentListedTwice,       -234, "a scan lists a component twice")                                \
    X(kScanMissesComponents,       -235, "the first scan does not hold every component")                  \
    X(kNotDcFirstScan,             -236, "the first progressive scan is not a DC scan")                   \
    X(kDcTableAboveThree,          -237, "a scan names a DC table above 3")                               \
    X(kAcTableAboveThree,          -238, "a scan names an AC table above 3")                              \
    X(kUndefinedHuffmanTable,      -239, "a Huffman table is missing")                                    \
    X(kHuffmanCodesOverflow,       -240, "a Huffman table's codes do not fit their lengths")              \
    X(kTooManyHuffmanNodes,        -241, "a Huffman table needs more than 256 tree nodes")                \
    X(kDcCategoryAboveFifteen,     -242, "a DC category above 15")                                        \
    X(kTooLittleCodedData,         -243, "the file is too short for the picture's size")
// clang-format on

namespace decode {

namespace jpeg_error {

// First use of the list: the text is dropped and a row becomes a typed constant, so kBadPrecision
// turns into constexpr int32_t kBadPrecision = -205. The semicolon belongs here because the rows
// have no separator of their own.
#define LUMAVISTA_JPEG_ERROR_CODE(name, code, text) constexpr int32_t name = code;
// A name used twice in the list fails to compile here, but a number used twice does not, so a new
// row needs a check that its number is free.
LUMAVISTA_JPEG_ERRORS(LUMAVISTA_JPEG_ERROR_CODE)
#undef LUMAVISTA_JPEG_ERROR_CODE

struct Description {
    // Negative in every row, and the key to search by.
    int32_t code;
    // Points to a string literal, which lives as long as the program and must not be freed.
    const char* text;
};

// Second use of the list: the name is dropped and a row becomes one braced initializer. The comma
// after the last row is allowed in an initializer list.
#define LUMAVISTA_JPEG_ERROR_DESCRIPTION(name, code, text) {code, text},
// Rows keep the order of the list, but the position can't be computed from the code because the
// numbers have gaps: -205 is at index 5, while -215 is at index 14, as -214 is not used. The
// array's length follows from the list, and inline makes all source files that include this header
// share one array.
inline constexpr Description kDescriptions[] = {LUMAVISTA_JPEG_ERRORS(LUMAVISTA_JPEG_ERROR_DESCRIPTION)};
#undef LUMAVISTA_JPEG_ERROR_DESCRIPTION

// Stands in for numbers that have no row, and 0 is one of them.
constexpr const char* kUnknownErrorText = "unknown error";

}  // namespace jpeg_error

// The text of an error code from the table above, for messages; kUnknownErrorText for others.
const char* jpeg_error_text(int32_t code);

}  // namespace decode
