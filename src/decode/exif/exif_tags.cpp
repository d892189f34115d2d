// The tag tables of the main, Exif, Interoperability and GPS directories, with their
// value-name tables.
#include <algorithm>
#include <iterator>

#include "decode/exif/exif_internal.h"

namespace exif {
namespace {

// Holds the constant tables that turn tag numbers into definitions and numeric values into words,
// and the two look-ups that search them. A tag row may point to a value-name table, so a reader
// first finds the row by tag and then the word by value. Both tag tables close with a 0xFFFF row
// that stands for an unlisted tag, so a look-up always returns a row. The two look-ups rely on the
// order of the rows, which is checked while compiling. Nothing here changes at run time.
constexpr uint16_t kAny = 0;
// These are the type codes of the TIFF entries under shorter names, used in the second column of
// the tag rows. Codes start at 1, so kAny, being 0, matches none of them.
constexpr uint16_t kByte = kTypeByte;
constexpr uint16_t kAscii = kTypeAscii;
constexpr uint16_t kShort = kTypeShort;
constexpr uint16_t kLong = kTypeLong;
constexpr uint16_t kRational = kTypeRational;
constexpr uint16_t kUndefined = kTypeUndefined;
constexpr uint16_t kSRational = kTypeSRational;

// As in the other value tables, the row with key -1 must stay last: valueNameText walks the rows
// in order until it meets the key or the closing row, and returns that row's text. Compression 7,
// for instance, has no row here and reads "Unknown".
const ValueName kCompression[] = {{1, "Uncompressed"}, {6, "JPEG"}, {-1, "Unknown"}};

const ValueName kPhotometric[] = {{2, "RGB"}, {6, "YCbCr"}, {-1, "Unknown"}};

// Each name tells where the first row of pixels lies and then where the first column lies. Value 6
// is "Right-Hand, Top": the first row belongs at the right edge, so the picture needs a quarter
// turn clockwise to be upright.
const ValueName kOrientation[] = {
    {1, "Top, Left-Hand"},    {2, "Top, Right-Hand"},    {3, "Bottom, Right-Hand"},
    {4, "Bottom, Left-Hand"}, {5, "Left-Hand, Top"},     {6, "Right-Hand, Top"},
    {7, "Right-Hand, Bottom"}, {8, "Left-Hand, Bottom"}, {-1, "Unknown"}};

const ValueName kPlanarConfiguration[] = {{1, "Chunky Format"}, {2, "Planar Format"}, {-1, "Unknown"}};

// Shared by the ResolutionUnit and FocalPlaneResolutionUnit rows, so a change here shows in both.
// The fallback is an empty text, not "Unknown", so another value such as 1 gives no unit at all.
const ValueName kResolutionUnit[] = {{2, "i"}, {3, "cm"}, {-1, ""}};

// The tag holds two numbers, horizontal and vertical, and the keys fit the vertical one: 2,1 is
// 4:2:2 and 2,2 is 4:2:0, with the horizontal number 2 in both.
const ValueName kYCbCrSubSampling[] = {{1, "YCbCr4:2:2"}, {2, "YCbCr4:2:0"}, {-1, "Unknown"}};

const ValueName kYCbCrPositioning[] = {{1, "Centered"}, {2, "Co-Sited"}, {-1, "Unknown"}};

// Key 0 is a value a camera can record and has its own words, so it is told apart from a number
// without a row, such as 9.
const ValueName kExposureProgram[] = {
    {0, "Not Defined"},       {1, "Manual"},           {2, "Normal Program"},
    {3, "Aperture Priority"}, {4, "Shutter Priority"}, {5, "Creative"},
    {6, "Action"},            {7, "Portrait Mode"},    {8, "Landscape Mode"},
    {-1, "Unknown"}};

// Two cases end in the same word: a recorded 0 and a number without a row, such as 7. The text
// alone does not tell which of them was in the file.
const ValueName kMeteringMode[] = {
    {0, "Unknown"}, {1, "Average"}, {2, "Center Weighted Average"}, {3, "Spot"}, {4, "Multi Spot"},
    {5, "Pattern"}, {6, "Partial"}, {255, "Other"},                 {-1, "Unknown"}};

// The numbers have gaps. Values 5 to 8, 16 and 25 to 254 have no row and fall through to the
// closing one, so a position in this table is not the value and the rows cannot be indexed
// directly.
const ValueName kLightSource[] = {
    {0, "Unknown"},
    {1, "Daylight"},
    {2, "Fluorescent"},
    {3, "Tungsten"},
    {4, "Flash"},
    {9, "Fine Weather"},
    {10, "Cloudy Weather"},
    {11, "Shade"},
    {12, "Daylight Fluorescent"},
    {13, "Day White Fluorescent"},
    {14, "Cool White Fluorescent"},
    {15, "White Fluorescent"},
    {17, "Standard Light A"},
    {18, "Standard Light B"},
    {19, "Standard Light C"},
    {20, "D55"},
    {21, "D65"},
    {22, "D75"},
    {23, "D50"},
    {24, "ISO Studio Tungsten"},
    {255, "Other"},
    {-1, "Unknown"}};

// 65535 has to arrive as an unsigned number. Read as a signed 16-bit value it would be -1, which
// is the closing row's key, and the result would be "Unknown" in place of "Uncalibrated".
const ValueName kColorSpace[] = {{1, "sRGB"}, {65535, "Uncalibrated"}, {-1, "Unknown"}};

// There is no row for 6, so it reads "Unknown" although its neighbours 5 and 7 are listed.
const ValueName kSensingMethod[] = {
    {1, "Not Defined"},           {2, "One-Chip Color Area"}, {3, "Two-Chip Color Area"},
    {4, "Three-Chip Color Area"}, {5, "Color Sequential Area"}, {7, "Trilinear"},
    {8, "Color Sequential Linear"}, {-1, "Unknown"}};

const ValueName kSceneType[] = {{1, "Directly Photographed"}, {-1, "Unknown"}};

const ValueName kCustomRendered[] = {{0, "Normal"}, {1, "Custom"}, {-1, "Unknown"}};

const ValueName kExposureMode[] = {{0, "Auto"}, {1, "Manual"}, {2, "Auto Bracket"}, {-1, "Unknown"}};

const ValueName kWhiteBalance[] = {{0, "Auto"}, {1, "Manual"}, {-1, "Unknown"}};

const ValueName kSceneCaptureType[] = {
    {0, "Standard"}, {1, "Landscape"}, {2, "Portrait"}, {3, "Night Scene"}, {-1, "Unknown"}};

const ValueName kGainControl[] = {{0, "None"},          {1, "Low Gain Up"},    {2, "High Gain Up"},
                                  {3, "Low Gain Down"}, {4, "High Gain Down"}, {-1, "Unknown"}};

// Used for both Contrast and Sharpness; Saturation has a table of its own because its words for 1
// and 2 differ.
const ValueName kSoftHard[] = {{0, "Normal"}, {1, "Soft"}, {2, "Hard"}, {-1, "Unknown"}};

const ValueName kSaturation[] = {{0, "Normal"}, {1, "Low"}, {2, "High"}, {-1, "Unknown"}};

const ValueName kSubjectDistRange[] = {{1, "Macro"}, {2, "Close View"}, {3, "Distant View"}, {-1, "Unknown"}};

// The keys are character codes, since the tag is a text of one letter and its closing zero: 65 is
// 'A' and 86 is 'V'. The key to look up is thus the first byte of the text.
const ValueName kGpsStatus[] = {{65, "Measurement In Progress"}, {86, "Measurement Interoperability"}, {-1, "Unknown"}};

// Keyed by the letters 'K', 'M' and 'N'. The empty fallback leaves a speed without a unit when the
// letter is another one.
const ValueName kGpsSpeedRef[] = {{75, "km/h"}, {77, "mph"}, {78, "knots"}, {-1, ""}};

// Keyed by 'M' and 'T'. The rows for the track, the image direction and the destination bearing
// share it.
const ValueName kGpsNorthRef[] = {{77, "Magnetic North"}, {84, "True North"}, {-1, "Unknown"}};

const ValueName kGpsDistanceRef[] = {{75, "km"}, {77, "mi"}, {78, "knots"}, {-1, ""}};

const ValueName kGpsDifferential[] = {{0, "No Correction"}, {1, "Correction Applied"}, {-1, "Unknown"}};

}  // namespace

// One key describes one byte of the four in ComponentsConfiguration, so a reader looks up each
// byte by itself: the bytes 1, 2, 3, 0 give Y, Cb, Cr and "Does Not Exist".
const ValueName kComponentValues[] = {{0, "Does Not Exist"}, {1, "Y"}, {2, "Cb"}, {3, "Cr"},
                                      {4, "R"},              {5, "G"}, {6, "B"},  {-1, "Unknown"}};

// The value is a set of bits, listed here as whole combinations: 1 is fired, 4 and 2 tell about
// the return light, 8 and 16 the mode, 32 no flash function, 64 red-eye reduction. 93 is 64 + 16 +
// 8 + 4 + 1: fired, auto, return not detected, red-eye; adding 2 gives 95, return detected. A
// combination without a row, such as 20, reads "Unknown". The Flash row below has no value table,
// so code that wants these words must name this table itself.
const ValueName kFlashValues[] = {
    {0, "No Flash"},
    {1, "Flash"},
    {5, "Flash, Return Not Detected"},
    {7, "Flash, Return Detected"},
    {9, "Flash, Compulsory"},
    {13, "Flash, Compulsory, Return Not Detected"},
    {15, "Flash, Compulsory, Return Detected"},
    {16, "No Flash, Compulsory"},
    {24, "No Flash, Auto"},
    {25, "Flash, Auto"},
    {29, "Flash, Auto, Return Not Detected"},
    {31, "Flash, Auto, Return Detected"},
    {32, "No Flash Function"},
    {65, "Flash, Red-Eye Reduce"},
    {69, "Flash, Red-Eye Reduce, Return Not Detected"},
    {71, "Flash, Red-Eye Reduce, Return Detected"},
    {73, "Flash, Compulsory, Red-Eye Reduce"},
    {77, "Flash, Compulsory, Red-Eye Reduce, Return Not Detected"},
    {79, "Flash, Compulsory, Red-Eye Reduce, Return Detected"},
    {89, "Flash, Auto, Red-Eye Reduce"},
    {93, "Flash, Auto, Red-Eye Reduce, Return Not Detected"},
    {95, "Flash, Auto, Red-Eye Reduce, Return Detected"},
    {-1, "Unknown"}};

// The FileSource row below carries a null value table, so these words are reached by naming this
// table, not through the tag's definition.
const ValueName kFileSourceValues[] = {
    {0, "Other"}, {1, "Scanner (Transparent)"}, {2, "Scanner (Reflex)"}, {3, "Digital Still Camera"}, {-1, "Unknown"}};

// Rows must stay in rising order of tag, with the 0xFFFF row last; a new tag goes to its sorted
// place, not to the end. The third column is the number of values, such as 20 for DateTime: 19
// characters and the closing zero. Some rows have no description, so that pointer may be null.
// Names are not unique: CFAPattern stands under both 0x828E and 0xA302, so a tag must be
// identified by its number. findTagDef recognises this table by its address.
constexpr TagDef kStandardTags[] = {
    {0x0100, kAny, 1, 4, "ImageWidth", "Image Width", nullptr},
    {0x0101, kAny, 1, 4, "ImageLength", "Image Height", nullptr},
    {0x0102, kShort, 3, 4, "BitsPerSample", "Number of Bits Per Component", nullptr},
    {0x0103, kShort, 1, 4, "Compression", "Compression Scheme", kCompression},
    {0x0106, kShort, 1, 4, "PhotometricInterpretation", "Pixel Composition", kPhotometric},
    {0x010A, kAny, 0, 1, "FillOrder", nullptr, nullptr},
    {0x010D, kAny, 0, 1, "DocumentName", nullptr, nullptr},
    {0x010E, kAscii, 0, 1, "ImageDescription", "Title", nullptr},
    {0x010F, kAscii, 0, 2, "Make", "Equipment Make", nullptr},
    {0x0110, kAscii, 0, 2, "Model", "Camera Model", nullptr},
    {0x0111, kAny, 0, 8, "StripOffsets", "Image Data Location", nullptr},
    {0x0112, kShort, 1, 4, "Orientation", "Image Orientation", kOrientation},
    {0x0115, kShort, 1, 8, "SamplesPerPixel", "Number of Components", nullptr},
    {0x0116, kAny, 1, 8, "RowsPerStrip", "Number of Rows Per Strip", nullptr},
    {0x0117, kAny, 0, 8, "StripByteCounts", "Bytes per Compressed Strip", nullptr},
    {0x011A, kRational, 1, 4, "XResolution", "Horizontal Resolution", nullptr},
    {0x011B, kRational, 1, 4, "YResolution", "Vertical Resolution", nullptr},
    {0x011C, kShort, 1, 4, "PlanarConfiguration", "Image Data Arrangement", kPlanarConfiguration},
    {0x0128, kShort, 1, 8, "ResolutionUnit", "Resolution Unit", kResolutionUnit},
    {0x012D, kShort, 0, 8, "TransferFunction", "Transfer Function", nullptr},
    {0x0131, kAscii, 0, 2, "Software", "Camera Software", nullptr},
    {0x0132, kAscii, 20, 4, "DateTime", "Image Created", nullptr},
    {0x013B, kAscii, 0, 2, "Artist", "Photographer", nullptr},
    {0x013E, kRational, 2, 4, "WhitePoint", "White Point Chromaticity", nullptr},
    {0x013F, kRational, 6, 8, "PrimaryChromaticities", "Chromaticities of Primary Colors", nullptr},
    {0x0156, kAny, 0, 1, "TransferRange", nullptr, nullptr},
    {0x0200, kAny, 0, 1, "JPEGProc", nullptr, nullptr},
    {0x0201, kLong, 1, 8, "JPEGInterchangeFormat", "Offset to JPEG SOI", nullptr},
    {0x0202, kLong, 1, 8, "JPEGInterchangeFormatLength", "Bytes of JPEG Data", nullptr},
    {0x0211, kRational, 3, 8, "YCbCrCoefficients", "Color Space Xform Matrix Coeff's", nullptr},
    {0x0212, kShort, 2, 8, "YCbCrSubSampling", "Chrom. Comp Samp Ratio", kYCbCrSubSampling},
    {0x0213, kShort, 1, 8, "YCbCrPositioning", "Chromi. Comp Pos.", kYCbCrPositioning},
    {0x0214, kRational, 6, 8, "ReferenceBlackWhite", "Black and White Ref Point Values", nullptr},
    {0x828D, kAny, 0, 1, "CFARepeatPatternDim", nullptr, nullptr},
    {0x828E, kAny, 0, 1, "CFAPattern", nullptr, nullptr},
    {0x828F, kAny, 0, 1, "BatteryLevel", nullptr, nullptr},
    {0x8298, kAscii, 0, 1, "Copyright", "Copyright", nullptr},
    {0x829A, kRational, 1, 4, "ExposureTime", "Exposure Time", nullptr},
    {0x829D, kRational, 1, 4, "FNumber", "F-Number", nullptr},
    {0x83BB, kAny, 0, 1, "IPTC/NAA", nullptr, nullptr},
    {0x8769, kLong, 1, 8, "ExifOffset", "Exif IFD Pointer", nullptr},
    {0x8773, kAny, 0, 1, "InterColorProfile", nullptr, nullptr},
    {0x8822, kShort, 1, 4, "ExposureProgram", "Exposure Program", kExposureProgram},
    {0x8824, kAscii, 0, 2, "SpectralSensitivity", "Spectral Sensitivity", nullptr},
    {0x8825, kLong, 1, 1, "GPSInfo", "GPS Info IFD Pointer", nullptr},
    {0x8827, kShort, 0, 4, "ISOSpeedRatings", "ISO Speed Rating", nullptr},
    {0x8828, kUndefined, 0, 2, "OECF", "Opto-Electric Conversion Factor", nullptr},
    {0x9000, kUndefined, 4, 8, "ExifVersion", "Exif Version", nullptr},
    {0x9003, kAscii, 20, 8, "DateTimeOriginal", "Image Generated", nullptr},
    {0x9004, kAscii, 20, 8, "DateTimeDigitized", "Image Digitized", nullptr},
    {0x9101, kUndefined, 4, 8, "ComponentsConfiguration", "Meaning of Each Comp", kComponentValues},
    {0x9102, kRational, 1, 8, "CompressedBitsPerPixel", "Image Compression Mode", nullptr},
    {0x9201, kSRational, 1, 4, "ShutterSpeedValue", "Shutter Speed", nullptr},
    {0x9202, kRational, 1, 4, "ApertureValue", "Lens Aperture", nullptr},
    {0x9203, kSRational, 1, 4, "BrightnessValue", "Brightness", nullptr},
    {0x9204, kSRational, 1, 4, "ExposureBiasValue", "Exposure Bias", nullptr},
    {0x9205, kRational, 1, 16, "MaxApertureValue", "Maximum Lens Aperture", nullptr},
    {0x9206, kRational, 1, 4, "SubjectDistance", "Subject Distance", nullptr},
    {0x9207, kShort, 1, 4, "MeteringMode", "Metering Mode", kMeteringMode},
    {0x9208, kShort, 1, 4, "LightSource", "Light Source", kLightSource},
    {0x9209, kShort, 1, 4, "Flash", "Flash", nullptr},
    {0x920A, kRational, 1, 4, "FocalLength", "Focal Length", nullptr},
    {0x9214, kShort, 0, 8, "SubjectArea", "Subject Area", nullptr},
    {0x927C, kUndefined, 0, 1, "MakerNote", "Manufacturer Notes", nullptr},
    {0x9286, kUndefined, 0, 1, "UserComment", "Comment", nullptr},
    {0x9290, kAscii, 0, 4, "SubsecTime", "DateTime Second Fraction", nullptr},
    {0x9291, kAscii, 0, 4, "SubsecTimeOrginal", "DateTimeOriginal Second Fraction", nullptr},
    {0x9292, kAscii, 0, 4, "SubsecTimeDigitized", "DateTimeDigitized Second Fraction", nullptr},
    {0xA000, kUndefined, 4, 1, "FlashPixVersion", "Supported FlashPix Version", nullptr},
    {0xA001, kShort, 1, 4, "ColorSpace", "Color Space Information", kColorSpace},
    {0xA002, kAny, 1, 4, "PixelXDimension", "Image Width", nullptr},
    {0xA003, kAny, 1, 4, "PixelYDimension", "Image Height", nullptr},
    {0xA004, kAscii, 13, 1, "RelatedSoundFile", "Related Audio File", nullptr},
    {0xA005, kLong, 1, 1, "InteroperabilityOffset", "Interoperability IFD Pointer", nullptr},
    {0xA20B, kRational, 1, 4, "FlashEnergy", "Flash Energy", nullptr},
    {0xA20C, kUndefined, 0, 8, "SpatialFrequencyResponse", "Spatial Frequency Response", nullptr},
    {0xA20E, kRational, 1, 8, "FocalPlaneXResolution", "Focal Plane Horiz Resolution", nullptr},
    {0xA20F, kRational, 1, 8, "FocalPlaneYResolution", "Focal Plane Vert Resolution", nullptr},
    {0xA210, kShort, 1, 8, "FocalPlaneResolutionUnit", "Focal Plane Res Unit", kResolutionUnit},
    {0xA214, kShort, 2, 8, "SubjectLocation", "Subject Location", nullptr},
    {0xA215, kRational, 1, 4, "ExposureIndex", "Exposure Index", nullptr},
    {0xA217, kShort, 1, 2, "SensingMethod", "Sensing Method", kSensingMethod},
    {0xA300, kUndefined, 1, 8, "FileSource", "File Source", nullptr},
    {0xA301, kUndefined, 1, 8, "SceneType", "Scene Type", kSceneType},
    {0xA302, kUndefined, 0, 2, "CFAPattern", "Color Filter Array Pattern", nullptr},
    {0xA401, kShort, 1, 4, "CustomRendered", "Rendering", kCustomRendered},
    {0xA402, kShort, 1, 4, "ExposureMode", "Exposure Mode", kExposureMode},
    {0xA403, kShort, 1, 4, "WhiteBalance", "White Balance", kWhiteBalance},
    {0xA404, kRational, 1, 4, "DigitalZoomRatio", "Digital Zoom Ratio", nullptr},
    {0xA405, kShort, 1, 16, "FocalLenIn35mmFilm", "Focal Length (35mm Equiv)", nullptr},
    {0xA406, kShort, 1, 4, "SceneCaptureType", "Scene Capture Type", kSceneCaptureType},
    {0xA407, kShort, 1, 4, "GainControl", "Gain Control", kGainControl},
    {0xA408, kShort, 1, 4, "Contrast", "Contrast", kSoftHard},
    {0xA409, kShort, 1, 4, "Saturation", "Saturation", kSaturation},
    {0xA40A, kShort, 1, 4, "Sharpness", "Sharpness", kSoftHard},
    {0xA40B, kUndefined, 0, 1, "DeviceSettingDescr", "Device Settings", nullptr},
    {0xA40C, kShort, 1, 4, "SubjectDistRange", "Subject Distance Range", kSubjectDistRange},
    {0xA420, kAscii, 33, 4, "ImageUniqueID", "Unique Image ID", nullptr},
    {0xA500, kRational, 1, 1, "GammaCoefficient", "Gamma Coefficient", nullptr},
    {0xFFFF, kAny, 0, 1, "Unknown", nullptr, nullptr},
};

// A tag's number is its row here, so a new tag can only take the next number, just before the
// closing row. The table is apart from the standard one, and findProperty keys its answers by
// table as well as tag. The reference rows count 2 for one letter and its zero, and GPSDateStamp
// counts 11 for ten characters of date and the zero.
constexpr TagDef kGpsTags[] = {
    {0x0000, kByte, 4, 8, "GPSVersionID", "GPS Info Version", nullptr},
    {0x0001, kAscii, 2, 8, "GPSLatitudeRef", "Latitude Reference", nullptr},
    {0x0002, kRational, 3, 4, "GPSLatitude", "Latitude", nullptr},
    {0x0003, kAscii, 2, 8, "GPSLongitudeRef", "Longitude Reference", nullptr},
    {0x0004, kRational, 3, 4, "GPSLongitude", "Longitude", nullptr},
    {0x0005, kByte, 1, 8, "GPSAltitudeRef", "Altitude Reference", nullptr},
    {0x0006, kRational, 1, 4, "GPSAltitude", "Altitude", nullptr},
    {0x0007, kRational, 3, 4, "GPSTimeStamp", "Time (UTC)", nullptr},
    {0x0008, kAscii, 0, 1, "GPSSatellites", "GPS Satellites", nullptr},
    {0x0009, kAscii, 2, 4, "GPSStatus", "GPS Status", kGpsStatus},
    {0x000A, kAscii, 2, 4, "GPSMeasureMode", "GPS Measurement Mode", nullptr},
    {0x000B, kRational, 1, 1, "GPSDOP", "GPS Degree of Precision", nullptr},
    {0x000C, kAscii, 2, 8, "GPSSpeedRef", "GPS Speed Reference", kGpsSpeedRef},
    {0x000D, kRational, 1, 1, "GPSSpeed", "Movement Speed", nullptr},
    {0x000E, kAscii, 2, 8, "GPSTrackRef", "GPS Direction Reference", kGpsNorthRef},
    {0x000F, kRational, 1, 1, "GPSTrack", "Movement Direction", nullptr},
    {0x0010, kAscii, 2, 8, "GPSImgDirectionRef", "GPS Image Direction Ref", kGpsNorthRef},
    {0x0011, kRational, 1, 1, "GPSImgDirection", "Image Direction", nullptr},
    {0x0012, kAscii, 0, 4, "GPSMapDatum", "Geodetic Survey Data", nullptr},
    {0x0013, kAscii, 2, 8, "GPSDestLatitudeRef", "GPS Dest Latitude Ref", nullptr},
    {0x0014, kRational, 3, 4, "GPSDestLatitude", "Destination Latitude", nullptr},
    {0x0015, kAscii, 2, 8, "GPSDestLongitudeRef", "GPS Dest Longitude Ref", nullptr},
    {0x0016, kRational, 3, 4, "GPSDestLongitude", "Destination Longitude", nullptr},
    {0x0017, kAscii, 2, 8, "GPSDestBearingRef", "GPS Dest Bearing Ref", kGpsNorthRef},
    {0x0018, kRational, 1, 1, "GPSDestBearing", "Destination Direction", nullptr},
    {0x0019, kAscii, 2, 8, "GPSDestDistanceRef", "GPS Dest Distance Ref", kGpsDistanceRef},
    {0x001A, kRational, 1, 1, "GPSDestDistance", "Destination Distance", nullptr},
    {0x001B, kUndefined, 0, 4, "GPSProcessingMethod", "GPS Processing Method", nullptr},
    {0x001C, kUndefined, 0, 4, "GPSAreaInformation", "GPS Area", nullptr},
    {0x001D, kAscii, 11, 4, "GPSDateStamp", "Date (UTC)", nullptr},
    {0x001E, kShort, 1, 4, "GPSDifferental", "GPS Differential Correction", kGpsDifferential},
    {0xFFFF, kAny, 0, 1, "Unknown", nullptr, nullptr},
};

namespace {

// Both counts include the closing row, so the last real tag is at the count less two.
constexpr size_t kStandardRows = std::size(kStandardTags);
constexpr size_t kGpsRows = std::size(kGpsTags);

// The standard table is searched by halves, so its rows must rise and end with the 0xFFFF row.
constexpr bool risesToTheEndRow(const TagDef* rows, size_t size) {
    for (size_t i = 1; i < size; ++i) {
        // Equal neighbours fail too, so a tag entered twice stops the build, not just one out of
        // order.
        if (rows[i - 1].tag >= rows[i].tag) return false;
    }
    return rows[size - 1].tag == kEndOfTable;
}
// The check can run while compiling because the table is constexpr and defined above it; a
// misplaced row is a build error, not a wrong answer at run time.
static_assert(risesToTheEndRow(kStandardTags, kStandardRows), "standard tags out of order");

// GPS tags are numbered from 0 without a gap: a tag is its row.
constexpr bool numberedByRow(const TagDef* rows, size_t size) {
    // The bound leaves out the closing row, whose tag 0xFFFF is not its row number and is tested
    // separately below.
    for (size_t i = 0; i + 1 < size; ++i) {
        if (rows[i].tag != i) return false;
    }
    return rows[size - 1].tag == kEndOfTable;
}
static_assert(numberedByRow(kGpsTags, kGpsRows), "GPS tags out of order");

}  // namespace

const TagDef& standardTagDef(uint16_t tag) {
    // The closing row is kept out of the searched range but is its end. When no listed tag is as
    // high as the wanted one, lower_bound returns that end, which is still a row that can be read.
    const TagDef* last = kStandardTags + kStandardRows - 1;
    const TagDef* row =
        std::lower_bound(kStandardTags, last, tag, [](const TagDef& r, uint16_t wanted) { return r.tag < wanted; });
    // lower_bound stops at the first tag not below the wanted one, so the match has to be
    // confirmed. For 0x0104 it stops at 0x0106, the tags differ, and the closing row is returned;
    // 0x0112 finds its own row.
    return row->tag == tag ? *row : *last;
}

// There are 32 rows, 31 tags and the closing one. 0x001E gives 31 < 32 and row 30; 0x001F gives 32
// and falls to the closing row. The sum is wider than 16 bits, so 0xFFFF becomes 65536 and does
// not wrap to 0, which would pass the test and index far outside the table.
const TagDef& gpsTagDef(uint16_t tag) { return tag + 1u < kGpsRows ? kGpsTags[tag] : kGpsTags[kGpsRows - 1]; }

}  // namespace exif
