#pragma once

// The EXIF/TIFF reader: turns the payload of an APP1 "Exif" segment into one flat list of
// properties, each with its raw value, its names from the tag tables, a formatted text and the
// level that decides in which display group it appears. Plain records and functions; nothing
// here throws. Problems in the data become warning lines and the parse goes on.
//
// The property list points into the payload (value fields, data offsets) only while it is
// parsed; after exif_parse returns, the texts and raw values are all a caller needs.

#include <cstddef>
#include <cstdint>

namespace exif {

// TIFF field types.
enum FieldType : uint16_t {
    kTypeByte = 1,
    kTypeAscii = 2,
    kTypeShort = 3,
    kTypeLong = 4,
    kTypeRational = 5,
    kTypeSByte = 6,
    kTypeUndefined = 7,
    kTypeSShort = 8,
    kTypeSLong = 9,
    kTypeSRational = 10,
    kTypeFloat = 11,
    kTypeDouble = 12,
};

struct FieldTypeDef {
    uint16_t type;
    const char* name;
    uint32_t size;  // bytes of one element
};

// One row per type 1-12, then {0, "unknown", 0}.
extern const FieldTypeDef kFieldTypes[];

// The row of a type number; the "unknown" row for anything outside 1-12.
const FieldTypeDef& fieldType(uint16_t type);

// A level is one bit; the display groups are made per level.
enum Level : int16_t {
    kLevelHidden = 1,       // structural or unsupported tags, never shown
    kLevelCamera = 2,       // who and what took the picture
    kLevelImage = 4,        // the main picture facts
    kLevelVerbose = 8,      // details, empty values and duplicates
    kLevelLens = 16,
    kLevelOverridden = 32,  // made redundant by another property
    kLevelBad = 64,         // found corrupt by a maker-note rule
};

// A value-name table ends with a row of key -1 whose text is the default.
struct ValueName {
    int32_t key;
    const char* text;
};

// A tag table ends with a row of tag 0xFFFF, which also stands for every tag it does not list.
struct TagDef {
    uint16_t tag;
    uint16_t type;   // expected type, 0 = any
    uint32_t count;  // expected count, 0 = any
    int16_t level;
    const char* name;
    const char* description;   // may be null
    const ValueName* values;   // may be null
};

constexpr uint16_t kEndOfTable = 0xFFFF;
constexpr int32_t kEndOfValues = -1;

extern const TagDef kStandardTags[];
extern const TagDef kGpsTags[];

// Byte order and bounds of a TIFF structure: offsets count from start; end is one past the
// last byte that may be read. A maker note may bring its own start and byte order. shift is
// added to every offset before it is read: how far an editor moved a maker note without
// mending the offsets inside it. Every property holds a context, so the two small fields share
// the last word.
struct TiffContext {
    const uint8_t* start = nullptr;
    const uint8_t* end = nullptr;
    bool bigEndian = false;
    int32_t shift = 0;
};

// Texts up to this length (most of them) are kept inside their property.
constexpr size_t kInlineTextSize = 32;

// One directory entry (or a field decoded out of one, see maker_notes.h). Not copied: its
// text may live inside it.
struct ExifProperty {
    ExifProperty() = default;
    ExifProperty(const ExifProperty&) = delete;
    ExifProperty& operator=(const ExifProperty&) = delete;

    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t value = 0;  // the raw value field
    bool secondPassReached = false;
    const char* name = nullptr;
    const char* description = nullptr;  // may be null
    char* text = nullptr;               // owned (see setText); null until a rule sets it
    int16_t level = 0;
    uint16_t overriddenTag = 0;  // 0, or the tag of a standard property this one replaces
    uint32_t directory = 0;      // sequence number of its directory in reading order
    const TagDef* table = nullptr;
    ExifProperty* parent = nullptr;  // the pointer entry of its directory; null in the main chain
    ExifProperty* next = nullptr;

    // Where the entry came from: its 4-byte value field and the TIFF it belongs to. Null for
    // decoded fields, which have no data of their own.
    const uint8_t* field = nullptr;
    TiffContext tiff;

    char inlineText[kInlineTextSize] = {};  // where text points when it is short
};

// A directory read but not yet turned into properties.
struct DirectoryNode {
    uint16_t entryCount = 0;
    const uint8_t* entries = nullptr;
    ExifProperty* parent = nullptr;
    const TagDef* table = nullptr;
    TiffContext tiff;
    uint32_t nextOffset = 0;  // the link to the following directory of a chain, 0 for none
    DirectoryNode* next = nullptr;
};

struct ExifData;

// What a maker row supplies: a reader that finds the directories of a maker note at noteOffset
// (counted from tiff.start) and returns the first of them, and a rule run in the second pass
// on each property whose parent is the MakerNote entry.
using MakerReader = DirectoryNode* (*)(ExifData& data, uint32_t noteOffset, const TiffContext& tiff);
using MakerRule = void (*)(ExifProperty& property, ExifData& data);
// What a maker adds to the signs of a note moved without its offsets: false when the record an
// entry of the note's directory points to fails its own length check; and the offset and byte
// order the note says it was written in, when it keeps them.
using MakerRecordCheck = bool (*)(const ExifProperty& entry);
using MakerNotePosition = bool (*)(const TiffContext& tiff, uint32_t noteOffset, uint32_t noteSize,
                                   uint32_t& writtenAt, bool& bigEndian);

struct MakerDef {
    int index;
    const char* name;  // lower case; a prefix of the lower-cased Make
    MakerRule rule;      // may be null
    MakerReader reader;  // may be null
    MakerRecordCheck recordFits = nullptr;
    MakerNotePosition writtenAt = nullptr;
};

// Rows in index order, ended by {-1, nullptr, nullptr, nullptr}.
extern const MakerDef kMakers[];

// One key of a LookupTable, a (pointer, number) pair, with what was found for it.
struct LookupSlot {
    const void* pointer = nullptr;
    ExifProperty* property = nullptr;
    uint32_t number = 0;
    bool used = false;   // the slot holds a key
    bool known = false;  // property is the answer for the key (null: there is none)
};

// Open addressing, at most half full, so that the searches of a parse take constant time
// however many properties and directories hostile data makes.
struct LookupTable {
    LookupSlot* slots = nullptr;
    uint32_t capacity = 0;  // 0 or a power of two
    uint32_t used = 0;
};

// The parse's own bookkeeping, alive only while it runs.
struct ParseState {
    ExifProperty* tail = nullptr;
    DirectoryNode* pending = nullptr;  // directories still to be turned into properties
    DirectoryNode* pendingTail = nullptr;
    LookupTable visited;  // positions of the directories read so far
    // The first property in list order of each (tag table, tag) that findProperty was asked
    // for, kept right as properties are appended and inserted.
    LookupTable firstOfTag;
    uint64_t askedTags = 0;  // bit tag % 64 of each tag asked for: a quick "not asked" for the rest
    const ExifProperty* current = nullptr;  // the property whose rules run in the second pass
    // Directories of a sound file never overlap, so together they fit in the TIFF data, and so
    // do the fields decoded out of records. Data that claims more is overlapping itself; these
    // budgets keep such data from multiplying the work.
    uint64_t directoryBytesLeft = 0;
    uint64_t childrenLeft = 0;
};

// Storage of the properties of one parse, a block at a time (exif_reader.cpp).
struct PropertyBlock;

struct ExifData {
    ExifProperty* properties = nullptr;  // head of the list; owned
    PropertyBlock* propertyBlocks = nullptr;  // where the properties live
    bool bigEndian = false;
    const uint8_t* tiffStart = nullptr;
    const uint8_t* end = nullptr;
    const char* cameraModel = nullptr;  // the Model property's text; not owned
    int makerIndex = 0;                 // row of kMakers
    int exifMajor = 0;
    int exifMinor = 0;
    // Table slots and list properties that the parse's searches looked at: what it does beyond
    // its one pass over the data, so that tests can hold it to a bound.
    uint64_t searchSteps = 0;
    ParseState state;

    TiffContext tiff() const { return TiffContext{tiffStart, end, bigEndian}; }
};

// Parses an APP1 payload (the bytes after the segment length). Null when the payload is not
// EXIF data; maker notes are always read. Warnings go to the warning sink.
ExifData* exif_parse(const uint8_t* payload, uint32_t length);

// Frees every property with its text, then the record. Accepts null.
void exif_free(ExifData* data);

// Where warning lines go: standard error by default. Tests and fuzzers replace it; set it
// before parsing starts, not while parses run.
using WarningSink = void (*)(const char* line);
WarningSink setWarningSink(WarningSink sink);

}  // namespace exif
