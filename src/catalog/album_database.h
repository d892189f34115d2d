#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalog/album.h"
#include "catalog/catalogue_failure.h"
#include "catalog/catalogue_messages.h"
#include "catalog/thumbnail_blob.h"
#include "catalog/tag_tree.h"

struct sqlite3;
struct sqlite3_stmt;

namespace catalog {

// The catalogue: one SQLite file that remembers every indexed album, picture and thumbnail.
// It hands out the records it reads; the Library owns them. Every use of the connection holds
// one mutex, because the GUI thread and the prefetch thread share it.
class AlbumDatabase {
public:
    static constexpr const char* kFileName = "thumbnails.db";

    // Opens the catalogue in the given folder, creating folder, file and schema when needed.
    // Every message of the catalogue goes through messages, which outlives it.
    explicit AlbumDatabase(const std::string& folder, CatalogueMessages& messages = standardMessages());
    ~AlbumDatabase();
    AlbumDatabase(const AlbumDatabase&) = delete;
    AlbumDatabase& operator=(const AlbumDatabase&) = delete;

    enum class Use { Reading, Writing };
    // Whether the catalogue can serve the use; when it cannot, reason says why: the folder or
    // the file could not be made or opened, the file is no catalogue, or it is read-only.
    bool usable(Use use, std::string& reason) const;
    // "The catalogue FILE cannot be used: REASON", the reason in words with SQLite's own text;
    // empty when the catalogue serves the use.
    std::string unusableSentence(Use use) const;
    // Whether the file is damaged: no database, or one whose pages are malformed.
    bool damaged() const;
    // Moves the file (and a journal beside it) aside as FILE.damaged-YYYYMMDD-HHMMSS and opens a
    // new, empty catalogue in its place; asidePath receives the new name. False, with the
    // reason, when the file could not be moved; the catalogue is then opened again as it was.
    bool setAside(std::string& asidePath, std::string& reason);

    // Runs one statement that returns no rows; on failure reports "SQL error: " to the
    // diagnostic console unless quiet. True on success.
    bool execute(const std::string& sql, bool quiet = false);

    // Every album of the catalogue with its pictures, in catalogue order; raises the next album
    // id above every id read.
    std::vector<std::unique_ptr<Album>> loadAlbums();
    // The same albums without their pictures; complete, when given, tells whether every row could
    // be read (no rows from a catalogue that cannot be read are no news of albums gone).
    std::vector<std::unique_ptr<Album>> loadAlbumRows(bool* complete = nullptr);
    // Appends the album's rows, in catalogue order, to its pictures.
    void loadFileEntries(Album& album);
    // The picture row of the guid, for no album yet, and the album the row names; null when there
    // is none.
    std::unique_ptr<FileEntry> loadFileEntry(int32_t guid, int32_t& albumId);

    // The inserts report their failures on their channels, with SQLite's text, and return false
    // for them. insertAlbum writes a new album's row, once: it marks the album as stored.
    bool insertAlbum(Album& album);
    bool insertFileEntry(const FileEntry& entry);
    bool insertThumbnail(const FileEntry& entry);
    // The same with the blob made beforehand (indexing makes them on its worker threads), for
    // the entry's guid and path.
    bool insertThumbnail(const FileEntry& entry, const thumbnail_blob::Compressed& blob);
    bool hasThumbnail(const FileEntry& entry);
    // Whether the catalogue already holds this picture: its guid has a thumbnail and no other
    // path's picture row. When another path holds the guid (the hash collided), the entry moves
    // on to the next guid of its own fixed sequence, so that both pictures are kept and each
    // finds its own row again on every later indexing.
    bool knowsPicture(FileEntry& entry);
    // Sets the entry's picture from its thumbnails row; leaves it unchanged without a usable row.
    void loadThumbnail(FileEntry& entry);

    // Beyond inserts (album_database_changes.cpp): each reports a failure to the diagnostic
    // console as "SQL error: " and SQLite's text, and returns false for it. Callers group them
    // with the inserts they go with in one transaction.
    // The picture's row, its thumbnail and its tag marks.
    bool deletePicture(int32_t guid);
    // The album's row, its pictures' rows, their thumbnails and their tag marks.
    bool deleteAlbum(int32_t albumId);
    // The album's parentId as the record has it.
    bool updateAlbumParent(const Album& album);
    // The picture's row into another album.
    bool movePicture(int32_t guid, int32_t albumId);

    // The id the next new folder album receives, as far as this connection has seen.
    int32_t nextAlbumId() const;
    // Hands out the next album id: above every id of the catalogue file and every id handed out
    // before. Inside a transaction begun immediate no other program can take it meanwhile.
    int32_t takeAlbumId();

    // The first column of the first row of a statement without parameters; fallback when it
    // gives no row or cannot run.
    int64_t queryInteger(const char* sql, int64_t fallback);
    // Whether the catalogue file holds a table of that name; ifUnknown when it cannot be asked.
    bool hasTable(const char* name, bool ifUnknown);

    // Tags and ratings (album_database_tags.cpp), in tables of the program's own beside those of
    // the file format; a catalogue without them (read-only, of an older program) has no tags.
    // Writes report a failure to the diagnostic console as "SQL error: " and SQLite's text and
    // return false; callers group them in one transaction. A write that finds no row of its
    // picture or tag (another program took it out, or indexed the picture's file again under
    // another guid), or no parent for a new tag, fails with SQLITE_NOTFOUND as the failure.
    // complete, when given, says whether every row was read.
    std::vector<Tag> loadTags(bool* complete = nullptr);
    // Writes a new tag's row and sets its id.
    bool insertTag(Tag& tag);
    bool renameTag(int32_t tagId, const std::string& name);
    // The tag's row and its marks on pictures.
    bool deleteTag(int32_t tagId);
    // Every mark of a picture the catalogue holds, in the order they were written.
    std::vector<TagMark> loadTagMarks(bool* complete = nullptr);
    // Every picture's rating, by guid; false when not all could be read.
    bool loadRatings(std::unordered_map<int32_t, int32_t>& ratings);
    // The tags one picture carries in the catalogue, in the order they were put on it; false when
    // they could not be read.
    bool loadPictureMarks(int32_t guid, std::vector<int32_t>& tagIds);
    // A mark the picture already carries is kept as it is.
    bool insertTagMark(const TagMark& mark);
    bool deleteTagMark(const TagMark& mark);
    // Writes the picture's ranking column, where its rating lives.
    bool updateRanking(int32_t guid, int32_t ranking);

    // Sharper thumbnails of small pictures (album_database_sharp.cpp), in a table of the
    // program's own beside the file format's: the picture decoded from its file at the album
    // view's largest cell size, kept as the bytes of a JPEG file, which the catalogue does not
    // look into. A catalogue without the table (read-only, of an older program) has none and
    // keeps none.
    // The guid's sharp thumbnail; false when there is none.
    bool loadSharpThumbnail(int32_t guid, std::vector<uint8_t>& jpeg);
    // Writes or replaces it; a failure is reported as the other writes' are.
    bool storeSharpThumbnail(int32_t guid, const std::vector<uint8_t>& jpeg);

    // The last statement of this connection that failed: SQLite's code and text.
    const CatalogueFailure& lastFailure() const { return lastFailure_; }
    // Whether a transaction is open; SQLite ends one of its own accord on some failures.
    bool inTransaction() const;

    // How long a statement waits for another program's lock before it fails (ten seconds unless
    // set otherwise).
    void setBusyTimeout(int milliseconds);

    const std::string& filePath() const { return filePath_; }
    // Held by callers that need several operations without another thread in between.
    std::recursive_mutex& mutex() { return mutex_; }

private:
    struct Statement {
        const char* sql;
        sqlite3_stmt* handle = nullptr;
    };

    void open(const std::string& folder);
    void createSchema();
    // Notes why the opened file cannot serve as the catalogue, if it cannot; prints nothing.
    void checkTables();
    // Notes a load that ended on damaged pages: the catalogue then counts as unusable.
    void noteDamage(int result);
    void closeConnection();
    sqlite3_stmt* prepared(Statement& statement);
    // Steps a prepared statement; without one, the code of why it could not be prepared.
    int stepOrError(sqlite3_stmt* statement) const;
    void loadAllFileEntries(const std::vector<std::unique_ptr<Album>>& albums);
    // Drops what an earlier version could leave half-written, in one transaction: picture rows
    // without their album or their thumbnail, thumbnails without their picture row. Each hid its
    // picture for good; dropped, the picture is indexed again with its folder.
    void dropHalfWrittenRows();
    // Notes the connection's current error as the last failure.
    void noteFailure(int code);
    // A write that found no row of its picture or tag: text says which.
    void noteRowGone(const char* text);
    std::string failureText(int code) const;
    // Whether the guid has a thumbnail; if so, whether a picture row holds it, and its path.
    bool thumbnailOwner(int32_t guid, bool& hasRow, std::string& path);

    CatalogueMessages& messages_;
    std::recursive_mutex mutex_;
    sqlite3* connection_ = nullptr;
    std::string filePath_;
    std::string openError_;
    CatalogueFailure unusable_;  // why the catalogue cannot be used at all; no text when it can
    int32_t nextAlbumId_ = 1;
    CatalogueFailure lastFailure_;

    Statement hasThumbnail_;
    Statement loadThumbnail_;
    Statement insertAlbum_;
    Statement insertFileEntry_;
    Statement insertThumbnail_;
    Statement loadAlbums_;
    Statement loadFileEntries_;
    Statement loadAllFileEntries_;
    Statement thumbnailOwner_;
    Statement largestAlbumId_;

    // A value bound to a statement's parameter: a number or a text.
    struct Value {
        Value(int32_t number) : number(number) {}
        Value(const std::string& text) : text(&text) {}
        int32_t number = 0;
        const std::string* text = nullptr;
    };
    // Runs a statement that returns no rows with the values; reports a failure as execute does.
    bool runWrite(Statement& statement, std::initializer_list<Value> values);
    // The same for a write that must change a row: none changed is noted as the row gone.
    bool runWriteOnRow(Statement& statement, std::initializer_list<Value> values, const char* goneText);
    Statement loadTags_;
    Statement insertTag_;
    Statement renameTag_;
    Statement deleteTag_;
    Statement deleteTagMarks_;
    Statement loadTagMarks_;
    Statement loadPictureMarks_;
    Statement insertTagMark_;
    Statement deleteTagMark_;
    Statement updateRanking_;
    Statement hasTagMark_;
    Statement loadRatings_;
    Statement loadFileEntry_;
    // The statements of album_database_changes.cpp.
    Statement deletePicture_;
    Statement deleteThumbnail_;
    Statement deleteAlbumThumbnails_;
    Statement deleteAlbumPictures_;
    Statement deleteAlbum_;
    Statement updateAlbumParent_;
    Statement movePicture_;
    Statement deletePictureMarks_;
    Statement deleteAlbumMarks_;
    Statement loadSharpThumbnail_;
    Statement storeSharpThumbnail_;
    Statement deletePictureSharp_;
    Statement deleteAlbumSharp_;
    // Whether the tag tables are there to take marks out of, and the sharp thumbnails' table (a
    // file that could not take the schema steps has neither).
    bool hasTagTables_ = false;
    bool hasSharpTable_ = false;
};

// Groups statements into one catalogue transaction: BEGIN when made, COMMIT when destroyed,
// also when an exception leaves its scope. A COMMIT that fails is rolled back, so that the
// connection is never left inside a transaction that a later COMMIT would end by surprise.
class Transaction {
public:
    // Deferred takes the write lock at the first write; Immediate at once, waiting for another
    // program's writes to end, so that what the transaction reads stays true until it ends.
    enum class Kind { Deferred, Immediate };

    explicit Transaction(AlbumDatabase& database, Kind kind = Kind::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether the transaction could begin (the catalogue's last failure says why not).
    bool began() const { return began_; }
    // Ends the transaction now; false when nothing of it was kept.
    bool commit();
    // Drops everything the transaction wrote, unless SQLite already rolled it back itself.
    void rollback();

private:
    AlbumDatabase& database_;
    bool began_ = false;
    bool open_ = false;
};

}  // namespace catalog
