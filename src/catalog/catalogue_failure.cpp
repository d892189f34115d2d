#include "catalog/catalogue_failure.h"

#include <sqlite3.h>

namespace {

// Extended result codes carry the primary code in their low byte.
constexpr int kPrimaryCodeMask = 0xFF;

}  // namespace

std::string failureCause(const CatalogueFailure& failure) {
    std::string detail = " (" + failure.text + ")";
    switch (failure.code & kPrimaryCodeMask) {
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
        default:
            return "The catalogue refused the write" + detail;
    }
}
