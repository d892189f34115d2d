#pragma once

#include <cstdint>

namespace decode {

// Where a jpeg_decoder takes its bytes from: the whole JPEG data in memory.
class jpeg_decoder_stream {
public:
    virtual ~jpeg_decoder_stream() = default;
    // Number of bytes of JPEG data.
    virtual int32_t size() const = 0;
    virtual const uint8_t* data() const = 0;
    // Called once by init, before size and data.
    virtual void open() {}
    // Called by release.
    virtual void close() {}
};

// A byte range in memory. The bytes are not owned; they must stay valid until the decoder's release.
class JpegDecoderStream : public jpeg_decoder_stream {
public:
    JpegDecoderStream(int32_t size, const uint8_t* data) : size_(size), data_(data) {}
    int32_t size() const override { return size_; }
    const uint8_t* data() const override { return data_; }

private:
    int32_t size_ = 0;
    const uint8_t* data_ = nullptr;
};

}  // namespace decode
