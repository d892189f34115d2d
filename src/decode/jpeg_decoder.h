#pragma once

#include <cstdint>

#include "decode/jpeg_decoder_stream.h"

// Error codes of jpeg_decoder::error_code(); 0 means no error.
namespace jpeg_error {
// clang-format off
constexpr int32_t kTooManyHuffmanCodes = -200;         // a Huffman table has more than 255 codes
constexpr int32_t kBadHuffmanSlot = -201;              // a Huffman table's slot is 8 or more
constexpr int32_t kShortHuffmanSegment = -202;         // a DHT segment is shorter than 2 bytes or than its tables
constexpr int32_t kShortQuantisationSegment = -203;    // a DQT segment is shorter than 2 bytes
constexpr int32_t kBadQuantisationId = -204;           // a DQT table id is 4 or more
constexpr int32_t kBadPrecision = -205;                // the sample precision is not 8
constexpr int32_t kBadHeight = -206;                   // the height is not 1 to 8192
constexpr int32_t kBadWidth = -207;                    // the width is not 1 to 8192
constexpr int32_t kTooManyFrameComponents = -208;      // the frame has more than 4 components
constexpr int32_t kBadFrameLength = -209;              // the frame header's length does not match its components
constexpr int32_t kBadSegmentLength = -210;            // a skipped marker segment has a length below 2
constexpr int32_t kBadRestartLength = -211;            // a DRI segment's length is not 4
constexpr int32_t kBadScanLength = -212;               // a scan header's length or component count is wrong
constexpr int32_t kUnknownScanComponent = -213;        // a scan names a component that the frame does not have
constexpr int32_t kArithmeticCoding = -215;            // a SOF9 frame or a DAC segment
constexpr int32_t kUnexpectedMarker = -216;            // TEM, JPG or RSTn between segments; no scan where it should be
constexpr int32_t kNoStartOfImage = -217;              // no start of image followed by a marker in the first 513 bytes
constexpr int32_t kUnsupportedFrame = -218;            // the frame is not of type SOF0, SOF1, SOF2 or SOF9
constexpr int32_t kShortQuantisationTable = -219;      // a DQT segment is shorter than its tables
constexpr int32_t kTooManyAllocations = -221;          // all allocation slots are in use
constexpr int32_t kUndefinedQuantisationTable = -222;  // a scan component's quantisation table was never defined
constexpr int32_t kBadComponentCount = -225;           // the picture has neither 1 nor 3 components
constexpr int32_t kBadSampling = -226;                 // the sampling factors are none of the colour modes
constexpr int32_t kRestartMarkerMissing = -228;        // the expected restart marker was not found
constexpr int32_t kTooManyBlocks = -229;               // more than 6144 blocks in one MCU row
constexpr int32_t kHeaderDataEnds = -230;              // the data ends before the coded data begins
constexpr int32_t kQuantisationIdAboveThree = -231;    // a frame component names a quantisation table id above 3
constexpr int32_t kZeroSampling = -232;                // a one-component picture has a sampling factor of 0
constexpr int32_t kOutOfMemory = -233;                 // a memory allocation failed
constexpr int32_t kComponentListedTwice = -234;        // a scan lists one component twice
constexpr int32_t kScanMissesComponents = -235;        // the first scan does not hold every component of the frame
constexpr int32_t kNotDcFirstScan = -236;              // a progressive picture's first scan is not its first DC scan
constexpr int32_t kDcTableAboveThree = -237;           // a scan names a DC table above 3
constexpr int32_t kAcTableAboveThree = -238;           // a scan names an AC table above 3
constexpr int32_t kUndefinedHuffmanTable = -239;       // a scan names a Huffman table that was never defined
constexpr int32_t kHuffmanCodesOverflow = -240;        // Huffman counts whose codes do not fit their lengths
constexpr int32_t kTooManyHuffmanNodes = -241;         // a Huffman table needs more than 256 tree nodes
constexpr int32_t kDcCategoryAboveFifteen = -242;      // the coded data holds a DC category above 15
// clang-format on
}  // namespace jpeg_error

// A short English description of an error code, for messages; "unknown error" for others.
const char* jpeg_error_text(int32_t code);

// The Huffman lookup of one table slot. lookup, code_length and nodes decode one value the plain
// way; wide decodes a code with its extra bits (and for AC tables several codes) in one look-up.
struct jpeg_huffman_lookup {
    // DC codes come once a block, AC codes many times: the DC table is kept small for the cache.
    static constexpr int kDcWideBits = 10;
    static constexpr int kAcWideBits = 11;

    int16_t lookup[256] = {};       // by the next 8 bits: the value (0 or more) or a tree node (negative)
    uint8_t code_length[256] = {};  // by value
    int16_t nodes[512] = {};        // node n: the child for a 1-bit at -n - 1, for a 0-bit at -n
    // The value that every 8-bit completion of a shorter prefix gives, or -1; prefix p of r bits
    // lies at (1 << r) - 1 + p.
    int16_t prefix_value[511] = {};
    bool wide_ready = false;
    uint32_t wide[1 << kAcWideBits] = {};  // by the next kDcWideBits or kAcWideBits bits; see jpeg_huffman.h
};

// The thumbnail decoder: sequential Huffman-coded 8-bit JPEG (and the first DC scan of a
// progressive one) to a picture one eighth the size, one pixel per 8 x 8 block from its DC
// coefficient alone. One fixed-size record, meant to sit on its caller's stack; every
// variable-size buffer comes from its allocation table. Errors are codes, never exceptions.
//
// Use: init(stream); if error_code() == 0 and begin() == 0, decode_rgb(w, h) gives w x h pixels
// (blue, green, red, owned by the caller, delete[]); check error_code() again; release().
struct jpeg_decoder {
    static constexpr int32_t kMaxSize = 8192;
    static constexpr int32_t kMaxComponents = 4;
    static constexpr int32_t kHuffmanSlots = 8;
    static constexpr int32_t kMaxBlocksPerRow = 6144;
    static constexpr int32_t kMaxAllocations = 100;
    static constexpr int32_t kMcuBlockRoom = 10;

    jpeg_decoder() = default;
    // A copy would free the same allocations twice.
    jpeg_decoder(const jpeg_decoder&) = delete;
    jpeg_decoder& operator=(const jpeg_decoder&) = delete;

    // Reads up to the frame header. Always returns; a failure leaves its code in error_code().
    void init(jpeg_decoder_stream* source);
    int32_t error_code() const { return error; }
    // 0 on success (at once when begin already succeeded), -1 on failure.
    int begin();
    // The picture at one eighth, rows from the top, width x 3 bytes each; output_width and
    // output_height receive its size. After a failure the rows not decoded are zero. Null (and
    // sizes 0) when begin has not succeeded or the rows are all decoded.
    uint8_t* decode_rgb(int32_t& output_width, int32_t& output_height);
    // Closes the stream and frees every allocation; harmless to repeat. Never frees decode_rgb's output.
    void release();

    // Frame.
    int32_t image_width = 0;
    int32_t image_height = 0;
    jpeg_decoder_stream* stream = nullptr;  // not owned
    bool progressive = false;

    // Table store: slots 0-3 hold DC tables 0-3, slots 4-7 AC tables 0-3.
    uint8_t* huffman_counts[kHuffmanSlots] = {};  // 17 bytes: codes of each length 1-16 (entry 0 unused)
    uint8_t* huffman_values[kHuffmanSlots] = {};  // 256 bytes
    int16_t* quantisation[4] = {};                // 64 values in file (zig-zag) order

    int32_t colour_mode = 0;
    int32_t frame_components = 0;
    int32_t component_h[kMaxComponents] = {};
    int32_t component_v[kMaxComponents] = {};
    int32_t component_quantisation[kMaxComponents] = {};
    int32_t component_id[kMaxComponents] = {};
    int32_t component_width_blocks[kMaxComponents] = {};
    int32_t component_height_blocks[kMaxComponents] = {};

    // Scan.
    int32_t scan_components = 0;
    int32_t scan_component[kMaxComponents] = {};  // frame component of each scan component
    int32_t component_dc_slot[kMaxComponents] = {};
    int32_t component_ac_slot[kMaxComponents] = {};
    int32_t spectral_start = 0;
    int32_t spectral_end = 0;
    int32_t successive_high = 0;
    int32_t successive_low = 0;

    // MCU geometry of the scan.
    int32_t mcu_width = 0;  // pixels, 8 or 16
    int32_t mcu_height = 0;
    int32_t blocks_per_mcu = 0;
    int32_t blocks_per_mcu_row = 0;
    int32_t mcus_per_row = 0;
    int32_t mcu_rows = 0;
    int32_t mcu_block_component[kMcuBlockRoom] = {};

    // Row state.
    int32_t source_lines_left = 0;
    int32_t mcu_lines_left = 0;

    int32_t line_bytes_per_pixel = 0;
    int32_t line_buffer_size = 0;

    void* allocations[kMaxAllocations] = {};
    jpeg_huffman_lookup* huffman_lookup[kHuffmanSlots] = {};

    // Readers. The header reader reads in_position byte by byte. The entropy reader holds the
    // coded bits ahead in bit_buffer, next bit at the top; it counts what it stuffed and filled
    // since interval_start so that a restart can find where a 16-bit reader would stand.
    const uint8_t* in_position = nullptr;
    const uint8_t* in_end = nullptr;
    const uint8_t* in_start = nullptr;
    const uint8_t* interval_start = nullptr;  // first coded byte of the current restart interval
    uint64_t bit_buffer = 0;
    int32_t bits_left = 0;
    int32_t stuffed_bytes = 0;  // 0x00 bytes dropped after a data 0xFF
    int32_t filled_bytes = 0;   // 0xFF bytes supplied at a marker or at the end of the data

    // Restart state.
    int32_t restart_interval = 0;  // MCUs, 0 = none
    int32_t restarts_left = 0;
    int32_t next_restart = 0;

    // Picture MCU grid, from the colour mode.
    int32_t grid_mcus_per_row = 0;
    int32_t grid_blocks_per_mcu = 0;
    int32_t grid_mcu_rows = 0;

    int32_t dc_prediction[kMaxComponents] = {};

    uint8_t* sample_row = nullptr;  // one DC sample per block of the MCU row, in MCU order
    int32_t sample_row_size = 0;

    int32_t cr_to_red[256] = {};
    int32_t cb_to_blue[256] = {};
    int32_t cr_to_green[256] = {};  // 16 fraction bits
    int32_t cb_to_green[256] = {};  // 16 fraction bits, rounding included

    uint8_t* line_buffer = nullptr;

    int32_t error = 0;
    bool started = false;
    int32_t total_bytes = 0;
    uint8_t* output = nullptr;  // the last decode_rgb result; the caller's
    int32_t output_size = 0;

private:
    bool raise(int32_t code);
    bool failed() const { return error != 0; }
    void* allocate(int32_t size);

    // Header reader and segments (jpeg_decoder.cpp).
    uint32_t read_byte();
    uint32_t read_word();
    bool skip_bytes(int32_t count);
    bool find_start_of_image();
    int32_t read_marker_code();
    int32_t process_markers();
    int32_t read_segment_length(int32_t tooShortCode);
    bool read_huffman_tables();
    bool read_quantisation_tables();
    bool read_restart_interval();
    bool skip_segment();
    bool read_frame_header();
    bool read_scan_header();

    // Set-up (jpeg_decoder.cpp).
    bool choose_colour_mode();
    bool allocate_row_buffers();
    void make_colour_tables();
    bool open_first_scan();
    bool check_scan_references();
    bool lay_out_mcus();
    bool check_quantisation_tables();

    // Huffman tables (jpeg_huffman.cpp).
    bool make_huffman_lookups();
    bool make_huffman_lookup(int32_t slot);

    // Coded data and rows (jpeg_scan.cpp).
    void start_interval(const uint8_t* position);
    const uint8_t* plain_reader_position() const;
    bool process_restart();
    bool decode_mcu_row();
    template <bool kDcOnly>
    bool decode_mcu_row_blocks();
    void build_output_row(bool lower_blocks);
};
