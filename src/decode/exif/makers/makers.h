/*
 * Declares two steps of maker-note decoding for a set of camera makers. A reader takes the offset
 * of a note within a TIFF context, works out its layout and reads its directory into data with one
 * of the tag tables below. A rule then takes one property at a time and refines its text, value or
 * level, choosing by the table and tag that the property carries. Tables are told apart by
 * address, so each needs a single definition that readers, rules and tests share.
 */
#pragma once

// The maker-note readers and rules of the maker table, and the tag tables they read with (the
// tests look properties up by table).

#include <cstdint>

#include "decode/exif/exif_reader.h"

namespace exif {

DirectoryNode* readCanonNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff);
void applyCanonRule(ExifProperty& property, ExifData& data);
bool canonRecordFits(const ExifProperty& entry);
bool canonNoteWrittenAt(const TiffContext& tiff, uint32_t noteOffset, uint32_t noteSize, uint32_t& writtenAt,
                        bool& bigEndian);

DirectoryNode* readOlympusNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff);
void applyOlympusRule(ExifProperty& property, ExifData& data);

DirectoryNode* readFujifilmNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff);
void applyFujifilmRule(ExifProperty& property, ExifData& data);

// Chooses among the three Nikon tables by the header and version at the start of the note.
DirectoryNode* readNikonNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff);
void applyNikonRule(ExifProperty& property, ExifData& data);

// Casio has a reader but no rule declared here.
DirectoryNode* readCasioNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff);

// Null when the start of the note does not look like a directory that can be read.
DirectoryNode* readMinoltaNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff);
void applyMinoltaRule(ExifProperty& property, ExifData& data);

DirectoryNode* readSanyoNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff);
void applySanyoRule(ExifProperty& property, ExifData& data);

// Asahi and Pentax share both.
DirectoryNode* readAsahiNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff);
void applyAsahiRule(ExifProperty& property, ExifData& data);

DirectoryNode* readLeicaNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff);
void applyLeicaRule(ExifProperty& property, ExifData& data);

DirectoryNode* readPanasonicNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff);
void applyPanasonicRule(ExifProperty& property, ExifData& data);

// Declared without a size, so sizeof cannot give their length; a closing row with tag 0xFFFF marks
// the end in tables such as kNikonTags.
extern const TagDef kCanonTags[];
extern const TagDef kCanonRecord1Tags[];
extern const TagDef kCanonRecord4Tags[];
extern const TagDef kCanonRecordA0Tags[];
extern const TagDef kCanonRecord93Tags[];
extern const TagDef kCanonDerivedTags[];  // the lens size and shutter count made from records
extern const TagDef kCanonD30CustomTags[];
extern const TagDef kCanon1DCustomTags[];
extern const TagDef kCanon10DCustomTags[];
extern const TagDef kOlympusTags[];
extern const TagDef kFujifilmTags[];
extern const TagDef kNikonTags[];
extern const TagDef kNikonV1Tags[];
extern const TagDef kNikonV2Tags[];
extern const TagDef kCasioTags[];
extern const TagDef kCasioQvcTags[];
extern const TagDef kMinoltaTags[];
// These two are for the fields that applyMinoltaRule splits out of a settings record, not for
// directory entries.
extern const TagDef kMinoltaSettingsTags[];
extern const TagDef kMinoltaUnknownSettingsTags[];
extern const TagDef kSanyoTags[];
extern const TagDef kSanyoShootingTags[];
extern const TagDef kAsahiTags[];
extern const TagDef kLeicaTags[];
extern const TagDef kPanasonicTags[];

}  // namespace exif
