// The EXIF segment carried from one JPEG file into another: found, its orientation and size set,
// and put right after the start of the new file, over data of any shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "decode/exif/exif_segment.h"
#include "decode/exif/read_exif.h"
#include "exif_test_support.h"
#include "tiff_builder.h"

using catalog::FileEntry;

namespace exif_test {
namespace {

constexpr uint8_t kApp0 = 0xE0, kApp1 = 0xE1, kApp2 = 0xE2;
constexpr uint16_t kModel = 0x0110, kOrientation = 0x0112;
constexpr uint16_t kImageWidth = 0x0100, kImageLength = 0x0101, kExifOffset = 0x8769;
constexpr uint16_t kPixelX = 0xA002, kPixelY = 0xA003, kThumbnailStart = 0x0201;

Bytes jfifPayload() { return {'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0}; }

Bytes exifPayload(bool bigEndian, uint16_t orientation) {
    TiffBuilder builder(bigEndian);
    const int ifd0 = builder.addDirectory();
    builder.ascii(ifd0, kModel, "TestCam");
    builder.shorts(ifd0, kOrientation, {orientation});
    return builder.payload();
}

// What the EXIF layer reads from a whole file: orientation and camera model.
void readBack(const Bytes& file, FileEntry& entry) {
    entry.fileSize = int32_t(file.size());
    entry.fileData.reset(new uint8_t[file.size() + FileEntry::kFileDataPadding]());
    std::memcpy(entry.fileData.get(), file.data(), file.size());
    exif::ReadExif(entry);
}

}  // namespace

// A copy of an upright picture says orientation 1 and keeps the rest of what its original said,
// in either byte order.
TEST(ExifSegment, CarriedIntoAnotherFileWithTheOrientationSet) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "MM" : "II");
        const Bytes payload = exifPayload(bigEndian, 6);
        const Bytes original = jpegFile({segment(kApp0, jfifPayload()), segment(kApp2, {1, 2, 3}),
                                         segment(kApp1, payload), frameHeader(64, 48)});
        Bytes found = exif::findExifSegment(original.data(), original.size());
        ASSERT_EQ(found, payload);
        ASSERT_TRUE(exif::setOrientation(found, 1));

        const Bytes copy = jpegFile({segment(kApp0, jfifPayload()), frameHeader(48, 64)});
        Bytes carried;
        ASSERT_TRUE(exif::insertExifSegment(copy, found, carried));
        const Bytes expectedStart = {0xFF, 0xD8, 0xFF, kApp1};
        EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), carried.begin()));
        EXPECT_EQ(exif::findExifSegment(carried.data(), carried.size()), found);
        EXPECT_EQ(carried.size(), copy.size() + segment(kApp1, found).size() - segment(kApp0, jfifPayload()).size())
            << "the JFIF segment gave way";
        FileEntry entry;
        readBack(carried, entry);
        EXPECT_EQ(entry.orientation, 1);
        EXPECT_EQ(entry.comment, "TestCam");
        EXPECT_EQ(entry.width, 48);
    }
}

// The copy of a picture stored turned is upright at a size of its own: the sizes its original
// gave (as SHORT or LONG) say the copy's, and the original's thumbnail, turned and unfiltered,
// is left out.
TEST(ExifSegment, FittedToTheCopyItGivesTheCopysSizeAndNoThumbnail) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "MM" : "II");
        TiffBuilder builder(bigEndian);
        const int first = builder.addDirectory();
        const int exifDirectory = builder.addDirectory();
        const int thumbnail = builder.addDirectory();
        builder.longs(first, kImageWidth, {600}).shorts(first, kImageLength, {450}).shorts(first, kOrientation, {6});
        builder.pointer(first, kExifOffset, exifDirectory);
        builder.shorts(exifDirectory, kPixelX, {600}).longs(exifDirectory, kPixelY, {450});
        builder.longs(thumbnail, kThumbnailStart, {0});
        builder.link(first, thumbnail);
        Bytes payload = builder.payload();
        ASSERT_EQ(parse(payload).count(kThumbnailStart), 1);

        ASSERT_TRUE(exif::setOrientation(payload, 1));
        ASSERT_TRUE(exif::fitToCopy(payload, 450, 600));
        const Parsed copy = parse(payload);
        EXPECT_EQ(copy.get(kOrientation).value, 1u);
        EXPECT_EQ(copy.get(kImageWidth).value, 450u);
        EXPECT_EQ(copy.get(kImageLength).value, 600u);
        EXPECT_EQ(copy.get(kPixelX).value, 450u);
        EXPECT_EQ(copy.get(kPixelY).value, 600u);
        EXPECT_EQ(copy.count(kThumbnailStart), 0);
    }
}

TEST(ExifSegment, AFileWithoutOneOrDamagedFindsNoneAndSetsNothing) {
    const Bytes payload = exifPayload(false, 8);
    const std::vector<std::pair<const char*, Bytes>> noSegment = {
        {"no JPEG", {'P', 'N', 'G', 0, 1, 2}},
        {"APP1 of another kind", jpegFile({segment(kApp1, {'h', 't', 't', 'p', ':', '/', '/', 0}), frameHeader(8, 8)})},
        {"EXIF after the scan", [&] {
             Bytes file = jpegFile({frameHeader(8, 8)});
             const Bytes late = segment(kApp1, payload);
             file.insert(file.end() - 2, late.begin(), late.end());
             return file;
         }()},
        {"length past the end", [&] {
             Bytes file = jpegFile({segment(kApp1, payload)});
             file.resize(40);
             return file;
         }()},
        {"length below two", Bytes{0xFF, 0xD8, 0xFF, kApp1, 0x00, 0x01, 'E', 'x', 'i', 'f', 0, 0}},
    };
    for (const auto& [name, file] : noSegment)
        EXPECT_TRUE(exif::findExifSegment(file.data(), file.size()).empty()) << name;

    Bytes withoutOrientation = [] {
        TiffBuilder builder;
        builder.ascii(builder.addDirectory(), kModel, "TestCam");
        return builder.payload();
    }();
    // Offsets in the payload: "Exif\0\0", then the byte order at 6, the directory's offset at 10
    // and its entry count at 14.
    struct Damage {
        const char* name;
        const Bytes& payload;
        size_t cutAt;   // the payload ends here
        size_t at = 0;  // or a byte is set
        uint8_t value = 0;
    };
    const Damage damages[] = {
        {"cut in the header", payload, 10},
        {"cut in the directory", payload, 20},
        {"byte order unknown", payload, payload.size(), 6, 'X'},
        {"directory past the end", payload, payload.size(), 13, 0x7F},
        {"entries past the end before the orientation", withoutOrientation, withoutOrientation.size(), 14, 0xFF},
    };
    for (const Damage& damage : damages) {
        Bytes broken(damage.payload.begin(), damage.payload.begin() + long(damage.cutAt));
        if (damage.at) broken[damage.at] = damage.value;
        EXPECT_FALSE(exif::setOrientation(broken, 1)) << damage.name;
        EXPECT_FALSE(exif::fitToCopy(broken, 8, 8)) << damage.name;
    }
    const Bytes before = withoutOrientation;
    EXPECT_TRUE(exif::setOrientation(withoutOrientation, 1)) << "no orientation means upright";
    EXPECT_EQ(withoutOrientation, before);
}

TEST(ExifSegment, IsPutOnlyIntoAJpegAndOnlyWhenItFitsOneSegment) {
    Bytes result;
    EXPECT_FALSE(exif::insertExifSegment({'G', 'I', 'F'}, exifPayload(false, 1), result));
    EXPECT_FALSE(exif::insertExifSegment(jpegFile({}), Bytes(0x10000, 0), result));
    // An APP0 that is no JFIF stays: only the JFIF segment and EXIF exclude each other.
    const Bytes other = segment(kApp0, {'A', 'V', 'I', '1', 0});
    const Bytes copy = jpegFile({other});
    ASSERT_TRUE(exif::insertExifSegment(copy, exifPayload(false, 1), result));
    EXPECT_NE(std::search(result.begin(), result.end(), other.begin(), other.end()), result.end());
}

}  // namespace exif_test
