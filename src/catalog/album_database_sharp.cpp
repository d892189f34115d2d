// The catalogue's sharp thumbnails of small pictures.
#include <sqlite3.h>

#include <mutex>

#include "catalog/album_database.h"
#include "catalog/sqlite_support.h"

namespace catalog {

using sqlite::ResetOnExit;

bool AlbumDatabase::loadSharpThumbnail(int32_t guid, std::vector<uint8_t>& jpeg) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!hasSharpTable_) return false;
    sqlite3_stmt* statement = prepared(loadSharpThumbnail_);
    if (!statement) return false;
    ResetOnExit reset(statement);
    sqlite3_bind_int(statement, 1, guid);
    // A missing row and a failed step look the same to the caller: both give false and leave jpeg
    // as it was.
    if (sqlite3_step(statement) != SQLITE_ROW) return false;
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 0));
    // The bytes belong to SQLite and last only until the statement is reset on return, so they are
    // copied here. An empty blob leaves jpeg empty and counts as no thumbnail.
    jpeg.assign(bytes, bytes + sqlite3_column_bytes(statement, 0));
    return !jpeg.empty();
}

bool AlbumDatabase::storeSharpThumbnail(int32_t guid, const std::vector<uint8_t>& jpeg) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!hasSharpTable_) return false;
    sqlite3_stmt* statement = prepared(storeSharpThumbnail_);
    ResetOnExit reset(statement);
    if (statement) {
        sqlite3_bind_int(statement, 1, guid);
        // SQLITE_STATIC makes SQLite read the vector's own bytes instead of a copy, so jpeg must
        // stay unchanged through the step below.
        sqlite3_bind_blob(statement, 2, jpeg.data(), int(jpeg.size()), SQLITE_STATIC);
    }
    const int result = stepOrError(statement);
    if (result == SQLITE_DONE) return true;
    noteFailure(result);
    messages_.statementFailed(lastFailure_.text);
    return false;
}

}  // namespace catalog
