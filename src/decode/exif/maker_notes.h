#pragma once

// The toolkit of the reader, shared by its own rules and by the maker notes.
//
// Adding a maker note:
//   1. Write makers/<maker>.cpp with the maker's tag tables (TagDef rows ended by 0xFFFF, and
//      their ValueName tables), a MakerReader and, if the maker has one, a MakerRule.
//   2. Declare both in makers/makers.h (one header for all makers) and put them into the
//      maker's row of kMakers (exif_makers.cpp); add the file to CMakeLists.txt. A maker whose
//      records check their own length, or whose notes say where they were written, gives the
//      row a MakerRecordCheck or MakerNotePosition too: they tell a note moved without its
//      offsets, which the parse then reads as it was written (exif_moved_notes.cpp).
// A reader finds the directory inside the note and hands it to readDirectory or readChain with
// its own table and TIFF context (its own start and byte order when the note carries a TIFF
// header); it returns the first node, and the parse makes the MakerNote entry its parent. The
// rule then sees each property of that directory once, in list order, after every directory
// was read. It reads data with propertyData/readRational (which stay inside the TIFF), sets
// texts with setText/setTextFormat, decodes packed records with insertChild, replaces standard
// properties with overrideStandard and marks fields that do not apply with markNotApplicable.
// Warnings go through warn; texts from the file are only ever arguments of a format.

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "decode/exif/exif_reader.h"

namespace exif {

// --- numbers in a byte order -------------------------------------------------------------

inline uint16_t read16(const uint8_t* p, bool bigEndian) {
    return bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}

inline uint32_t read32(const uint8_t* p, bool bigEndian) {
    return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                     : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// --- data inside the TIFF ----------------------------------------------------------------

// True when the 4 bytes at header begin a TIFF structure: "II" or "MM", then 42 in that byte
// order; bigEndian is set for "MM".
bool isTiffHeader(const uint8_t* header, bool& bigEndian);

// start + offset when size bytes from there lie inside the TIFF; null otherwise.
const uint8_t* dataAt(const TiffContext& tiff, uint64_t offset, uint64_t size);

// Bytes of a property's data: count x the type's size.
uint64_t dataSize(const ExifProperty& property);

// The first size bytes of the property's data (in its value field when the whole data fits in
// 4 bytes, else at its offset); null when they do not lie inside the TIFF or size exceeds the
// property's data.
const uint8_t* propertyData(const ExifProperty& property, uint64_t size);

// The first rational of a RATIONAL or SRATIONAL property; false for other types or when it
// does not lie inside the TIFF.
bool readRational(const ExifProperty& property, uint32_t& numerator, uint32_t& denominator);

// --- tables ------------------------------------------------------------------------------

// The first row of the tag, else the table's 0xFFFF row.
const TagDef& findTagDef(const TagDef* table, uint16_t tag);

// The text of key, else the table's default text.
const char* valueNameText(const ValueName* table, int32_t key);

// The first property of the list with this tag and tag table; null when there is none. The
// answer is kept for the rest of the parse, so asking again costs nothing.
ExifProperty* findProperty(ExifData& data, uint16_t tag, const TagDef* table);

// --- texts -------------------------------------------------------------------------------

// Replaces the property's text by a copy of text (null clears it).
void setText(ExifProperty& property, const char* text);
// The same with at most length bytes of text, stopping at a zero byte.
void setText(ExifProperty& property, const char* text, size_t length);

// Replaces the text by the formatted one, cut to maxLength characters.
void setTextFormat(ExifProperty& property, size_t maxLength, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Appends suffix when the text exists and has at most maxLength characters.
void appendText(ExifProperty& property, const char* suffix, size_t maxLength);

// The decimal digits of value, after a '-' when it is negative, and a zero byte at text, which
// has room for 21 characters; returns the number of characters. Whole numbers are most of the
// texts, and this is far cheaper than a format.
size_t writeInteger(char* text, int64_t value);

// --- directories -------------------------------------------------------------------------

// Reads one directory at offset with the table, or returns null when it does not fit, was
// already read in this parse, or exceeds the parse's directory budget.
DirectoryNode* readDirectory(ExifData& data, uint32_t offset, const TagDef* table, const TiffContext& tiff);

// Reads the directory at offset and every directory its next links lead to; null when not
// even the first could be read. The nodes are linked through next.
DirectoryNode* readChain(ExifData& data, uint32_t offset, const TagDef* table, const TiffContext& tiff);

// --- properties made by rules ------------------------------------------------------------

// A field decoded out of parent's record: inserted right after parent, with parent as its
// parent; copies parent's directory number and TIFF context; tag, value and table as given,
// name, description and level from the table's row of tag, text from that row's value names.
// Type and count are 0. Null when the parse's budget of decoded fields is used up.
ExifProperty* insertChild(ExifData& data, ExifProperty& parent, uint16_t tag, uint32_t value,
                          const TagDef* table);

// A property that lives as long as the parse, for lists that rules build.
ExifProperty* newProperty(ExifData& data);

// Frees the texts of the properties in the list and every property of the parse.
void releaseProperties(ExifData& data);

// Frees what the parse keeps while it runs (pending directories, search tables) and clears it.
void releaseParseState(ParseState& state);

// Marks the first standard property of standardTag to be moved to the overridden level.
inline void overrideStandard(ExifProperty& property, uint16_t standardTag) { property.overriddenTag = standardTag; }

// A field that does not apply to this picture.
void markNotApplicable(ExifProperty& property);

// --- warnings ----------------------------------------------------------------------------

// "exif: message" or "exif: message (tagName)", one line on the warning sink.
void warn(const char* message, const char* tagName = nullptr);

}  // namespace exif
