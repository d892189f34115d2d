// The second pass: the rules that turn raw EXIF and GPS values into what a photographer reads,
// and the level adjustments that decide where each property is shown.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "decode/exif/exif_internal.h"
#include "decode/exif/maker_notes.h"

namespace exif {
namespace {

// Rewrites texts and levels once the first pass has ended. For a property, applyRules picks one
// rule set from its parent and table: GPS, the maker's own or the standard one. adjustLevels must
// follow, because it judges the text that the rule left. Rules take their numbers from the raw
// value or from the payload, which therefore has to be in memory still, and some look up a
// companion property such as a unit or a reference. A rule whose numbers cannot be read leaves the
// text as it was.
constexpr size_t kRuleTextLength = 31;
// The longest texts that still leave room for a suffix within kRuleTextLength: 27 plus the 4
// characters of " sec" is 31, and so is 28 plus the 3 of " EV".
constexpr size_t kMaxLengthBeforeSec = 27;
constexpr size_t kMaxLengthBeforeEv = 28;
// EXIF reserves this numerator: it stands for an unknown brightness and for an infinite subject
// distance.
constexpr uint32_t kUnknownNumerator = 0xFFFFFFFF;
// About the square root of 2, the f-number ratio of one APEX step. An aperture value of 6 gives
// 1.4142^6, shown as f/8.0.
constexpr double kApertureBase = 1.4142;
constexpr uint16_t kLastGpsReferenceTag = 25;
constexpr size_t kTimePartLength = 8;
constexpr char kDegreeSign[] = "\xB0";  // Latin-1, like every text of the reader

void setResolution(ExifProperty& property, ExifData& data, uint16_t unitTag) {
    const ExifProperty* unit = findProperty(data, unitTag, kStandardTags);
    uint32_t n = 0, d = 0;
    // Without a unit property or with a zero denominator the text stays as it was. The division
    // below is of whole numbers and drops the fraction: 721/10 gives 72.
    if (!unit || !readRational(property, n, d) || d == 0) return;
    setTextFormat(property, kRuleTextLength, "%u dp%s", n / d, unit->text ? unit->text : "");
}

void setFNumber(ExifProperty& property) {
    uint32_t n = 0, d = 0;
    if (!readRational(property, n, d)) return;
    float quotient = float(n) / float(d);
    // 0/0 gives NaN, which is shown as f/0.0.
    if (std::isnan(quotient)) quotient = 0;
    setTextFormat(property, kRuleTextLength, "f/%.1f", double(quotient));
}

// The APEX shutter speed v means 2^-v seconds.
void setShutterSpeed(ExifProperty& property) {
    uint32_t n = 0, d = 0;
    if (!readRational(property, n, d) || d == 0) return;
    // The halves are taken as signed, since exposures longer than a second have a negative APEX
    // value.
    double apex = double(int32_t(n)) / double(int32_t(d));
    // Rounded to the nearest whole denominator. A value of 6 gives 64 and "1/64 sec"; -2 gives
    // floor(0.25 + 0.5) = 0, so the branch for long exposures shows 2^2 as "4.0 sec".
    double denominator = std::floor(std::pow(2.0, apex) + 0.5);
    // The upper bound is tested before the cast, because converting a double too large for int is
    // undefined. Beyond it the function returns before the suffix is added.
    if (denominator >= 1 && denominator <= INT_MAX)
        setTextFormat(property, kRuleTextLength, "1/%d", int(denominator));
    else if (denominator < 1)
        setTextFormat(property, kRuleTextLength, "%.1f", std::pow(2.0, -apex));  // a second or more
    else
        return;
    appendText(property, " sec", kMaxLengthBeforeSec);
}

void setAperture(ExifProperty& property) {
    uint32_t n = 0, d = 0;
    if (!readRational(property, n, d)) return;
    setTextFormat(property, kRuleTextLength, "f/%.1f", std::pow(kApertureBase, double(n) / double(d)));
}

// The suffix is added to the text the property already has, so this must run once per property; a
// second run would add it again. The same holds for the exposure time and exposure bias.
void setBrightness(ExifProperty& property) {
    uint32_t n = 0, d = 0;
    if (!readRational(property, n, d)) return;
    if (n == kUnknownNumerator)
        setText(property, "Unknown");
    else
        appendText(property, " EV", kMaxLengthBeforeEv);
}

void setSubjectDistance(ExifProperty& property) {
    uint32_t n = 0, d = 0;
    if (!readRational(property, n, d)) return;
    // The reserved numerator is tested before the denominator, so 0xFFFFFFFF/0 is "Infinity" and
    // not "Unknown". An ordinary 250/100 becomes "2.50 m".
    if (n == kUnknownNumerator)
        setText(property, "Infinity");
    else if (d == 0)
        setText(property, "Unknown");
    else
        setTextFormat(property, kRuleTextLength, "%.2f m", double(n) / double(d));
}

void setFlash(ExifProperty& property, const ExifData& data) {
    // Before EXIF 2.2 only the three low bits (fired, return) were defined.
    uint32_t mask = data.exifMajor > 2 || data.exifMinor >= 20 ? 0x7F : 0x07;
    setText(property, valueNameText(kFlashValues, int32_t(property.value & 0xFF & mask)));
}

void setFocalLength(ExifProperty& property) {
    uint32_t n = 0, d = 0;
    if (readRational(property, n, d)) setTextFormat(property, kRuleTextLength, "%.2f mm", double(n) / double(d));
}

void setDigitalZoom(ExifProperty& property) {
    uint32_t n = 0, d = 0;
    if (!readRational(property, n, d)) return;
    // A zero numerator means that digital zoom was not used, and equal halves mean a ratio of 1.
    // Neither tells the reader much, so both move to the verbose level; other ratios keep their
    // text and level.
    if (n == 0) {
        setText(property, "Unused");
        property.level = kLevelVerbose;
    } else if (n == d) {
        property.level = kLevelVerbose;
    }
}

void applyStandardRule(ExifProperty& property, ExifData& data) {
    switch (property.tag) {
    case kTagModel:
        // Borrowed, not copied: the pointer holds only while the Model property keeps this text.
        // It is set when the walk reaches Model, so rules of earlier properties still see null.
        if (property.text) data.cameraModel = property.text;
        break;
    case kTagXResolution:
    case kTagYResolution:
        setResolution(property, data, kTagResolutionUnit);
        break;
    case kTagFocalPlaneXResolution:
    case kTagFocalPlaneYResolution:
        setResolution(property, data, kTagFocalPlaneResolutionUnit);
        break;
    case kTagFNumber:
        setFNumber(property);
        break;
    case kTagShutterSpeedValue:
        setShutterSpeed(property);
        break;
    case kTagExposureTime:
        appendText(property, " sec", kMaxLengthBeforeSec);
        // This names the property being replaced; its level changes later, in adjustLevels.
        overrideStandard(property, kTagShutterSpeedValue);
        break;
    case kTagApertureValue:
    case kTagMaxApertureValue:
        setAperture(property);
        break;
    case kTagBrightnessValue:
        setBrightness(property);
        break;
    case kTagExposureBiasValue:
        appendText(property, " EV", kMaxLengthBeforeEv);
        break;
    case kTagSubjectDistance:
        setSubjectDistance(property);
        break;
    case kTagFlash:
        setFlash(property, data);
        break;
    case kTagFocalLength:
        setFocalLength(property);
        break;
    case kTagDigitalZoomRatio:
        setDigitalZoom(property);
        break;
    case kTagFocalLenIn35mmFilm:
        setTextFormat(property, kRuleTextLength, "%u mm", property.value);
        break;
    default:
        break;
    }
}

// --- GPS ---------------------------------------------------------------------------------

int decimalsOf(uint32_t denominator) { return denominator ? int(std::log10(double(denominator))) : 0; }

// One part of a coordinate: whole when its denominator is 1, else with the decimals it carries.
void formatCoordinatePart(char* text, size_t size, uint32_t n, uint32_t d) {
    // A zero in either half gives 0 and avoids the division.
    double value = n && d ? double(n) / double(d) : 0.0;
    // The denominator tells the precision: 2345/100 has two decimals and reads "23.45", while 51/1
    // reads "51".
    int decimals = d == 1 || value == 0 ? 0 : decimalsOf(d);
    std::snprintf(text, size, "%.*f", decimals, value);
}

// The default stands for the destination longitude, so callers may pass only the four coordinate
// tags, as applyGpsRule does.
uint16_t referenceTagOf(uint16_t coordinateTag) {
    switch (coordinateTag) {
    case kGpsLatitude: return kGpsLatitudeRef;
    case kGpsLongitude: return kGpsLongitudeRef;
    case kGpsDestLatitude: return kGpsDestLatitudeRef;
    default: return kGpsDestLongitudeRef;
    }
}

void setCoordinate(ExifProperty& property, ExifData& data) {
    // Degrees, minutes and seconds are three rationals of 8 bytes, 24 in all. Another count, or
    // data out of bounds, leaves the text unchanged.
    const uint8_t* values = property.count == 3 ? propertyData(property, 24) : nullptr;
    if (!values) {
        warn("unexpected GPS coordinate values");
        return;
    }
    // The walk follows the list, so a reference that stands before its coordinate already has the
    // text from setGpsReference.
    const ExifProperty* reference = findProperty(data, referenceTagOf(property.tag), kGpsTags);
    const char* referenceText = reference && reference->text ? reference->text : "";
    char parts[3][32];
    uint32_t n[3], d[3];
    for (int i = 0; i < 3; ++i) {
        n[i] = read32(values + 8 * i, property.tiff.bigEndian);
        d[i] = read32(values + 8 * i + 4, property.tiff.bigEndian);
        formatCoordinatePart(parts[i], sizeof parts[i], n[i], d[i]);
    }
    // Zero seconds are left out, which suits files that put the fraction in the minutes. With
    // reference N, the parts 48/1, 5130/100 and 0/1 end in 51.30', while 51/1 and 2345/100 end in
    // 51' 23.45.
    if (n[2] && d[2])
        setTextFormat(property, kRuleTextLength, "%s %s%s %s' %s", referenceText, parts[0], kDegreeSign, parts[1], parts[2]);
    else
        setTextFormat(property, kRuleTextLength, "%s %s%s %s'", referenceText, parts[0], kDegreeSign, parts[1]);
}

void setAltitude(ExifProperty& property, ExifData& data) {
    uint32_t n = 0, d = 0;
    if (!readRational(property, n, d)) return;
    double metres = n && d ? double(n) / double(d) : 0.0;
    const ExifProperty* reference = findProperty(data, kGpsAltitudeRef, kGpsTags);
    // The test for zero keeps sea level from being shown as "-0.00 m". A height of 125/10 with a
    // reference of 1 becomes "-12.50 m".
    if (reference && reference->value != 0 && metres != 0) metres = -metres;  // below sea level
    setTextFormat(property, kRuleTextLength, "%.2f m", metres);
}

// Hours, minutes and seconds, each with at least two digits before the point.
void setTimeStamp(ExifProperty& property) {
    char text[kRuleTextLength + 1] = "";
    size_t length = 0;
    // The count comes from the file, so the loop also stops when the text is full, when data runs
    // out or at a zero denominator. Parts written before that are kept.
    for (uint32_t i = 0; i < property.count && length < kRuleTextLength; ++i) {
        const uint8_t* values = propertyData(property, 8 * uint64_t(i + 1));
        if (!values) break;
        uint32_t n = read32(values + 8 * i, property.tiff.bigEndian);
        uint32_t d = read32(values + 8 * i + 4, property.tiff.bigEndian);
        if (d == 0) break;
        int decimals = decimalsOf(d);
        char part[kTimePartLength + 1];
        // The width counts two digits, the point and the decimals: 95/10 has one decimal, so width
        // 4 gives "09.5", and 7/1 gives "07".
        std::snprintf(part, sizeof part, "%0*.*f", decimals ? decimals + 3 : 2, decimals, double(n) / double(d));
        // snprintf returns the length it wanted, which can exceed the room left. The loop
        // condition then ends the loop before the size computed here could wrap around.
        length += size_t(std::snprintf(text + length, sizeof text - length, i ? ":%s" : "%s", part));
    }
    if (length) setText(property, text);
}

void setGpsReference(ExifProperty& property) {
    // Fields decoded out of a record have no bytes to read.
    if (!property.field) return;
    const TagDef& row = findTagDef(property.table, property.tag);
    uint8_t first = property.field[0];
    // A table turns the first byte into words. Without one the byte is itself the letter, such as
    // N or S, and a zero byte gives an empty text.
    if (row.values) {
        setText(property, valueNameText(row.values, first));
    } else {
        char letter[2] = {char(first), '\0'};
        setText(property, letter);
    }
}

void applyGpsRule(ExifProperty& property, ExifData& data) {
    // Higher tags keep the text of the first pass.
    if (property.tag > kLastGpsReferenceTag) return;
    switch (property.tag) {
    case kGpsVersionId:
        if (property.field) {
            const uint8_t* b = property.field;
            setTextFormat(property, kRuleTextLength, "%c.%c.%c.%c", char(b[0] + '0'), char(b[1] + '0'),
                          char(b[2] + '0'), char(b[3] + '0'));
        }
        break;
    case kGpsLatitude:
    case kGpsLongitude:
    case kGpsDestLatitude:
    case kGpsDestLongitude:
        setCoordinate(property, data);
        break;
    case kGpsAltitude:
        setAltitude(property, data);
        break;
    case kGpsTimeStamp:
        setTimeStamp(property);
        break;
    // These hold numbers or longer texts and keep what the first pass gave them. They are listed
    // because the default would cut them down to their first byte; a further tag of this kind up
    // to 25 belongs here too.
    case kGpsAltitudeRef:
    case 0x08:  // satellites
    case 0x0B:  // degree of precision
    case 0x0D:  // speed
    case 0x0F:  // track
    case 0x11:  // image direction
    case 0x12:  // map datum
    case 0x18:  // destination bearing
        break;
    default:
        setGpsReference(property);
        break;
    }
}

// Plain equality is enough because a level is a single bit. Hidden, verbose, overridden and bad
// properties do not count as shown.
bool isShownLevel(int16_t level) { return level == kLevelCamera || level == kLevelImage || level == kLevelLens; }

// Null counts as blank, and so does a text of nothing but spaces.
bool isBlankText(const char* text) { return !text || lengthWithoutTrailingSpace(text, std::strlen(text)) == 0; }

}  // namespace

void applyRules(ExifProperty& property, ExifData& data) {
    const ExifProperty* parent = property.parent;
    // The parent's table is checked with its tag, since tag numbers mean something only within one
    // table.
    if (parent && parent->table == kStandardTags) {
        if (parent->tag == kTagGpsInfo) {
            applyGpsRule(property, data);
            return;
        }
        if (parent->tag == kTagMakerNote) {
            // Row 0, used while the maker is unknown, has no rule. The return stands outside the
            // test, so maker properties do not fall through to the standard rules.
            if (MakerRule rule = kMakers[data.makerIndex].rule) rule(property, data);
            return;
        }
    }
    if (property.table == kStandardTags) applyStandardRule(property, data);
}

void adjustLevels(ExifProperty& property, ExifData& data) {
    // Runs after the rule, so a text that the rule filled in counts. A blank property is moved to
    // the verbose level, not removed.
    if (property.type == kTypeAscii && isShownLevel(property.level) && isBlankText(property.text))
        property.level = kLevelVerbose;
    // The second directory of the main chain describes the embedded thumbnail.
    if (property.directory == 1 && !property.parent && property.level != kLevelHidden) property.level = kLevelVerbose;
    // Works whether the replaced property stands before or after this one: the overridden level is
    // not a shown level, so the tests here do not bring it back. A replaced property that was
    // already hidden, verbose or bad keeps its level.
    if (property.overriddenTag) {
        ExifProperty* replaced = findProperty(data, property.overriddenTag, kStandardTags);
        if (replaced && isShownLevel(replaced->level)) replaced->level = kLevelOverridden;
    }
}

}  // namespace exif
