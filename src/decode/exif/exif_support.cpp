// The reader's shared operations: data inside the TIFF, table look-ups, texts and warnings.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "decode/exif/exif_internal.h"
#include "decode/exif/maker_notes.h"

namespace exif {

// Gives the EXIF reader bounds-checked access to TIFF data, look-ups in tag and value-name tables,
// ownership of property texts, warnings, and a small hash table. Property data is reached through
// propertyData, which picks the entry's own four bytes or asks dataAt for a place in the file.
// findProperty remembers its answers in the ExifData state, so code that adds a property to the
// list must report it through the matching append or insert update, or a remembered answer goes
// stale. The warning sink is one variable shared by the whole process.
const FieldTypeDef kFieldTypes[] = {
    {kTypeByte, "byte", 1},         {kTypeAscii, "ascii", 1},   {kTypeShort, "short", 2},
    {kTypeLong, "long", 4},         {kTypeRational, "rational", 8}, {kTypeSByte, "sbyte", 1},
    {kTypeUndefined, "undefined", 1}, {kTypeSShort, "sshort", 2}, {kTypeSLong, "slong", 4},
    {kTypeSRational, "srational", 8}, {kTypeFloat, "float", 4}, {kTypeDouble, "double", 8},
    {0, "unknown", 0},
};

namespace {

constexpr size_t kWarningLineSize = 512;
constexpr uint16_t kTiffMagic = 42;

void writeToStandardError(const char* line) { std::fprintf(stderr, "%s\n", line); }

// Never null: setWarningSink puts the standard error writer in place of a null sink, so warn calls
// it unchecked.
WarningSink warningSink = writeToStandardError;

// Room for length characters and the zero: inside the property when they fit.
char* textBuffer(ExifProperty& property, size_t length) {
    // The comparison is strict because the closing zero needs a byte too.
    if (length < kInlineTextSize) return property.inlineText;
    auto* buffer = static_cast<char*>(std::malloc(length + 1));
    if (!buffer) outOfMemory();
    return buffer;
}

// The text may be the property's own inline array, which must not reach free. A null text is fine,
// since free ignores it.
void releaseText(ExifProperty& property) {
    if (property.text != property.inlineText) std::free(property.text);
    property.text = nullptr;
}

}  // namespace

const FieldTypeDef& fieldType(uint16_t type) {
    // The twelve types fill rows 0 to 11 in the order of their numbers, so a type's row is its
    // number less one. A type outside that range gets row 12, whose size 0 makes dataSize 0.
    constexpr size_t kUnknownRow = 12;
    return kFieldTypes[type >= kTypeByte && type <= kTypeDouble ? type - 1 : kUnknownRow];
}

WarningSink setWarningSink(WarningSink sink) {
    WarningSink previous = warningSink;
    warningSink = sink ? sink : writeToStandardError;
    return previous;
}

void warn(const char* message, const char* tagName) {
    char line[kWarningLineSize];
    if (tagName)
        std::snprintf(line, sizeof line, "%s: %s (%s)", "exif", message, tagName);
    else
        std::snprintf(line, sizeof line, "%s: %s", "exif", message);
    warningSink(line);
}

void outOfMemory() {
    // errno may still be 0 here, and ENOMEM then supplies the message. The process ends after the
    // warning, so callers use their pointer without another check.
    warn(std::strerror(errno ? errno : ENOMEM));
    std::exit(1);
}

// The header needs four readable bytes. bigEndian is written even when the answer is false, so it
// means something only after true.
bool isTiffHeader(const uint8_t* header, bool& bigEndian) {
    bigEndian = header[0] == 'M' && header[1] == 'M';
    bool littleEndian = header[0] == 'I' && header[1] == 'I';
    return (bigEndian || littleEndian) && read16(header + 2, bigEndian) == kTiffMagic;
}

const uint8_t* dataAt(const TiffContext& tiff, uint64_t offset, uint64_t size) {
    if (!tiff.start || tiff.end < tiff.start) return nullptr;
    uint64_t available = uint64_t(tiff.end - tiff.start);
    // Offsets have 33 bits at most, so a shift that leads before the start wraps past any length.
    uint64_t position = offset + uint64_t(int64_t(tiff.shift));
    // Subtracting after the first test avoids a sum that could overflow. With 100 bytes available,
    // position 96 takes a size of 4 but not 5.
    if (position > available || size > available - position) return nullptr;
    return tiff.start + position;
}

uint64_t dataSize(const ExifProperty& property) {
    // Widened before multiplying: 0x20000000 rationals of 8 bytes are 2^32 bytes, which 32 bits
    // would turn into 0.
    return uint64_t(property.count) * fieldType(property.type).size;
}

const uint8_t* propertyData(const ExifProperty& property, uint64_t size) {
    uint64_t total = dataSize(property);
    if (size > total) return nullptr;
    // The total decides where the data lies, not the size asked for: two shorts (4 bytes) sit in
    // the entry itself, three (6 bytes) at the offset it holds.
    if (total <= 4) return property.field;
    return dataAt(property.tiff, property.value, size);
}

bool readRational(const ExifProperty& property, uint32_t& numerator, uint32_t& denominator) {
    if (property.type != kTypeRational && property.type != kTypeSRational) return false;
    const uint8_t* data = propertyData(property, 8);
    if (!data) return false;
    numerator = read32(data, property.tiff.bigEndian);
    denominator = read32(data + 4, property.tiff.bigEndian);
    return true;
}

// A tag without a row yields the table's closing row, so the result is always a row. A table other
// than the two named here is scanned in order and must end with kEndOfTable, or the scan runs past
// it.
const TagDef& findTagDef(const TagDef* table, uint16_t tag) {
    if (table == kStandardTags) return standardTagDef(tag);
    if (table == kGpsTags) return gpsTagDef(tag);
    const TagDef* row = table;
    while (row->tag != tag && row->tag != kEndOfTable) ++row;
    return *row;
}

// An unlisted key gets the text of the closing row, which therefore serves as the table's
// fallback.
const char* valueNameText(const ValueName* table, int32_t key) {
    const ValueName* row = table;
    while (row->key != key && row->key != kEndOfValues) ++row;
    return row->text;
}

namespace {

// A power of two, and doubling keeps it one: slotIndex and probe use capacity - 1 as a bit mask.
constexpr uint32_t kFirstTableCapacity = 16;
// The key of a forgotten slot: no search asks for a null pointer with it.
constexpr uint32_t kForgottenNumber = UINT32_MAX;

uint32_t slotIndex(const void* pointer, uint32_t number, uint32_t capacity) {
    uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(pointer)) + number * 0x9E3779B97F4A7C15ull;
    key *= 0xFF51AFD7ED558CCDull;
    // The mask keeps the low bits alone, so the high half is folded into them first.
    return uint32_t(key ^ key >> 32) & (capacity - 1);
}

// Where the key is, or the free slot where it would go; the table has a free slot.
LookupSlot& probe(const LookupTable& table, const void* pointer, uint32_t number, uint64_t& steps) {
    uint32_t mask = table.capacity - 1;
    for (uint32_t i = slotIndex(pointer, number, table.capacity);; i = (i + 1) & mask) {
        ++steps;
        LookupSlot& slot = table.slots[i];
        // A forgotten slot still counts as used, so the search walks past it to keys that were
        // placed behind it.
        if (!slot.used || (slot.pointer == pointer && slot.number == number)) return slot;
    }
}

void grow(LookupTable& table, uint64_t& steps) {
    uint32_t capacity = table.capacity ? table.capacity * 2 : kFirstTableCapacity;
    // Not calloc: malloc serves blocks of this size from its per-thread cache.
    auto* slots = static_cast<LookupSlot*>(std::malloc(capacity * sizeof(LookupSlot)));
    if (!slots) outOfMemory();
    std::fill_n(slots, capacity, LookupSlot());
    LookupTable grown{slots, capacity, table.used};
    for (uint32_t i = 0; i < table.capacity; ++i) {
        // Slots are placed anew because their index depends on the capacity. Forgotten slots share
        // one key and merge into one, so the used count may exceed the occupied slots, which
        // merely brings the next growth forward.
        if (table.slots[i].used) probe(grown, table.slots[i].pointer, table.slots[i].number, steps) = table.slots[i];
    }
    std::free(table.slots);
    table = grown;
}

ExifProperty* firstInList(ExifData& data, uint16_t tag, const TagDef* table) {
    for (ExifProperty* property = data.properties; property; property = property->next) {
        ++data.searchSteps;
        if (property->tag == tag && property->table == table) return property;
    }
    return nullptr;
}

// Tags 64 apart share a bit, as 0x0112 and 0x0152 do. A set bit means the tag may have been asked
// for, a clear one that it was not.
uint64_t tagBit(uint16_t tag) { return uint64_t(1) << (tag % 64); }

// The answer kept for the property's tag and table, when findProperty was asked for them.
LookupSlot* knownFirstOfTag(ExifData& data, const ExifProperty& property) {
    if (!(data.state.askedTags & tagBit(property.tag))) return nullptr;
    LookupSlot* slot = findSlot(data.state.firstOfTag, property.table, property.tag, data.searchSteps);
    return slot && slot->known ? slot : nullptr;
}

}  // namespace

LookupSlot* findSlot(const LookupTable& table, const void* pointer, uint32_t number, uint64_t& steps) {
    if (!table.capacity) return nullptr;
    LookupSlot& slot = probe(table, pointer, number, steps);
    return slot.used ? &slot : nullptr;
}

// The reference holds until a later addSlot grows the table, which frees the old slots.
LookupSlot& addSlot(LookupTable& table, const void* pointer, uint32_t number, uint64_t& steps) {
    // At most half the slots are used, so probe always meets a free one. With 16 slots the eighth
    // key fits (2 * 8 = 16) and the next call doubles the table.
    if (2 * (uint64_t(table.used) + 1) > table.capacity) grow(table, steps);
    LookupSlot& slot = probe(table, pointer, number, steps);
    if (!slot.used) {
        slot = LookupSlot{pointer, nullptr, number, true, false};
        ++table.used;
    }
    return slot;
}

void forgetSlot(LookupSlot& slot) {
    slot.pointer = nullptr;
    slot.number = kForgottenNumber;
    slot.property = nullptr;
    slot.known = false;
}

void releaseTable(LookupTable& table) {
    std::free(table.slots);
    table = LookupTable();
}

// Absence is remembered as well: a known slot with a null property means the list has none, and no
// second walk is made.
ExifProperty* findProperty(ExifData& data, uint16_t tag, const TagDef* table) {
    data.state.askedTags |= tagBit(tag);
    LookupSlot& slot = addSlot(data.state.firstOfTag, table, tag, data.searchSteps);
    if (!slot.known) {
        slot.property = firstInList(data, tag, table);
        slot.known = true;
    }
    return slot.property;
}

void updateFirstOfTagOnAppend(ExifData& data, ExifProperty& property) {
    LookupSlot* slot = knownFirstOfTag(data, property);
    // An appended property comes last, so it can be the first of its tag only where none was found
    // before.
    if (slot && !slot->property) slot->property = &property;
}

// Right after the property whose rules run, a child lies after every property the second pass
// has reached and before every other; elsewhere its place against the first is not known.
void updateFirstOfTagOnInsert(ExifData& data, ExifProperty& child, const ExifProperty& parent) {
    LookupSlot* slot = knownFirstOfTag(data, child);
    if (!slot) return;
    if (&parent != data.state.current)
        slot->known = false;
    else if (!slot->property || !slot->property->secondPassReached)
        slot->property = &child;
}

void setText(ExifProperty& property, const char* text) {
    setText(property, text, text ? std::strlen(text) : 0);
}

void setText(ExifProperty& property, const char* text, size_t length) {
    if (!text) {
        releaseText(property);
        return;
    }
    const void* zero = std::memchr(text, '\0', length);
    if (zero) length = size_t(static_cast<const char*>(zero) - text);
    char* buffer = textBuffer(property, length);
    // The new text may be the old one's own characters, so it is moved before the old goes.
    std::memmove(buffer, text, length);
    buffer[length] = '\0';
    // Compared with the buffer because short text replacing short text reuses the same inline
    // array, which must not be cleared.
    if (property.text != buffer) releaseText(property);
    property.text = buffer;
}

void setTextFormat(ExifProperty& property, size_t maxLength, const char* format, ...) {
    char text[256];
    size_t size = maxLength + 1 < sizeof text ? maxLength + 1 : sizeof text;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, size, format, arguments);
    va_end(arguments);
    setText(property, text);
}

// The limit is tested against the text before the suffix, so the result may be longer than
// maxLength. The suffix must not lie in the property's own text, which realloc may move.
void appendText(ExifProperty& property, const char* suffix, size_t maxLength) {
    if (!property.text) return;
    size_t length = std::strlen(property.text);
    if (length > maxLength) return;
    size_t suffixLength = std::strlen(suffix);
    char* joined = property.text;
    if (joined == property.inlineText && length + suffixLength >= kInlineTextSize) {
        joined = textBuffer(property, length + suffixLength);
        std::memcpy(joined, property.text, length);
    } else if (joined != property.inlineText) {
        joined = static_cast<char*>(std::realloc(property.text, length + suffixLength + 1));
        if (!joined) outOfMemory();
    }
    std::memcpy(joined + length, suffix, suffixLength + 1);
    property.text = joined;
}

size_t writeInteger(char* text, int64_t value) {
    char digits[20];
    size_t count = 0;
    // Negating as unsigned also works for the lowest int64_t, whose magnitude 9223372036854775808
    // has no signed form. Its 19 digits, the sign and the zero need 21 bytes in text.
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    size_t length = 0;
    if (value < 0) text[length++] = '-';
    while (count) text[length++] = digits[--count];
    text[length] = '\0';
    return length;
}

// The text itself stays unchanged. The cast matters because isspace is undefined for negative char
// values.
size_t lengthWithoutTrailingSpace(const char* text, size_t length) {
    while (length && std::isspace(static_cast<unsigned char>(text[length - 1]))) --length;
    return length;
}

void markNotApplicable(ExifProperty& property) {
    setText(property, "n/a");
    property.level = kLevelBad;
}

}  // namespace exif
