/*
 * Turns SQLite failures into words for the user, on one path for a refused write and on another
 * for a catalogue that cannot be used. Both reduce the extended code to its primary one before
 * choosing, so the variants of an error share one wording. The functions keep no state and depend
 * only on the failure passed in.
 */
#include "catalog/catalogue_failure.h"

#include <sqlite3.h>

namespace catalog {

// For example, SQLITE_IOERR_WRITE is 778, and 778 & 0xFF is 10, SQLITE_IOERR, so it gets that
// case's words with SQLite's text after them.
std::string failureCause(const CatalogueFailure& failure) {
    std::string detail = " (" + failure.text + ")";
    switch (primaryCode(failure.code)) {
        case SQLITE_FULL:
            return "The disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "The catalogue is in use by another program";
        case SQLITE_READONLY:
            return "The catalogue is read-only";
        case SQLITE_NOMEM:
            return "There is not enough memory";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "The catalogue is damaged" + detail;
        case SQLITE_IOERR:
            return "The catalogue could not be written" + detail;
        case SQLITE_NOTFOUND:
            return "Another program has changed the catalogue meanwhile: Refresh shows it";
        default:
            return "The catalogue refused the write" + detail;
    }
}

bool foundNoRow(const CatalogueFailure& failure) { return primaryCode(failure.code) == SQLITE_NOTFOUND; }

// The results start in lower case to continue a sentence of the caller's, while those of
// failureCause begin one.
std::string unusableReason(const CatalogueFailure& failure) {
    std::string detail = " (" + failure.text + ")";
    switch (primaryCode(failure.code)) {
        case SQLITE_NOTADB:
            return "it is damaged, or it is not a database" + detail;
        case SQLITE_CORRUPT:
            return "it is damaged" + detail;
        case SQLITE_READONLY:
            return "it cannot be written, only read" + detail;
        case SQLITE_CANTOPEN:
            return "it cannot be opened" + detail;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds it" + detail;
        case SQLITE_ERROR:
            // The tables are not there: another program's database in the catalogue's place.
            return "it is not a Lumavista catalogue" + detail;
        default:
            return failure.text;
    }
}

}  // namespace catalog
