// The decoder's life: init reads up to the frame header, begin chooses the colour mode, makes
// the buffers and opens the first scan, release frees everything. Rows are in jpeg_scan.cpp.
#include "decode/jpeg_decoder.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "decode/jpeg_markers.h"

namespace decode {

using namespace jpeg_error;

namespace {

constexpr int32_t kStartOfImageSearch = 511;  // bytes looked at after the first two
constexpr int32_t kQuantisationValues = 64;
// Sixteen counts, one for each code length from 1 to 16, used as counts[1] to counts[16]; element
// 0 stays 0. The same 17 is the size of a table in the file before its values: one index byte and
// 16 counts.
constexpr int32_t kHuffmanCountBytes = 17;
constexpr int32_t kHuffmanValueBytes = 256;
constexpr int32_t kMaxHuffmanCodes = 255;

// Rounds up for positive operands: a width of 100 in units of 16 is (100 + 15) / 16 = 7.
int32_t ceilDiv(int32_t value, int32_t divisor) { return (value + divisor - 1) / divisor; }

// Three components are red, green and blue when an Adobe segment says so (transform 0) or, with
// no Adobe segment, when their identifiers are 'R', 'G' and 'B'; otherwise Y, Cb and Cr.
bool codedAsRgb(int32_t adobeTransform, const int32_t* componentIds) {
    constexpr int32_t kAdobeUntransformed = 0;
    if (adobeTransform != jpeg_decoder::kNoAdobeSegment) return adobeTransform == kAdobeUntransformed;
    return componentIds[0] == 'R' && componentIds[1] == 'G' && componentIds[2] == 'B';
}

}  // namespace

// Keeps the first error only, so that a follow-up failure does not hide its cause. It returns
// false so that a check can report and leave in one statement.
bool jpeg_decoder::raise(int32_t code) {
    if (error == 0) error = code;
    return false;
}

// Zero-filled, aligned for any type, and recorded so that release frees it.
void* jpeg_decoder::allocate(int32_t size) {
    // Blocks are not freed one by one: each takes a free slot of the fixed list and stays until
    // release. A null result always comes with an error set, so callers may allocate several and
    // test failed() once.
    for (void*& slot : allocations) {
        if (slot) continue;
        slot = std::calloc(size_t(size), 1);
        if (!slot) raise(kOutOfMemory);
        return slot;
    }
    raise(kTooManyAllocations);
    return nullptr;
}

// Frees the blocks through the allocations list alone; the other pointers only refer into those
// blocks or into the stream's data and are cleared so that none dangles. A second call finds nulls
// and does nothing. The error code is left alone, so it can still be read afterwards.
void jpeg_decoder::release() {
    if (stream) stream->close();
    stream = nullptr;
    for (void*& slot : allocations) {
        std::free(slot);
        slot = nullptr;
    }
    for (int32_t slot = 0; slot < kHuffmanSlots; ++slot) {
        huffman_counts[slot] = nullptr;
        huffman_values[slot] = nullptr;
        huffman_lookup[slot] = nullptr;
    }
    for (int16_t*& table : quantisation_tables) table = nullptr;
    sample_row = nullptr;
    line_buffer = nullptr;
    in_position = in_end = in_start = nullptr;
}

// ---- Header reader --------------------------------------------------------------------------

uint32_t jpeg_decoder::read_byte() {
    // At the end of the data this gives 0 and sets the error instead of reading on. Callers can
    // thus read several fields in a row and test failed() once, before they use them.
    if (in_position >= in_end) {
        raise(kHeaderDataEnds);
        return 0;
    }
    return *in_position++;
}

uint32_t jpeg_decoder::read_word() {
    // Read in a statement of its own, because C++ does not fix the order in which the two operands
    // of | are evaluated.
    uint32_t high = read_byte();
    return (high << 8) | read_byte();
}

bool jpeg_decoder::skip_bytes(int32_t count) {
    // Compares with the bytes left instead of moving the pointer first, so no pointer beyond the
    // end is ever formed.
    if (in_end - in_position < count) {
        in_position = in_end;
        return raise(kHeaderDataEnds);
    }
    in_position += count;
    return true;
}

// Leaves in_position just behind the start marker. The pair slides by one byte at a time, so a
// marker at an odd offset is found too. The first 0xFF 0xD8 met in the search decides: if no 0xFF
// follows it, the search ends with an error.
bool jpeg_decoder::find_start_of_image() {
    if (in_end - in_position < 2) return raise(kNoStartOfImage);
    uint32_t previous = *in_position++;
    uint32_t current = *in_position++;
    if (previous == 0xFF && current == jpeg_marker::kSoi) return true;
    for (int32_t i = 0; i < kStartOfImageSearch && in_position < in_end; ++i) {
        previous = current;
        current = *in_position++;
        if (previous == 0xFF && current == jpeg_marker::kSoi) {
            // Found after junk: only believe it when a marker follows at once.
            if (in_position < in_end && *in_position == 0xFF) return true;
            break;
        }
    }
    return raise(kNoStartOfImage);
}

// Skips to the next 0xFF, over any further 0xFF bytes and over stuffed 0xFF 0x00 pairs.
int32_t jpeg_decoder::read_marker_code() {
    for (;;) {
        uint32_t code = 0;
        // The failed() test ends the loop at the end of the data, where read_byte keeps returning
        // 0 and no 0xFF would ever come.
        do code = read_byte();
        while (code != 0xFF && !failed());
        do code = read_byte();
        while (code == 0xFF && !failed());
        if (failed()) return -1;
        if (code != 0) return int32_t(code);
    }
}

// Acts on each marker as jpeg_marker::kMarkers says until a frame, scan or image marker, whose
// code it returns; -1 on an error.
int32_t jpeg_decoder::process_markers() {
    using jpeg_marker::Action;
    // The readers' results are not looked at here: a reader that fails has set the error, and this
    // condition ends the loop before another marker is read.
    while (!failed()) {
        int32_t code = read_marker_code();
        if (code < 0) return -1;
        switch (jpeg_marker::actionOf(code)) {
            case Action::HandOver:
                return code;
            case Action::ReadHuffmanTables:
                read_huffman_tables();
                break;
            case Action::ReadQuantisationTables:
                read_quantisation_tables();
                break;
            case Action::ReadRestartInterval:
                read_restart_interval();
                break;
            case Action::ReadAdobeSegment:
                read_adobe_segment();
                break;
            case Action::RefuseArithmetic:
                raise(kArithmeticCoding);
                break;
            case Action::RefuseUnexpected:
                raise(kUnexpectedMarker);
                break;
            case Action::SkipSegment:
                skip_segment();
                break;
        }
    }
    return -1;
}

// The bytes of a segment after its 16-bit length; -1 when the length is below 2 or missing.
int32_t jpeg_decoder::read_segment_length(int32_t tooShortCode) {
    int32_t length = int32_t(read_word());
    // Missing length bytes read as 0, so this test comes first; otherwise a file that ends would
    // be reported as a segment that is too short.
    if (failed()) return -1;
    if (length < 2) {
        raise(tooShortCode);
        return -1;
    }
    return length - 2;
}

// A segment may hold several tables, each taking 17 bytes plus its values. A payload of 29 bytes
// with 12 values is one table: 29 - (17 + 12) = 0 ends the loop.
bool jpeg_decoder::read_huffman_tables() {
    int32_t remaining = read_segment_length(kShortHuffmanSegment);
    if (remaining < 0) return false;
    while (remaining > 0) {
        uint32_t index = read_byte();
        // The table is collected in local arrays and copied only after all checks, so a bad one
        // does not leave a stored table half overwritten.
        uint8_t counts[kHuffmanCountBytes] = {};
        int32_t total = 0;
        for (int32_t i = 1; i < kHuffmanCountBytes; ++i) {
            counts[i] = uint8_t(read_byte());
            total += counts[i];
        }
        if (failed()) return false;
        // Sixteen counts of up to 255 could add up to 4080, so the total is limited before it
        // serves as an index into the 256 values.
        if (total > kMaxHuffmanCodes) return raise(kTooManyHuffmanCodes);
        uint8_t values[kHuffmanValueBytes] = {};
        for (int32_t i = 0; i < total; ++i) values[i] = uint8_t(read_byte());
        if (failed()) return false;
        if (remaining < kHuffmanCountBytes + total) return raise(kShortHuffmanSegment);
        remaining -= kHuffmanCountBytes + total;
        // DC tables take the slots from 0 and AC tables those from 4: index 0x01 is slot 1 and
        // index 0x11 is slot 1 + 4 = 5. read_scan_header adds the same 4.
        int32_t slot = int32_t(index & 15) + ((index & 0x10) ? 4 : 0);
        if (slot >= kHuffmanSlots) return raise(kBadHuffmanSlot);
        // Counts and values are allocated together, so a non-null counts pointer vouches for both;
        // check_scan_references relies on that. A table defined again reuses its blocks.
        if (!huffman_counts[slot]) {
            huffman_counts[slot] = static_cast<uint8_t*>(allocate(kHuffmanCountBytes));
            huffman_values[slot] = static_cast<uint8_t*>(allocate(kHuffmanValueBytes));
            if (failed()) return false;
        }
        for (int32_t i = 0; i < kHuffmanCountBytes; ++i) huffman_counts[slot][i] = counts[i];
        for (int32_t i = 0; i < total; ++i) huffman_values[slot][i] = values[i];
    }
    return true;
}

// The high four bits of the index byte tell 16-bit from 8-bit values, the low four name the table.
// Values are stored in the order the file lists them. A payload of 130 bytes is two 8-bit tables
// of 1 + 64 = 65 bytes each.
bool jpeg_decoder::read_quantisation_tables() {
    int32_t remaining = read_segment_length(kShortQuantisationSegment);
    if (remaining < 0) return false;
    while (remaining > 0) {
        uint32_t index = read_byte();
        if (failed()) return false;
        uint32_t id = index & 15;
        bool sixteenBits = (index >> 4) != 0;
        // Tested before the id is used as an index, since four bits can hold up to 15.
        if (id >= 4) return raise(kBadQuantisationId);
        if (!quantisation_tables[id]) {
            quantisation_tables[id] = static_cast<int16_t*>(allocate(kQuantisationValues * sizeof(int16_t)));
            if (failed()) return false;
        }
        for (int32_t i = 0; i < kQuantisationValues; ++i)
            quantisation_tables[id][i] = int16_t(sixteenBits ? read_word() : read_byte());
        if (failed()) return false;
        int32_t tableBytes = 1 + kQuantisationValues * (sixteenBits ? 2 : 1);
        // The reads above are bounded by the end of the data, not by the segment, so a table that
        // runs over its segment is noticed here, after it was read.
        if (remaining < tableBytes) return raise(kShortQuantisationTable);
        remaining -= tableBytes;
    }
    return true;
}

bool jpeg_decoder::read_restart_interval() {
    // Two length bytes and one 16-bit interval make 4. In JPEG an interval of 0 means that there
    // are no restart markers.
    if (read_word() != 4 && !failed()) return raise(kBadRestartLength);
    restart_interval = int32_t(read_word());
    return !failed();
}

// "Adobe", version, two flag words, then the colour transform: 0 for RGB, 1 for YCbCr.
bool jpeg_decoder::read_adobe_segment() {
    static constexpr uint8_t kSignature[] = {'A', 'd', 'o', 'b', 'e'};
    constexpr int32_t kTransformOffset = 11;
    int32_t remaining = read_segment_length(kBadSegmentLength);
    if (remaining < 0) return false;
    // The transform is the twelfth byte: 5 for the name, 2 for the version and 4 for the flags
    // come before it. Both the segment and the data must reach that far. The bytes are only looked
    // at, so the skip below still covers the whole payload; an APP14 segment of another kind is
    // just skipped.
    if (remaining > kTransformOffset && in_end - in_position > kTransformOffset &&
        std::memcmp(in_position, kSignature, sizeof kSignature) == 0)
        adobe_transform = in_position[kTransformOffset];
    return skip_bytes(remaining);
}

bool jpeg_decoder::skip_segment() {
    int32_t remaining = read_segment_length(kBadSegmentLength);
    return remaining >= 0 && skip_bytes(remaining);
}

bool jpeg_decoder::read_frame_header() {
    int32_t length = int32_t(read_word());
    if (read_byte() != 8 && !failed()) return raise(kBadPrecision);
    image_height = int32_t(read_word());
    if (failed()) return false;
    if (image_height < 1 || image_height > kMaxSize) return raise(kBadHeight);
    image_width = int32_t(read_word());
    if (failed()) return false;
    if (image_width < 1 || image_width > kMaxSize) return raise(kBadWidth);
    frame_components = int32_t(read_byte());
    if (failed()) return false;
    // The count comes from one byte and may be up to 255, so it is limited before the loop fills
    // the component arrays.
    if (frame_components > kMaxComponents) return raise(kTooManyFrameComponents);
    // Length 2, precision 1, height 2, width 2 and count 1 make 8 bytes, and each component adds
    // 3: a colour picture has 8 + 9 = 17.
    if (length != 8 + 3 * frame_components) return raise(kBadFrameLength);
    for (int32_t c = 0; c < frame_components; ++c) {
        component_id[c] = int32_t(read_byte());
        // Two factors in one byte: 0x21 is 2 across and 1 down. Their values are judged later, in
        // choose_colour_mode.
        uint32_t sampling = read_byte();
        component_h_sampling[c] = int32_t(sampling >> 4);
        component_v_sampling[c] = int32_t(sampling & 15);
        component_quantisation_id[c] = int32_t(read_byte());
    }
    return !failed();
}

void jpeg_decoder::init(jpeg_decoder_stream* source) {
    release();  // a record used before gives back what it still holds
    // Puts every member back to its initial state, the error included. It has to follow release,
    // because the pointers to the old blocks are lost here.
    new (this) jpeg_decoder();
    stream = source;
    if (stream) {
        stream->open();
        input_size = stream->size() > 0 ? stream->size() : 0;
        in_start = stream->data();
        if (!in_start) input_size = 0;
    }
    in_position = in_start;
    in_end = in_start + input_size;
    if (find_start_of_image()) {
        // On success in_position ends up behind the frame header, and open_first_scan reads on
        // from there, since tables may still come between frame and scan. A code of -1 matches no
        // branch below, as its error is already set.
        int32_t code = process_markers();
        if (code == jpeg_marker::kSof0 || code == jpeg_marker::kSof1) {
            read_frame_header();
        } else if (code == jpeg_marker::kSof2) {
            progressive = true;
            read_frame_header();
        } else if (code == jpeg_marker::kSof9) {
            raise(kArithmeticCoding);
        } else if (code >= 0) {
            raise(kUnsupportedFrame);
        }
    }
    // A failed init holds no memory and no open stream, but keeps its error, so that begin returns
    // -1.
    if (failed()) release();
}

// ---- begin ----------------------------------------------------------------------------------

int jpeg_decoder::begin() {
    // A repeated call after success changes nothing. After a failure the error stays set, so begin
    // keeps returning -1 until init is called again.
    if (started) return 0;
    if (failed()) return -1;
    // The order matters: the colour mode sets the MCU size and bytes per pixel from which the
    // buffers are sized, and open_first_scan compares its layout with those sizes.
    if (choose_colour_mode() && allocate_row_buffers()) {
        make_colour_tables();
        if (open_first_scan()) started = true;
    }
    if (failed()) {
        release();
        return -1;
    }
    return 0;
}

bool jpeg_decoder::choose_colour_mode() {
    if (frame_components == 1) {
        // The factors of a lone component have no effect on its layout, one block per MCU, but 0
        // would break the divisions in lay_out_mcus.
        if (component_h_sampling[0] == 0 || component_v_sampling[0] == 0) return raise(kZeroSampling);
        colour_mode = 0;
        mcu_width = mcu_height = 8;
        grid_blocks_per_mcu = 1;
        line_bytes_per_pixel = 1;
    } else if (frame_components == 3) {
        bool chromaFull = component_h_sampling[1] == 1 && component_v_sampling[1] == 1 &&
                          component_h_sampling[2] == 1 && component_v_sampling[2] == 1;
        int32_t h = component_h_sampling[0];
        int32_t v = component_v_sampling[0];
        // Only the first component may be finer than the others, by 1 or 2 in each direction.
        if (!chromaFull || h < 1 || h > 2 || v < 1 || v > 2) return raise(kBadSampling);
        // 1x1 -> mode 1, 2x1 -> 2, 1x2 -> 3, 2x2 -> 4.
        colour_mode = (h == 1 && v == 1) ? 1 : (v == 1 ? 2 : (h == 1 ? 3 : 4));
        // With 2x2 sampling the MCU is 16 by 16 pixels and has 2 * 2 + 2 = 6 blocks: four of the
        // first component and one of each other.
        mcu_width = 8 * h;
        mcu_height = 8 * v;
        grid_blocks_per_mcu = h * v + 2;
        line_bytes_per_pixel = 4;
        components_are_rgb = codedAsRgb(adobe_transform, component_id);
    } else {
        return raise(kBadComponentCount);
    }
    grid_mcus_per_row = ceilDiv(image_width, mcu_width);
    return true;
}

bool jpeg_decoder::allocate_row_buffers() {
    // Rounds the width up to a multiple of 16, the widest MCU, so that the last one has room for
    // its full width. A width of 100 gives 112 pixels, or 448 bytes at 4 per pixel.
    line_buffer_size = ((image_width + 15) & ~15) * line_bytes_per_pixel;
    line_buffer = static_cast<uint8_t*>(allocate(line_buffer_size));
    if (failed()) return false;
    sample_row_size = grid_blocks_per_mcu * grid_mcus_per_row;
    if (sample_row_size > kMaxBlocksPerRow) return raise(kTooManyBlocks);
    sample_row = static_cast<uint8_t*>(allocate(sample_row_size));
    source_lines_left = image_height;
    mcu_lines_left = 0;
    return !failed();
}

// Fixed-point factors scaled by 65536: 91882 / 65536 is about 1.402. Adding 32768, one half,
// rounds the shift, so cr_to_red[255] is 178 and cr_to_red[0] is -179. The two green parts stay
// unshifted, so that they can be added first and rounded once; that is why only one of them
// carries the 32768.
void jpeg_decoder::make_colour_tables() {
    for (int32_t i = 0; i < 256; ++i) {
        int32_t k = i - 128;
        cr_to_red[i] = (91882 * k + 32768) >> 16;
        cb_to_blue[i] = (116130 * k + 32768) >> 16;
        cr_to_green[i] = -46802 * k;
        cb_to_green[i] = -22554 * k + 32768;
    }
}

bool jpeg_decoder::open_first_scan() {
    int32_t code = process_markers();
    if (code < 0) return false;
    // Only a scan may come next; a second frame header or the end of the image is refused.
    if (code != jpeg_marker::kSos) return raise(kUnexpectedMarker);
    // Each step uses what the one before it has established: the references need the scan header,
    // the layout needs a valid component list, and the size check needs the block counts of the
    // layout.
    if (!read_scan_header() || !check_scan_references() || !lay_out_mcus()) return false;
    if (!make_huffman_lookups() || !check_quantisation_tables() || !check_coded_data_size()) return false;
    for (int32_t& prediction : dc_prediction) prediction = 0;
    mcus_until_restart = restart_interval;
    next_restart_number = 0;
    // The header reader now stands on the first byte of coded data, where the entropy reader takes
    // over.
    restart_entropy_reader(in_position);
    return true;
}

// Every block of a scan takes at least one bit, its DC code. With fewer bits left than blocks, a
// small file claiming a huge picture would cost the memory of that picture and its decoding time
// for a grey field.
bool jpeg_decoder::check_coded_data_size() {
    // The first cast makes the whole product 64 bits wide. A picture of 1000 by 1000 with 2x2
    // sampling has 63 * 63 MCUs of 6 blocks, 23814 in all, and so needs at least 2977 bytes.
    int64_t blocks = int64_t(blocks_per_mcu) * mcus_per_row * mcu_rows;
    int64_t bits = int64_t(in_end - in_position) * 8;
    return blocks <= bits || raise(kTooLittleCodedData);
}

bool jpeg_decoder::read_scan_header() {
    int32_t length = int32_t(read_word());
    scan_components = int32_t(read_byte());
    if (failed()) return false;
    // Length 2, count 1 and three closing bytes make 6, and each component adds 2, so three
    // components give 12. The upper limit protects scan_component in the loop below.
    if (length != 6 + 2 * scan_components || scan_components < 1 || scan_components > kMaxComponents)
        return raise(kBadScanLength);
    for (int32_t i = 0; i < scan_components; ++i) {
        int32_t id = int32_t(read_byte());
        uint32_t tables = read_byte();
        if (failed()) return false;
        int32_t c = 0;
        while (c < frame_components && component_id[c] != id) ++c;
        // The scan names components by identifier; scan_component keeps their index in the frame
        // instead. An identifier the frame does not have is an error.
        if (c == frame_components) return raise(kUnknownScanComponent);
        scan_component[i] = c;
        // A byte of 0x11 selects DC slot 1 and AC slot 1 + 4 = 5. Both may still be out of range
        // here; check_scan_references tests them before they are used as indexes.
        component_dc_slot[c] = int32_t(tables >> 4);
        component_ac_slot[c] = int32_t(tables & 15) + 4;
    }
    spectral_start = int32_t(read_byte());
    spectral_end = int32_t(read_byte());
    uint32_t approximation = read_byte();
    successive_high = int32_t(approximation >> 4);
    successive_low = int32_t(approximation & 15);
    // A sequential scan covers all 64 coefficients, so whatever its header says is replaced by 0
    // to 63.
    if (!progressive) {
        spectral_start = 0;
        spectral_end = 63;
    }
    return !failed();
}

// What the row decoder relies on and the header checks leave open.
bool jpeg_decoder::check_scan_references() {
    bool listed[kMaxComponents] = {};
    for (int32_t i = 0; i < scan_components; ++i) {
        // With duplicates ruled out here, the equal counts tested after the loop prove that every
        // component is in the scan.
        if (listed[scan_component[i]]) return raise(kComponentListedTwice);
        listed[scan_component[i]] = true;
    }
    if (scan_components != frame_components) return raise(kScanMissesComponents);
    // The first scan of a progressive picture has to carry the DC values of all components in
    // their first pass: coefficient 0 only, with no earlier approximation.
    if (progressive && (spectral_start != 0 || spectral_end != 0 || successive_high != 0))
        return raise(kNotDcFirstScan);
    for (int32_t i = 0; i < scan_components; ++i) {
        int32_t c = scan_component[i];
        // Must come before the lookup: the number may be up to 15, and 4 or more would reach the
        // AC tables or leave the array.
        if (component_dc_slot[c] > 3) return raise(kDcTableAboveThree);
        if (!huffman_counts[component_dc_slot[c]]) return raise(kUndefinedHuffmanTable);
        if (progressive) continue;  // a DC scan has no AC table
        if (component_ac_slot[c] >= kHuffmanSlots) return raise(kAcTableAboveThree);
        if (!huffman_counts[component_ac_slot[c]]) return raise(kUndefinedHuffmanTable);
    }
    return true;
}

// The MCUs of the scan as T.81, A.2 lays them out.
bool jpeg_decoder::lay_out_mcus() {
    int32_t maxH = 1;
    int32_t maxV = 1;
    for (int32_t c = 0; c < frame_components; ++c) {
        if (component_h_sampling[c] > maxH) maxH = component_h_sampling[c];
        if (component_v_sampling[c] > maxV) maxV = component_v_sampling[c];
    }
    for (int32_t c = 0; c < frame_components; ++c) {
        // The component's size in samples is rounded up first, then its blocks. At a width of 100
        // with factors 2 and 1, the first component has 100 samples or 13 blocks, the second 50
        // samples or 7 blocks.
        component_width_blocks[c] = ceilDiv(ceilDiv(component_h_sampling[c] * image_width, maxH), 8);
        component_height_blocks[c] = ceilDiv(ceilDiv(component_v_sampling[c] * image_height, maxV), 8);
    }
    // A scan of one component is not interleaved: its MCU is a single block, whatever the sampling
    // factors are.
    if (scan_components == 1) {
        int32_t c = scan_component[0];
        mcus_per_row = component_width_blocks[c];
        mcu_rows = component_height_blocks[c];
        blocks_per_mcu = 1;
        mcu_block_component[0] = c;
    } else {
        // A width of 100 is 13 blocks, and with maxH 2 that makes 7 MCUs per row.
        mcus_per_row = ceilDiv(ceilDiv(image_width, 8), maxH);
        mcu_rows = ceilDiv(ceilDiv(image_height, 8), maxV);
        blocks_per_mcu = 0;
        for (int32_t i = 0; i < scan_components; ++i) {
            int32_t c = scan_component[i];
            // Lists the component of each block in decoding order: 2x2 sampling, with the
            // components in frame order, gives 0, 0, 0, 0, 1, 2.
            for (int32_t b = 0; b < component_h_sampling[c] * component_v_sampling[c]; ++b)
                mcu_block_component[blocks_per_mcu++] = c;
        }
    }
    // With every component in the scan and the sampling of a colour mode, the scan's MCUs are
    // the picture grid's, by which the sample row is sized.
    return blocks_per_mcu * mcus_per_row <= sample_row_size || raise(kTooManyBlocks);
}

// Done when the scan opens and not with the frame header, because a table may be defined anywhere
// before the scan. The id is a whole byte from the file, so its range is tested before the lookup.
bool jpeg_decoder::check_quantisation_tables() {
    for (int32_t i = 0; i < scan_components; ++i) {
        int32_t id = component_quantisation_id[scan_component[i]];
        if (id > 3) return raise(kQuantisationIdAboveThree);
        if (!quantisation_tables[id]) return raise(kUndefinedQuantisationTable);
    }
    return true;
}

// ---- Error texts ----------------------------------------------------------------------------

const char* jpeg_error_text(int32_t code) {
    // Looks the code up row by row; a code without a row gets the general text.
    for (const Description& description : kDescriptions) {
        if (description.code == code) return description.text;
    }
    return kUnknownErrorText;
}

}  // namespace decode
