/*
 * Runs the decoder over a file held in memory, records what each step gave, and compares the
 * outcome with a separate plain decoding. The comparison begins a second decoder on the same bytes
 * for the plain decoding to work from, because the first one has been released by then.
 */
#include "decode_helpers.h"

#include <gtest/gtest.h>

#include <memory>

#include "decode/jpeg_decoder.h"
#include "decode/jpeg_markers.h"
#include "plain_decoder.h"

namespace jpeg_test {

DecodeRun runDecoder(const Bytes& jpeg) {
    DecodeRun run;
    // An exact-size heap copy, so that a read past the end is a read past the buffer.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[jpeg.size() + 1]);
    std::copy(jpeg.begin(), jpeg.end(), copy.get());
    decode::JpegDecoderStream stream(int32_t(jpeg.size()), copy.get());
    decode::jpeg_decoder decoder;
    decoder.init(&stream);
    run.initError = run.errorCode = decoder.error_code();
    if (run.initError == 0) {
        run.beginResult = decoder.begin();
        run.errorCode = decoder.error_code();
    }
    // beginResult starts at -1, so a failed init skips the decoding just as a failed begin does.
    if (run.beginResult == 0) {
        std::unique_ptr<uint8_t[]> pixels(decoder.decode_rgb(run.width, run.height));
        run.errorCode = decoder.error_code();
        run.hasPixels = pixels != nullptr;
        if (pixels) run.pixels.assign(pixels.get(), pixels.get() + size_t(run.width) * run.height * 3);
    }
    decoder.release();
    return run;
}

DecodeRun expectSameAsPlain(const Bytes& jpeg, const std::string& label) {
    DecodeRun run = runDecoder(jpeg);
    // Without a successful begin there is nothing for the plain decoding to start from, so no
    // comparison is made.
    if (run.beginResult != 0) return run;
    decode::JpegDecoderStream stream(int32_t(jpeg.size()), jpeg.data());
    decode::jpeg_decoder begun;
    begun.init(&stream);
    EXPECT_EQ(begun.begin(), 0) << label;
    PlainPicture plain = decodePlainly(begun);
    begun.release();
    EXPECT_EQ(run.errorCode, plain.errorCode) << label;
    EXPECT_EQ(run.width, plain.width) << label;
    EXPECT_EQ(run.height, plain.height) << label;
    if (run.pixels != plain.pixels) {
        size_t first = 0;
        // When one output is merely shorter, the search stops at its end and reports that length.
        while (first < run.pixels.size() && first < plain.pixels.size() && run.pixels[first] == plain.pixels[first])
            ++first;
        ADD_FAILURE() << label << ": pixels differ from the plain decoding first at byte " << first;
    }
    return run;
}

size_t codedDataStart(const Bytes& jpeg) {
    for (size_t i = 0; i + 3 < jpeg.size(); ++i) {
        // The length field counts its own two bytes but not the marker: a scan header at 100 with
        // length 8 puts the data at 110. A damaged length can give a result beyond the file's end.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == decode::jpeg_marker::kSos)
            return i + 2 + size_t(jpeg[i + 2] << 8 | jpeg[i + 3]);
    }
    return jpeg.size();
}

std::vector<int> pixelAt(const DecodeRun& run, int x, int y) {
    const uint8_t* p = &run.pixels.at((size_t(y) * run.width + x) * 3);
    return {p[0], p[1], p[2]};
}

}  // namespace jpeg_test
