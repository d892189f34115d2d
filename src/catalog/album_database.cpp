/*
 * Keeps albums, picture rows and compressed thumbnails in one SQLite file. The constructor opens
 * it, and open creates the schema when the file is empty, probes the tables, clears half-written
 * rows and runs the schema steps. Loading turns rows into Album and FileEntry objects; storing a
 * picture means settling its guid with knowsPicture, then inserting its row and its thumbnail
 * under that guid. The connection and its lazily prepared statements are shared under one
 * recursive mutex, and Transaction groups writes. Failed writes leave their code and text in
 * lastFailure_; damage and failed opens end up in unusable_.
 */
#include "catalog/album_database.h"
#include "catalog/sharp_statements.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <unordered_map>

#include "catalog/schema_steps.h"
#include "catalog/sqlite_support.h"
#include "catalog/tag_statements.h"
#include "catalog/catalogue_changes.h"
#include "catalog/thumbnail_blob.h"
#include "common/ascii.h"
#include "common/paths.h"

namespace catalog {

using sqlite::bindText;
using sqlite::columnText;
using sqlite::ResetOnExit;

namespace {

// The UNIQUE columns make a second insert of the same guid or albumId fail instead of doubling the
// row. The probe in checkTables names these three tables, so the two must agree.
const char* const kSchema[] = {
    "CREATE TABLE thumbnails (guid INTEGER UNIQUE, width INTEGER, height INTEGER, thumbSize INTEGER, "
    "thumbnail BLOB);",
    "CREATE TABLE fileEntries (guid INTEGER UNIQUE, albumId INTEGER, path TEXT, fileSize INTEGER, "
    "modificationDate INTEGER, pictureDate INTEGER, ranking INTEGER, comment TEXT, orientation INTEGER, "
    "width INTEGER, height INTEGER);",
    "CREATE TABLE albums (albumId INTEGER UNIQUE, parentId INTEGER, path TEXT, name TEXT, modificationDate "
    "INTEGER);",
};
constexpr const char* kPageSize = "PRAGMA page_size = 8192";
constexpr const char* kSynchronousOff = "PRAGMA synchronous = OFF";
// A plain BEGIN takes no lock until the first statement that needs one.
constexpr const char* kBegin = "BEGIN;";
// Takes the write lock at the start, so waiting for another program happens here and not between
// the statements of the transaction.
constexpr const char* kBeginImmediate = "BEGIN IMMEDIATE;";
constexpr const char* kCommit = "COMMIT;";
constexpr const char* kRollback = "ROLLBACK;";
// Another program reading the file (a second Lumavista, a backup) holds its lock briefly; a
// write waits this long for it instead of failing at once.
constexpr int kBusyTimeoutMilliseconds = 10000;
// Colliding guids are rare; a picture that still collides after this many steps counts as known.
constexpr int kGuidProbes = 16;

constexpr const char* kHasThumbnailSql = "SELECT guid FROM thumbnails WHERE guid=?";
constexpr const char* kLoadThumbnailSql = "SELECT width, height, thumbSize, thumbnail FROM thumbnails WHERE guid=?;";
// Values are bound by position, counted from 1 in the column order written here. Changing the
// order of columns in an insert means changing the bind numbers in its method too.
constexpr const char* kInsertAlbumSql =
    "INSERT INTO albums (albumId, parentId, path, name, modificationDate) VALUES(?, ?, ?, ?, ?);";
constexpr const char* kInsertFileEntrySql =
    "INSERT INTO fileEntries (guid, albumId, path, fileSize, modificationDate, pictureDate, ranking, comment, "
    "orientation, width, height) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
constexpr const char* kInsertThumbnailSql =
    "INSERT INTO thumbnails (guid, width, height, thumbSize, thumbnail) VALUES(?, ?, ?, ?, ?);";
constexpr const char* kLoadAlbumsSql = "SELECT albumId, parentId, path, name, modificationDate FROM albums;";
// One picture's row, which another program may have written since the albums were loaded.
constexpr const char* kLoadFileEntrySql =
    "SELECT albumId, guid, path, fileSize, modificationDate, pictureDate, ranking, comment, orientation, width, "
    "height FROM fileEntries WHERE guid=?;";
// From guid on, the columns stand in the order readFileEntry reads them. The two statements that
// also select albumId put it in front, so their callers start reading at column 1 instead of 0.
constexpr const char* kLoadFileEntriesSql =
    "SELECT guid, path, fileSize, modificationDate, pictureDate, ranking, comment, orientation, width, height "
    "FROM fileEntries WHERE albumId=?;";
// The start-up load: every album's pictures in one scan, in the order the per-album statement
// gives them (table order), instead of one full scan per album.
constexpr const char* kLoadAllFileEntriesSql =
    "SELECT albumId, guid, path, fileSize, modificationDate, pictureDate, ranking, comment, orientation, width, "
    "height FROM fileEntries ORDER BY rowid;";
// Prepared only, never run: it fails when the file is no database or lacks a table.
constexpr const char* kTablesProbeSql = "SELECT 1 FROM albums, fileEntries, thumbnails;";
// On an empty table max() still gives one row, holding NULL, which is why takeAlbumId checks the
// column type.
constexpr const char* kLargestAlbumIdSql = "SELECT max(albumId) FROM albums;";
// Rows an earlier version could leave half-written when it was stopped or a write failed between
// statements of its own. Each hides its picture for good: a row without its thumbnail is not
// known, so it makes every later indexing of the picture fail on the unique guid; a row whose
// album is gone, or a thumbnail without its row, is known but shown by no album.
constexpr const char* kHasHalfWrittenRowsSql =
    "SELECT EXISTS (SELECT 1 FROM fileEntries WHERE albumId NOT IN (SELECT albumId FROM albums) OR NOT EXISTS "
    "(SELECT 1 FROM thumbnails WHERE thumbnails.guid = fileEntries.guid)) OR EXISTS (SELECT 1 FROM thumbnails "
    "WHERE NOT EXISTS (SELECT 1 FROM fileEntries WHERE fileEntries.guid = thumbnails.guid));";
struct HalfWrittenDrop {
    const char* sql;
    const char* row;   // what one row is; none for the thumbnails of the rows dropped next
    const char* lack;  // what it was without
};
// The order matters. Take a row with guid 7 whose album is gone: the first statement removes
// thumbnail 7 while the row still tells its guid, the second removes the row, and the loss is
// reported once, as a picture row. With the row dropped first, thumbnail 7 would fall to the last
// statement and be reported a second time.
constexpr HalfWrittenDrop kHalfWrittenDrops[] = {
    {"DELETE FROM thumbnails WHERE guid IN (SELECT guid FROM fileEntries WHERE albumId NOT IN "
     "(SELECT albumId FROM albums));",
     nullptr, ""},
    {"DELETE FROM fileEntries WHERE albumId NOT IN (SELECT albumId FROM albums);", "picture row", "an album"},
    {"DELETE FROM fileEntries WHERE NOT EXISTS (SELECT 1 FROM thumbnails WHERE thumbnails.guid = fileEntries.guid);",
     "picture row", "a thumbnail"},
    {"DELETE FROM thumbnails WHERE NOT EXISTS (SELECT 1 FROM fileEntries WHERE fileEntries.guid = thumbnails.guid);",
     "thumbnail", "a picture row"},
};
// The tables a schema step adds are asked for by name.
constexpr const char* kHasTableSql = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?;";
// The known-check's one look-up per guid: its thumbnail, with the path of its picture row if any.
constexpr const char* kThumbnailOwnerSql =
    "SELECT fileEntries.path FROM thumbnails LEFT JOIN fileEntries ON fileEntries.guid = thumbnails.guid "
    "WHERE thumbnails.guid=?;";

// SQLite names a rollback journal by adding this to the database's path.
constexpr const char* kJournalSuffix = "-journal";
constexpr const char* kAsideSuffix = ".damaged-";
constexpr const char* kAsideTimeFormat = "%Y%m%d-%H%M%S";

// FILE.damaged-YYYYMMDD-HHMMSS of the local time now, with -2, -3, ... when one of that second
// is there already.
std::string unusedAsidePath(const std::string& file) {
    std::time_t now = std::time(nullptr);
    // If the local time cannot be had, the stamp stays empty and the numbering below still finds a
    // free name.
    std::tm local{};
    char stamp[32] = "";
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, kAsideTimeFormat, &local);
    std::string path = file + kAsideSuffix + stamp;
    struct stat status;
    // lstat does not follow links, so a dangling symbolic link also counts as a name in use.
    for (int n = 2; lstat(path.c_str(), &status) == 0; ++n) path = file + kAsideSuffix + stamp + "-" + std::to_string(n);
    return path;
}

// Reads the ten picture columns that start at firstColumn.
FileEntry* readFileEntry(sqlite3_stmt* statement, int firstColumn, Album* album) {
    // The caller owns the new entry. The album may be null, as loadFileEntry passes it.
    FileEntry* entry = new FileEntry(album);
    // The column number only moves forward, so a column added to the SELECTs needs its read at the
    // same place in this sequence.
    int column = firstColumn;
    entry->guid = sqlite3_column_int(statement, column++);
    entry->setPath(columnText(statement, column++));
    entry->fileSize = sqlite3_column_int(statement, column++);
    entry->modificationDate = sqlite3_column_int(statement, column++);
    entry->pictureDate = sqlite3_column_int(statement, column++);
    entry->ranking = sqlite3_column_int(statement, column++);
    entry->comment = columnText(statement, column++);
    entry->orientation = sqlite3_column_int(statement, column++);
    entry->width = sqlite3_column_int(statement, column++);
    entry->height = sqlite3_column_int(statement, column++);
    return entry;
}

// A file of no bytes is what a start killed before its schema was written leaves behind.
bool fileHasContent(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    struct stat status;
    // When the size cannot be told, the file counts as having content, so no schema is written
    // over it.
    bool hasContent = fstat(fileno(file), &status) != 0 || status.st_size > 0;
    std::fclose(file);
    return hasContent;
}

}  // namespace

// Statements get only their SQL text here; prepared() compiles each on first use. A table that
// does not exist yet therefore does no harm until something asks for it.
AlbumDatabase::AlbumDatabase(const std::string& folder, CatalogueMessages& messages)
    : messages_(messages),
      hasThumbnail_{kHasThumbnailSql},
      loadThumbnail_{kLoadThumbnailSql},
      insertAlbum_{kInsertAlbumSql},
      insertFileEntry_{kInsertFileEntrySql},
      insertThumbnail_{kInsertThumbnailSql},
      loadAlbums_{kLoadAlbumsSql},
      loadFileEntries_{kLoadFileEntriesSql},
      loadAllFileEntries_{kLoadAllFileEntriesSql},
      thumbnailOwner_{kThumbnailOwnerSql},
      largestAlbumId_{kLargestAlbumIdSql},
      loadTags_{kLoadTagsSql},
      insertTag_{kInsertTagSql},
      renameTag_{kRenameTagSql},
      deleteTag_{kDeleteTagSql},
      deleteTagMarks_{kDeleteTagMarksSql},
      loadTagMarks_{kLoadTagMarksSql},
      loadPictureMarks_{kLoadPictureMarksSql},
      insertTagMark_{kInsertTagMarkSql},
      deleteTagMark_{kDeleteTagMarkSql},
      updateRanking_{kUpdateRankingSql},
      hasTagMark_{kHasTagMarkSql},
      loadRatings_{kLoadRatingsSql},
      loadFileEntry_{kLoadFileEntrySql},
      deletePicture_{kDeletePictureSql},
      deleteThumbnail_{kDeleteThumbnailSql},
      deleteAlbumThumbnails_{kDeleteAlbumThumbnailsSql},
      deleteAlbumPictures_{kDeleteAlbumPicturesSql},
      deleteAlbum_{kDeleteAlbumSql},
      updateAlbumParent_{kUpdateAlbumParentSql},
      movePicture_{kMovePictureSql},
      deletePictureMarks_{kDeletePictureMarksSql},
      deleteAlbumMarks_{kDeleteAlbumMarksSql},
      loadSharpThumbnail_{kLoadSharpThumbnailSql},
      storeSharpThumbnail_{kStoreSharpThumbnailSql},
      deletePictureSharp_{kDeletePictureSharpSql},
      deleteAlbumSharp_{kDeleteAlbumSharpSql} {
    open(folder);
}

AlbumDatabase::~AlbumDatabase() { closeConnection(); }

// Also called by setAside for the file that follows, so it first clears the errors of the previous
// one.
void AlbumDatabase::open(const std::string& folder) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    filePath_ = folder + "/" + kFileName;
    openError_.clear();
    unusable_ = {};
    // Asked before sqlite3_open_v2, which may create the file and so hide that it was missing.
    bool exists = fileHasContent(filePath_);
    if (!exists) {
        messages_.creatingCatalogue(folder);
        // Recorded with SQLITE_OK because the failure is not SQLite's; damaged() then answers
        // false for it.
        if (!common::makeFolders(folder))
            unusable_ = {SQLITE_OK, "cannot make the folder " + folder + ": " + std::strerror(errno)};
    }
    // The catalogue's own mutex guards the connection, so SQLite's per-call locking is not needed.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(filePath_.c_str(), &connection_, flags, nullptr) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. SQLite can hand out
        // a handle even when opening fails, and that handle must be closed as well.
        openError_ = sqlite3_errmsg(connection_);
        messages_.cannotOpen(openError_);
        // A folder that could not be made is the earlier cause and keeps its place as the reason.
        if (unusable_.text.empty()) unusable_ = {SQLITE_CANTOPEN, openError_};
        sqlite3_close(connection_);
        connection_ = nullptr;
    } else {
        sqlite3_busy_timeout(connection_, kBusyTimeoutMilliseconds);
        if (!exists) createSchema();
        checkTables();
        // Repairs and schema steps write, so they are left out for a catalogue that is read-only
        // or failed the probe. The half-written rows go before the upgrade, and the table checks
        // come after it because it may add those tables.
        if (unusable_.text.empty() && sqlite3_db_readonly(connection_, "main") == 0) {
            dropHalfWrittenRows();
            schema_steps::upgrade(*this);
            hasTagTables_ = hasTable("pictureTags", false);
            hasSharpTable_ = hasTable("sharpThumbnails", false);
        }
    }
    // This setting belongs to the connection and is not stored in the file, so it is needed at
    // each open. SQLite then leaves flushing to the operating system.
    execute(kSynchronousOff);
}

// Preparing makes SQLite read the schema and look up the three tables without fetching a row. The
// error must be read before another call on the connection replaces it.
void AlbumDatabase::checkTables() {
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(connection_, kTablesProbeSql, -1, &probe, nullptr) != SQLITE_OK)
        unusable_ = {sqlite3_extended_errcode(connection_), sqlite3_errmsg(connection_)};
    sqlite3_finalize(probe);
}

// Call this straight after the failing step, because the code and message come from the
// connection's latest call. Results such as SQLITE_DONE or a busy file are ignored, and a reason
// already noted is kept.
void AlbumDatabase::noteDamage(int result) {
    int primary = primaryCode(result);
    if ((primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) && unusable_.text.empty())
        unusable_ = {sqlite3_extended_errcode(connection_), sqlite3_errmsg(connection_)};
}

void AlbumDatabase::dropHalfWrittenRows() {
    // Asked first, so that a sound catalogue is not written to at all.
    if (queryInteger(kHasHalfWrittenRowsSql, 0) == 0) return;
    std::vector<std::pair<int, const HalfWrittenDrop*>> dropped;
    // The deletes test their conditions again inside this transaction, so rows another program
    // completed since the question above are left alone.
    Transaction transaction(*this, Transaction::Kind::Immediate);
    if (!transaction.began()) return;
    for (const HalfWrittenDrop& drop : kHalfWrittenDrops) {
        if (!execute(drop.sql)) {
            transaction.rollback();
            return;
        }
        // sqlite3_changes tells of the latest delete only, so it is read before the next one runs.
        const int count = sqlite3_changes(connection_);
        if (drop.row && count > 0) dropped.emplace_back(count, &drop);
    }
    if (!transaction.commit()) return;
    // Reported only after the commit, so that no message tells of rows a rollback has kept.
    for (const auto& [count, drop] : dropped) messages_.rowsDropped(count, drop->row, drop->lack);
}

bool AlbumDatabase::usable(Use use, std::string& reason) const {
    // A failed open has filled unusable_, so the first test also keeps a null connection away from
    // sqlite3_db_readonly. A read-only catalogue is refused for writing only; other uses find it
    // usable.
    if (unusable_.text.empty() && use == Use::Writing && sqlite3_db_readonly(connection_, "main") == 1)
        reason = unusableReason({SQLITE_READONLY, sqlite3_errstr(SQLITE_READONLY)});
    else
        reason = unusable_.text.empty() ? std::string() : unusableReason(unusable_);
    return reason.empty();
}

std::string AlbumDatabase::unusableSentence(Use use) const {
    std::string reason;
    if (usable(use, reason)) return std::string();
    return "The catalogue " + filePath_ + " cannot be used: " + reason;
}

bool AlbumDatabase::damaged() const {
    int primary = primaryCode(unusable_.code);
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Moves the catalogue file to an unused name beside it and opens the old path again, which creates
// an empty catalogue when the move succeeded. When it failed, the same file is opened again and
// reason holds the system's text. The result tells of the move, not of the new opening.
bool AlbumDatabase::setAside(std::string& asidePath, std::string& reason) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    asidePath = unusedAsidePath(filePath_);
    // The connection must be closed before the rename, or it would go on working on the moved
    // file.
    closeConnection();
    bool moved = std::rename(filePath_.c_str(), asidePath.c_str()) == 0;
    // errno is read here because the journal's rename below may overwrite it. That rename's result
    // is ignored, since there is often no journal.
    reason = moved ? std::string() : std::strerror(errno);
    // A journal beside the file belongs to it: left behind, it would be played into the new one.
    if (moved) std::rename((filePath_ + kJournalSuffix).c_str(), (asidePath + kJournalSuffix).c_str());
    // open joins folder and file name with a slash, so the part before the last slash is the
    // folder it was given.
    open(filePath_.substr(0, filePath_.rfind('/')));
    return moved;
}

// Each Statement member must be in this list: sqlite3_close refuses to close while a prepared
// statement is left. Clearing the handles makes prepared() compile them anew for the next
// connection.
void AlbumDatabase::closeConnection() {
    for (Statement* statement : {&hasThumbnail_, &loadThumbnail_, &insertAlbum_, &insertFileEntry_,
                                 &insertThumbnail_, &loadAlbums_, &loadFileEntries_, &loadAllFileEntries_,
                                 &thumbnailOwner_, &largestAlbumId_, &loadTags_, &insertTag_, &renameTag_,
                                 &deleteTag_, &deleteTagMarks_, &loadTagMarks_, &loadPictureMarks_,
                                 &insertTagMark_, &deleteTagMark_, &updateRanking_, &hasTagMark_, &loadRatings_, &loadFileEntry_,
                                 &deletePicture_, &deleteThumbnail_, &deleteAlbumThumbnails_,
                                 &deleteAlbumPictures_, &deleteAlbum_, &updateAlbumParent_,
                                 &movePicture_, &deletePictureMarks_, &deleteAlbumMarks_, &loadSharpThumbnail_,
                                 &storeSharpThumbnail_, &deletePictureSharp_, &deleteAlbumSharp_}) {
        sqlite3_finalize(statement->handle);
        statement->handle = nullptr;
    }
    sqlite3_close(connection_);
    connection_ = nullptr;
}

void AlbumDatabase::createSchema() {
    // The page size takes effect only while the database is still empty, so it is set before the
    // first table and outside the transaction.
    execute(kPageSize);
    // One transaction, so that a start killed half-way leaves no file with half a schema.
    execute(kBegin);
    for (const char* statement : kSchema) execute(statement);
    execute(kCommit);
}

// Without a connection this fails with SQLITE_CANTOPEN. A quiet failure is still kept in
// lastFailure_; only the message is left out.
bool AlbumDatabase::execute(const std::string& sql, bool quiet) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    char* message = nullptr;
    int result = connection_ ? sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, &message) : SQLITE_CANTOPEN;
    if (result != SQLITE_OK) {
        // SQLite may fail without giving a message of its own; the connection's text is used then.
        std::string text = message ? message : failureText(result);
        lastFailure_ = {connection_ ? sqlite3_extended_errcode(connection_) : result, text};
        if (!quiet) messages_.statementFailed(text);
    }
    sqlite3_free(message);
    return result == SQLITE_OK;
}

// Returns null when there is no connection or the SQL does not compile. Nothing is remembered of a
// failed attempt, so the next call tries again. The caller holds the mutex.
sqlite3_stmt* AlbumDatabase::prepared(Statement& statement) {
    if (!statement.handle && connection_) sqlite3_prepare_v2(connection_, statement.sql, -1, &statement.handle, nullptr);
    return statement.handle;
}

// A null statement means that prepared() failed just before, so the connection still holds that
// error. Inserts can thus report a failed prepare and a failed step in the same way.
int AlbumDatabase::stepOrError(sqlite3_stmt* statement) const {
    if (statement) return sqlite3_step(statement);
    return connection_ ? sqlite3_errcode(connection_) : SQLITE_CANTOPEN;
}

std::string AlbumDatabase::failureText(int code) const {
    // After a failed open the connection is gone, and its message lives on in openError_.
    if (!connection_) return openError_.empty() ? sqlite3_errstr(code) : openError_;
    return sqlite3_errmsg(connection_);
}

// The code given matters only without a connection; otherwise the connection's more detailed
// extended code is stored.
void AlbumDatabase::noteFailure(int code) {
    lastFailure_ = {connection_ ? sqlite3_extended_errcode(connection_) : code, failureText(code)};
}

// SQLite switches autocommit off at BEGIN and on again when the transaction ends, also when it
// rolls back by itself after some errors.
bool AlbumDatabase::inTransaction() const { return connection_ && sqlite3_get_autocommit(connection_) == 0; }

std::vector<std::unique_ptr<Album>> AlbumDatabase::loadAlbums() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<std::unique_ptr<Album>> albums = loadAlbumRows();
    loadAllFileEntries(albums);
    return albums;
}

// Loads the albums without their pictures. An error half-way still returns the rows read so far,
// so a caller that must tell a short list from a full one passes complete, which becomes true only
// at SQLITE_DONE.
std::vector<std::unique_ptr<Album>> AlbumDatabase::loadAlbumRows(bool* complete) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<std::unique_ptr<Album>> albums;
    if (complete) *complete = false;
    sqlite3_stmt* statement = prepared(loadAlbums_);
    if (!statement) return albums;
    ResetOnExit reset(statement);
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        auto album = std::make_unique<Album>();
        album->stored = true;
        album->albumId = sqlite3_column_int(statement, 0);
        album->parentId = sqlite3_column_int(statement, 1);
        album->path = columnText(statement, 2);
        album->name = columnText(statement, 3);
        album->modificationDate = sqlite3_column_int(statement, 4);
        // A damaged row at the largest id must not wrap the counter round to negative ids.
        if (album->albumId >= nextAlbumId_ && album->albumId < INT32_MAX) nextAlbumId_ = album->albumId + 1;
        albums.push_back(std::move(album));
    }
    noteDamage(result);
    if (complete) *complete = result == SQLITE_DONE;
    return albums;
}

// Takes no lock itself; loadAlbums holds it.
void AlbumDatabase::loadAllFileEntries(const std::vector<std::unique_ptr<Album>>& albums) {
    sqlite3_stmt* statement = prepared(loadAllFileEntries_);
    if (!statement) return;
    ResetOnExit reset(statement);
    // albumId is unique in a sound catalogue; a damaged one may repeat it, and then every album
    // of that id gets the rows, as its own statement would give them.
    std::unordered_map<int32_t, std::vector<Album*>> albumsById;
    for (const auto& album : albums) albumsById[album->albumId].push_back(album.get());
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) == SQLITE_NULL) continue;  // no "albumId=?" matches NULL
        auto found = albumsById.find(sqlite3_column_int(statement, 0));
        if (found == albumsById.end()) continue;
        // Albums sharing an id each get a FileEntry of their own. ~Album deletes its files, so a
        // shared one would be deleted twice.
        for (Album* album : found->second) album->files.push_back(readFileEntry(statement, 1, album));
    }
    noteDamage(result);
}

// Appends to the album's list without clearing it, so loading an album twice would double its
// pictures.
void AlbumDatabase::loadFileEntries(Album& album) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sqlite3_stmt* statement = prepared(loadFileEntries_);
    if (!statement) return;
    ResetOnExit reset(statement);
    sqlite3_bind_int(statement, 1, album.albumId);
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) album.files.push_back(readFileEntry(statement, 0, &album));
    noteDamage(result);
}

// The entry comes back without an album; its album is told by id only. When null is returned,
// albumId is left as it was.
std::unique_ptr<FileEntry> AlbumDatabase::loadFileEntry(int32_t guid, int32_t& albumId) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sqlite3_stmt* statement = prepared(loadFileEntry_);
    if (!statement) return nullptr;
    ResetOnExit reset(statement);
    sqlite3_bind_int(statement, 1, guid);
    if (sqlite3_step(statement) != SQLITE_ROW) return nullptr;
    albumId = sqlite3_column_int(statement, 0);
    return std::unique_ptr<FileEntry>(readFileEntry(statement, 1, nullptr));
}

bool AlbumDatabase::insertAlbum(Album& album) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // An album already in the catalogue counts as success, so callers may ask before each picture
    // without a second row being tried.
    if (album.stored) return true;
    sqlite3_stmt* statement = prepared(insertAlbum_);
    ResetOnExit reset(statement);
    // With no statement the binds are skipped, and stepOrError supplies the error for the common
    // failure path below.
    if (statement) {
        sqlite3_bind_int(statement, 1, album.albumId);
        sqlite3_bind_int(statement, 2, album.parentId);
        bindText(statement, 3, album.path);
        bindText(statement, 4, album.name);
        sqlite3_bind_int(statement, 5, album.modificationDate);
    }
    int result = stepOrError(statement);
    if (result != SQLITE_DONE) {
        noteFailure(result);
        messages_.albumNotInserted(album.path, result, lastFailure_.text);
        return false;
    }
    album.stored = true;
    return true;
}

bool AlbumDatabase::insertFileEntry(const FileEntry& entry) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sqlite3_stmt* statement = prepared(insertFileEntry_);
    ResetOnExit reset(statement);
    if (statement) {
        sqlite3_bind_int(statement, 1, entry.guid);
        // A picture without an album is written with album id 0.
        sqlite3_bind_int(statement, 2, entry.album ? entry.album->albumId : 0);
        bindText(statement, 3, entry.path);
        sqlite3_bind_int(statement, 4, entry.fileSize);
        sqlite3_bind_int(statement, 5, entry.modificationDate);
        sqlite3_bind_int(statement, 6, entry.pictureDate);
        sqlite3_bind_int(statement, 7, entry.ranking);
        bindText(statement, 8, entry.comment);
        sqlite3_bind_int(statement, 9, entry.orientation);
        sqlite3_bind_int(statement, 10, entry.width);
        sqlite3_bind_int(statement, 11, entry.height);
    }
    int result = stepOrError(statement);
    if (result == SQLITE_DONE) return true;
    noteFailure(result);
    messages_.pictureNotInserted(entry.path, result, lastFailure_.text);
    return false;
}

bool AlbumDatabase::insertThumbnail(const FileEntry& entry) {
    // Having no thumbnail to store is not a failure.
    if (!entry.picture) return true;
    std::vector<uint8_t> blob = thumbnail_blob::compress(*entry.picture);
    // The vector lives until the inner call returns, which the uncopied bind there relies on.
    return insertThumbnail(entry, {entry.picture->width, entry.picture->height, blob.data(), blob.size()});
}

bool AlbumDatabase::insertThumbnail(const FileEntry& entry, const thumbnail_blob::Compressed& blob) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sqlite3_stmt* statement = prepared(insertThumbnail_);
    ResetOnExit reset(statement);
    if (statement) {
        sqlite3_bind_int(statement, 1, entry.guid);
        sqlite3_bind_int(statement, 2, blob.width);
        sqlite3_bind_int(statement, 3, blob.height);
        sqlite3_bind_int(statement, 4, int(blob.size));
        // The blob outlives the step, so SQLite need not copy hundreds of kilobytes.
        sqlite3_bind_blob(statement, 5, blob.data, int(blob.size), SQLITE_STATIC);
    }
    int result = stepOrError(statement);
    if (result == SQLITE_DONE) return true;
    noteFailure(result);
    messages_.thumbnailNotInserted(entry.path, result, lastFailure_.text);
    return false;
}

// A failed look-up also gives false, so false does not prove that the thumbnail is missing.
bool AlbumDatabase::hasThumbnail(const FileEntry& entry) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sqlite3_stmt* statement = prepared(hasThumbnail_);
    if (!statement) return false;
    ResetOnExit reset(statement);
    sqlite3_bind_int(statement, 1, entry.guid);
    return sqlite3_step(statement) == SQLITE_ROW;
}

// False means no thumbnail has this guid or the look-up failed. The left join keeps a thumbnail
// whose picture row is missing and gives NULL for its path, which hasRow turns into false. The
// caller holds the mutex.
bool AlbumDatabase::thumbnailOwner(int32_t guid, bool& hasRow, std::string& path) {
    sqlite3_stmt* statement = prepared(thumbnailOwner_);
    if (!statement) return false;
    ResetOnExit reset(statement);
    sqlite3_bind_int(statement, 1, guid);
    if (sqlite3_step(statement) != SQLITE_ROW) return false;
    hasRow = sqlite3_column_type(statement, 0) != SQLITE_NULL;
    path = columnText(statement, 0);
    return true;
}

// May change entry.guid. If guid 40 belongs to another path, pictureGuid is asked again with 41
// and the new guid is looked up in turn. When the answer is false after a completed look-up, the
// entry carries a guid no thumbnail uses, so it must be inserted with that guid and not a
// recomputed one.
bool AlbumDatabase::knowsPicture(FileEntry& entry) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (int probe = 0; probe < kGuidProbes; ++probe) {
        bool hasRow = false;
        std::string path;
        if (!thumbnailOwner(entry.guid, hasRow, path)) return false;
        // A thumbnail without its row, or the same path in another case, is this picture.
        if (!hasRow || common::equalsIgnoringAsciiCase(path, entry.path)) return true;
        // The addition is unsigned because adding 1 to the largest signed guid would overflow.
        entry.guid = pictureGuid(entry.path, uint32_t(entry.guid) + 1);
    }
    return true;
}

// On a missing row, a bad length or data that does not decompress, entry.picture stays as it was.
void AlbumDatabase::loadThumbnail(FileEntry& entry) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sqlite3_stmt* statement = prepared(loadThumbnail_);
    if (!statement) return;
    ResetOnExit reset(statement);
    sqlite3_bind_int(statement, 1, entry.guid);
    if (sqlite3_step(statement) != SQLITE_ROW) return;
    int32_t width = sqlite3_column_int(statement, 0);
    int32_t height = sqlite3_column_int(statement, 1);
    int32_t storedSize = sqlite3_column_int(statement, 2);
    // SQLite owns these bytes and keeps them only until the statement is stepped or reset, so they
    // are decompressed before this method returns.
    const void* blob = sqlite3_column_blob(statement, 3);
    int32_t blobSize = sqlite3_column_bytes(statement, 3);
    // A length field longer than the blob itself is damage; reading that far would overrun.
    if (storedSize < 0 || storedSize > blobSize) return;
    auto picture = thumbnail_blob::decompress(width, height, static_cast<const uint8_t*>(blob), size_t(storedSize));
    if (picture) entry.picture = std::move(picture);
}

// The fallback is returned without a connection, when the SQL fails, when there is no row and when
// the first column is not an integer. The statement is compiled for this one call and not kept.
int64_t AlbumDatabase::queryInteger(const char* sql, int64_t fallback) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sqlite3_stmt* statement = nullptr;
    if (connection_ && sqlite3_prepare_v2(connection_, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER)
        fallback = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return fallback;
}

// count(*) gives a row even for a missing table, so ifUnknown survives only when the question
// itself could not be asked.
bool AlbumDatabase::hasTable(const char* name, bool ifUnknown) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sqlite3_stmt* statement = nullptr;
    if (connection_ && sqlite3_prepare_v2(connection_, kHasTableSql, -1, &statement, nullptr) == SQLITE_OK) {
        sqlite::bindText(statement, 1, name);
        if (sqlite3_step(statement) == SQLITE_ROW) ifUnknown = sqlite3_column_int64(statement, 0) > 0;
    }
    sqlite3_finalize(statement);
    return ifUnknown;
}

// Shows the counter without taking an id; takeAlbumId may still give a larger one after looking at
// the table.
int32_t AlbumDatabase::nextAlbumId() const { return nextAlbumId_; }

// Lasts until the next open, which sets the usual waiting time again.
void AlbumDatabase::setBusyTimeout(int milliseconds) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (connection_) sqlite3_busy_timeout(connection_, milliseconds);
}

int32_t AlbumDatabase::takeAlbumId() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Another program on the same file may have added albums since they were loaded here.
    if (sqlite3_stmt* statement = prepared(largestAlbumId_)) {
        ResetOnExit reset(statement);
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
            int64_t largest = sqlite3_column_int64(statement, 0);
            // With the counter at 5 and a largest stored id of 8, the counter moves to 9; 9 is
            // handed out and 10 is next. A counter already ahead stays, since ids taken here may
            // not have been written yet.
            if (largest >= nextAlbumId_ && largest < INT32_MAX) nextAlbumId_ = int32_t(largest + 1);
        }
    }
    // At INT32_MAX the counter stays put instead of overflowing, so that id is handed out
    // repeatedly and the UNIQUE column refuses its second insert.
    return nextAlbumId_ < INT32_MAX ? nextAlbumId_++ : nextAlbumId_;
}

// SQLite refuses a BEGIN inside a transaction. An inner Transaction then has not begun, and its
// end leaves the outer one untouched.
Transaction::Transaction(AlbumDatabase& database, Kind kind) : database_(database) {
    began_ = database_.execute(kind == Kind::Immediate ? kBeginImmediate : kBegin);
    open_ = began_;
}

// Leaving the scope commits, so a path that must undo its writes has to call rollback first.
Transaction::~Transaction() {
    if (open_) commit();
}

bool Transaction::commit() {
    if (!open_) return false;
    // Cleared before the attempt, so that the destructor does not commit again after a failure.
    open_ = false;
    if (database_.execute(kCommit)) return true;
    // The commit's failure stays the last one: a rollback is only needed when SQLite kept the
    // transaction open (a busy commit), and then it is quiet.
    if (database_.inTransaction()) database_.execute(kRollback, true);
    return false;
}

void Transaction::rollback() {
    if (!open_) return;
    open_ = false;
    // SQLite may already have rolled back after a serious error; another ROLLBACK would then fail
    // and be reported.
    if (database_.inTransaction()) database_.execute(kRollback);
}

}  // namespace catalog
