#pragma once

#include <string>

namespace catalog {

// A catalogue statement that failed: SQLite's result code and its own text.
struct CatalogueFailure {
    int code = 0;  // SQLite's extended result code; 0 when nothing failed
    std::string text;
};

// The primary result code of an extended one, which carries it in its low byte.
constexpr int primaryCode(int extendedCode) { return extendedCode & 0xFF; }

// What the failure means to the user, in words ("The disk is full", "The catalogue is in use by
// another program"); with SQLite's text in brackets where no plainer words fit.
std::string failureCause(const CatalogueFailure& failure);

// Whether the write found no row of its picture or tag: another program took it out meanwhile.
bool foundNoRow(const CatalogueFailure& failure);

// Why a catalogue that could not be opened, or read, or written cannot be used, in words with
// SQLite's text in brackets ("it is damaged (database disk image is malformed)"); a reason
// already in words (the folder that could not be made, code 0) stands as it is.
std::string unusableReason(const CatalogueFailure& failure);

}  // namespace catalog
