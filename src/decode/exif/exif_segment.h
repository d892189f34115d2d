#pragma once

// The EXIF segment of a JPEG file as bytes: found in one file and carried into another, with
// the orientation and the size the pixels of the new one have. Every read is checked against the data's end.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace exif {

// The payload (the bytes after the length field, "Exif\0\0" and the TIFF structure) of the first
// APP1 segment before the scan that holds EXIF data; empty when there is none.
std::vector<uint8_t> findExifSegment(const uint8_t* jpeg, size_t size);

// Sets the orientation (tag 0x0112) of the payload's first directory; a directory without it is
// left as it is, which means the same. False when the payload's TIFF header or first directory
// cannot be read.
bool setOrientation(std::vector<uint8_t>& payload, uint16_t orientation);

// Makes the payload describe a copy of width x height pixels: the picture's size in the first
// directory (0x0100, 0x0101) and the EXIF directory (0xA002, 0xA003) where they give it, and no
// directory after the first, whose thumbnail shows the original. False when the payload's TIFF
// header or first directory cannot be read.
bool fitToCopy(std::vector<uint8_t>& payload, uint32_t width, uint32_t height);

// The JPEG with the payload as an APP1 segment right after its start-of-image marker, in place of
// a JFIF APP0 segment there (EXIF files have none); false for data that does not start as a JPEG
// or a payload too long for one segment.
bool insertExifSegment(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& payload,
                       std::vector<uint8_t>& result);

}  // namespace exif
