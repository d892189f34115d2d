#pragma once

#include <cstddef>
#include <cstdint>

#include "decode/jpeg_decoder_stream.h"
#include "decode/jpeg_errors.h"

namespace decode {

// The Huffman lookup of one table slot. lookup, code_length and nodes decode one value the plain
// way; wide_lookup decodes a code with its extra bits (and for AC tables several codes) in one look-up.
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
    bool wide_lookup_ready = false;
    uint32_t wide_lookup[1 << kAcWideBits] = {};  // by the next kDcWideBits or kAcWideBits bits; see jpeg_huffman.h
};

// The thumbnail decoder: sequential Huffman-coded 8-bit JPEG (and the first DC scan of a
// progressive one) to a picture one eighth the size, one pixel per 8 x 8 block from its DC
// coefficient alone. One fixed-size record, meant to sit on its caller's stack; every
// variable-size buffer comes from its allocation table. Errors are codes, never exceptions.
// Damaged or missing coded data gives a picture, not an error (a DC category above 15, and a file
// with fewer bits of coded data than the picture has blocks, aside):
// past the end of the data the reader supplies one-bits, and a lost restart interval is grey.
//
// Use: init(stream); if error_code() == 0 and begin() == 0, decode_rgb(w, h) gives w x h pixels
// (blue, green, red, owned by the caller, delete[], unless given in its own block); check
// error_code() again; release().
struct jpeg_decoder {
    // The frame header's 16-bit fields: phones write panoramas tens of thousands of pixels wide.
    static constexpr int32_t kMaxSize = 65535;
    static constexpr int32_t kMaxComponents = 4;
    static constexpr int32_t kHuffmanSlots = 8;
    // The widest MCU row of the colour modes: 4:2:0 at the largest width, six blocks per 16 pixels.
    static constexpr int32_t kMaxBlocksPerRow = 6 * ((kMaxSize + 15) / 16);
    static constexpr int32_t kMaxAllocations = 100;
    static constexpr int32_t kMcuBlockRoom = 10;
    static constexpr int32_t kNoAdobeSegment = -1;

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
    // sizes 0) when begin has not succeeded or the rows are all decoded. The rows go into the
    // caller's into (and that is returned) when its into_bytes hold them, else into a new block.
    uint8_t* decode_rgb(int32_t& output_width, int32_t& output_height, uint8_t* into = nullptr, size_t into_bytes = 0);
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
    int16_t* quantisation_tables[4] = {};         // 64 values in file (zig-zag) order

    int32_t colour_mode = 0;
    bool components_are_rgb = false;  // three components copied as red, green, blue, not converted
    int32_t adobe_transform = kNoAdobeSegment;  // the transform byte of an Adobe APP14 segment
    int32_t frame_components = 0;
    int32_t component_h_sampling[kMaxComponents] = {};
    int32_t component_v_sampling[kMaxComponents] = {};
    int32_t component_quantisation_id[kMaxComponents] = {};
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
    int32_t mcus_per_row = 0;
    int32_t mcu_rows = 0;
    int32_t mcu_block_component[kMcuBlockRoom] = {};

    // Row state.
    int32_t source_lines_left = 0;
    int32_t mcu_lines_left = 0;
    int32_t mcu_rows_decoded = 0;

    int32_t line_bytes_per_pixel = 0;
    int32_t line_buffer_size = 0;

    void* allocations[kMaxAllocations] = {};
    jpeg_huffman_lookup* huffman_lookup[kHuffmanSlots] = {};

    // Readers. The header reader reads in_position byte by byte. The entropy reader holds the
    // coded bits ahead in bit_buffer, next bit at the top; it never moves in_position past a
    // marker.
    const uint8_t* in_position = nullptr;
    const uint8_t* in_end = nullptr;
    const uint8_t* in_start = nullptr;
    uint64_t bit_buffer = 0;
    int32_t bits_left = 0;

    // Restart state.
    int32_t restart_interval = 0;  // MCUs, 0 = none
    int32_t mcus_until_restart = 0;
    int32_t next_restart_number = 0;  // 0-7
    int32_t lost_mcus = 0;            // MCUs whose data was lost, given grey samples

    // Picture MCU grid, from the colour mode.
    int32_t grid_mcus_per_row = 0;
    int32_t grid_blocks_per_mcu = 0;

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
    int32_t input_size = 0;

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
    bool read_adobe_segment();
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
    bool check_coded_data_size();
    bool check_quantisation_tables();

    // Huffman tables (jpeg_huffman.cpp).
    bool make_huffman_lookups();
    bool make_huffman_lookup(int32_t slot);

    // Coded data and rows (jpeg_scan.cpp).
    void restart_entropy_reader(const uint8_t* position);
    void begin_next_interval(int32_t scan_mcus_left);
    int32_t next_interval_or_lost_mcus(int32_t scan_mcus_left, int32_t row_mcus_left, uint8_t* samples);
    bool decode_mcu_row();
    template <bool kDcOnly>
    bool decode_mcu_row_blocks();
    void build_output_row(bool lower_blocks);
    void build_rgb_output_row(bool lower_blocks);
};

}  // namespace decode
