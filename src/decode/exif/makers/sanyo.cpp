// Sanyo maker notes: one directory after a "SANYO" header (or at the note itself) in the
// file's byte order.
#include "decode/exif/makers/maker_support.h"
#include "decode/exif/makers/makers.h"

namespace exif {
namespace {

constexpr char kSanyoHeader[] = "SANYO";
constexpr size_t kSanyoHeaderSize = 6;  // with its zero byte
// Two bytes past the header's six; directoryAfter gets the header size for the comparison and this
// number for the directory.
constexpr uint32_t kSanyoDirectoryStart = 8;

enum SanyoTag : uint16_t {
    kSanyoShootingMode = 0x0200,
    kSanyoQuality = 0x0201,
    kSanyoDigitalZoom = 0x0204,
    kSanyoColorAdjust = 0x0210,
};

// The index within the shooting-mode entry, which is also the tag of the child in
// kSanyoShootingTags.
constexpr uint16_t kSequenceNumberField = 1;  // counted from 0 in the file, from 1 for people

// Names for the high byte of the quality entry; kResolutionValues names the low byte. setQuality
// joins the two, which is why the row of tag 0x0201 has no value list.
const ValueName kQualityValues[] = {{0, "Normal"}, {1, "Fine"}, {2, "Superfine"}, {-1, "Unknown"}};

const ValueName kResolutionValues[] = {
    {0, "Very Low Resolution"},  {1, "Low Resolution"},  {2, "Medium Low Resolution"},
    {3, "Medium Resolution"},    {4, "Medium High Resolution"}, {5, "High Resolution"},
    {6, "Very High Resolution"}, {7, "Super High Resolution"},  {-1, "Unknown"}};

const ValueName kMacroValues[] = {{0, "Normal"}, {1, "Macro"}, {2, "View"}, {3, "Manual"}, {-1, "Unknown"}};

const ValueName kSequentialShotValues[] = {
    {0, "None"}, {1, "Standard"}, {2, "Best"}, {3, "Adjust Exposure"}, {-1, "Unknown"}};

const ValueName kShutterReleaseValues[] = {{0, "Record While Down"}, {1, "Press Start, Press Stop"}, {-1, "Unknown"}};

const ValueName kLightSourceValues[] = {
    {0, "Off"}, {1, "Sports"}, {2, "TV"}, {3, "Night"}, {4, "User 1"}, {5, "User 2"}, {6, "Lamp"}, {-1, "Unknown"}};

const ValueName kNoYesValues[] = {{0, "No"}, {1, "Yes"}, {-1, "Unknown"}};

const ValueName kSceneValues[] = {{0, "Normal"}, {1, "Sport"}, {2, "Portrait"}, {3, "Landscape"}, {-1, "Unknown"}};

const ValueName kSequenceIntervalValues[] = {
    {0, "5 frames/sec"}, {1, "10 frames/sec"}, {2, "15 frames/sec"}, {3, "20 frames/sec"}, {-1, "Unknown"}};

const ValueName kFlashValues[] = {{0, "Auto"}, {1, "Force"}, {2, "Disabled"}, {3, "Red-Eye"}, {-1, "Unknown"}};

// The value 1 has no row, so it falls to the closing -1 row like other unlisted numbers.
const ValueName kPictureModeValues[] = {{0, "Normal"}, {2, "Fast"}, {3, "Panorama"}, {-1, "Unknown"}};

const ValueName kPanoramaDirectionValues[] = {
    {0, "None"}, {1, "Left to Right"}, {2, "Right to Left"}, {3, "Bottom to Top"}, {4, "Top to Bottom"},
    {-1, "Unknown"}};

// One child per number of the entry, each with the entry's type.
void decodeShootingMode(ExifProperty& property, ExifData& data) {
    // The count comes from the file, so it is widened to 64 bits before the multiplication: a
    // count of 0x40000001 would give 4 in 32 bits, and a far too small range would be asked for.
    const uint8_t* values = propertyData(property, 4 * uint64_t(property.count));
    // read32 takes four bytes per number, so a type of another size is refused rather than read
    // with the wrong stride.
    if (!values || fieldType(property.type).size != 4) return;
    // The index becomes a 16-bit child tag, so the loop also stops at kEndOfTable, however large
    // the count is. A count of 0 gives no children.
    for (uint32_t i = 0; i < property.count && i < kEndOfTable; ++i) {
        uint32_t value = read32(values + 4 * uint64_t(i), property.tiff.bigEndian);
        // The index serves as the tag here, and kSanyoShootingTags supplies the names: number 0 is
        // the picture mode, 1 the sequence number, 2 the panoramic direction.
        ExifProperty* child = insertChild(data, property, uint16_t(i), value, kSanyoShootingTags);
        if (!child) return;
        // Each child stands for a single number, so it takes over the parent's type but not its
        // count.
        child->type = property.type;
        child->count = 1;
        if (i == kSequenceNumberField) {
            // A stored 0 is shown as 1 and a stored 4 as 5. The level below is judged by the
            // stored value, not by the raised one: a stored 0 moves the child to the verbose
            // level.
            child->value = value + 1;
            if (value == 0) child->level = kLevelVerbose;
        }
    }
}

void setQuality(ExifProperty& property) {
    // Two bytes are packed into one number. For 0x0105 the high byte 1 gives "Fine" and the low
    // byte 5 gives "High Resolution", so the text is "Fine, High Resolution".
    setTextFormat(property, kMakerTextLength, "%s, %s", valueNameText(kQualityValues, (property.value >> 8) & 0xFF),
                  valueNameText(kResolutionValues, property.value & 0xFF));
}

void setDigitalZoom(ExifProperty& property) {
    uint32_t n = 0, d = 0;
    if (!readRational(property, n, d)) return;
    // A zero numerator counts as no zoom here, as does a factor of 1: 0/100 and 100/100 both read
    // "None", while 200/100 goes on to setZoomText.
    if (n != 0 && n != d)
        setZoomText(property, n, d);
    else
        setText(property, "None");
}

}  // namespace

// The rows without a value list for 0x0200, 0x0201, 0x0204 and 0x0210 get their text or children
// from applySanyoRule, which finds its properties by this table's address.
const TagDef kSanyoTags[] = {
    {0x0100, 0, 0, 1, "SanyoThumb", "JPEG Thumbnail", nullptr},
    {0x0200, 0, 0, 8, "SanyoShootMode", "Shooting Mode", nullptr},
    {0x0201, 0, 0, 4, "SanyoQuality", "Quality Setting", nullptr},
    {0x0202, 0, 0, 4, "SanyoMacroMode", "Macro Mode", kMacroValues},
    {0x0204, 0, 0, 4, "SanyoDigiZoom", "Digital Zoom", nullptr},
    {0x0207, 0, 0, 4, "SanyoFirmware", "Firmware Version", nullptr},
    {0x0208, 0, 0, 4, "SanyoPicInfo", "Picture Info", nullptr},
    {0x0209, 0, 0, 1, "SanyoCameraID", "Camera ID", nullptr},
    {0x020E, 0, 0, 4, "SanyoSeqShot", "Sequential Shot Method", kSequentialShotValues},
    {0x020F, 0, 0, 4, "SanyoWideRange", "Wide Range", kOffOnValues},
    {0x0210, 0, 0, 4, "SanyoColorAdjust", "Color Adjustment", nullptr},
    {0x0213, 0, 0, 4, "SanyoQuickShot", "Quick Shot", kOffOnValues},
    {0x0214, 0, 0, 4, "SanyoSelfTime", "Self Timer", kOffOnValues},
    {0x0216, 0, 0, 4, "SanyoVoiceMemo", "Voice Memo", kOffOnValues},
    {0x0217, 0, 0, 4, "SanyoRecShutter", "Record Shutter Release", kShutterReleaseValues},
    {0x0218, 0, 0, 4, "SanyoFlicker", "Flicker Reduce", kOffOnValues},
    {0x0219, 0, 0, 4, "SanyoOpticalZoom", "Optical Zoom", kOffOnValues},
    {0x021B, 0, 0, 4, "SanyoDigiZoom", "Digital Zoom", kOffOnValues},
    {0x021D, 0, 0, 4, "SanyoLightSrc", "Special Light Source", kLightSourceValues},
    {0x021E, 0, 0, 4, "SanyoResaved", "Image Re-saved", kNoYesValues},
    {0x021F, 0, 0, 4, "SanyoScene", "Scene Selection", kSceneValues},
    {0x0223, 0, 0, 4, "SanyoFocalDist", "Focal Distance", nullptr},
    {0x0224, 0, 0, 4, "SanyoSeqInterval", "Sequential Shot Interval", kSequenceIntervalValues},
    {0x0225, 0, 0, 4, "SanyoFlash", "Flash Mode", kFlashValues},
    {0x0E00, 0, 0, 1, "SanyoPrintIM", "Print IM Flags", nullptr},
    {0x0F00, 0, 0, 1, "SanyoDump", "Data Dump", nullptr},
    {0xFFFF, 0, 0, 1, "SanyoUnknown", "Sanyo Unknown", nullptr},
};

// Used by decodeShootingMode for the children it inserts. The tags are positions within the entry,
// not tags from the file, so they need a table apart from kSanyoTags.
const TagDef kSanyoShootingTags[] = {
    {0x0000, 0, 0, 4, "SanyoPicMode", "Picture Mode", kPictureModeValues},
    {0x0001, 0, 0, 4, "SanyoSeqNum", "Sequence Number", nullptr},
    {0x0002, 0, 0, 4, "SanyoPanDir", "Panoramic Direction", kPanoramaDirectionValues},
    {0xFFFF, 0, 0, 1, "SanyoShootUnknown", "Sanyo Shooting Unknown", nullptr},
};

DirectoryNode* readSanyoNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff) {
    uint32_t directory = directoryAfter(tiff, noteOffset, kSanyoHeader, kSanyoHeaderSize, kSanyoDirectoryStart);
    return readDirectory(data, directory, kSanyoTags, tiff);
}

void applySanyoRule(ExifProperty& property, ExifData& data) {
    // The children of the shooting mode carry tags such as 0 and 1 and belong to
    // kSanyoShootingTags, so they do not pass this test as entries of the note.
    if (property.table != kSanyoTags) return;
    switch (property.tag) {
    case kSanyoShootingMode: decodeShootingMode(property, data); break;
    case kSanyoQuality: setQuality(property); break;
    case kSanyoDigitalZoom: setDigitalZoom(property); break;
    // Any value but 0 reads "On"; there is no "Unknown" here, unlike in the value lists.
    case kSanyoColorAdjust: setText(property, property.value ? "On" : "Off"); break;
    default: break;
    }
}

}  // namespace exif
