#include "catalog/schema_steps.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "catalog/album_database.h"

namespace catalog {

namespace {

// Step 1: the tags tree (groups and tags, their order among their siblings and their names) and
// which tags each picture carries, several per picture, by the picture's guid. A fresh tree
// holds the two groups the tags page always started with.
constexpr const char* kTagTablesSql[] = {
    "CREATE TABLE IF NOT EXISTS tags (tagId INTEGER PRIMARY KEY, parentId INTEGER NOT NULL, "
    "position INTEGER NOT NULL, name TEXT NOT NULL, isGroup INTEGER NOT NULL);",
    "CREATE TABLE IF NOT EXISTS pictureTags (guid INTEGER NOT NULL, tagId INTEGER NOT NULL, "
    "UNIQUE (guid, tagId));",
    "CREATE INDEX IF NOT EXISTS pictureTagsByTag ON pictureTags (tagId);",
};
constexpr const char* kFirstGroupsSql =
    "INSERT INTO tags (parentId, position, name, isGroup) VALUES (0, 0, 'People', 1), (0, 1, 'Places', 1);";

bool addTagTables(AlbumDatabase& database) {
    // Seeded only with the table, so that a tree the user emptied stays empty.
    const bool seed = !database.hasTable("tags", true);
    for (const char* statement : kTagTablesSql)
        if (!database.execute(statement)) return false;
    return !seed || database.execute(kFirstGroupsSql);
}

// Step 2: sharper thumbnails of small pictures, decoded from their files at the album view's
// largest cell size, by the picture's guid, each the bytes of a JPEG file.
constexpr const char* kSharpThumbnailTableSql =
    "CREATE TABLE IF NOT EXISTS sharpThumbnails (guid INTEGER PRIMARY KEY, jpeg BLOB NOT NULL);";

bool addSharpThumbnailTable(AlbumDatabase& database) { return database.execute(kSharpThumbnailTableSql); }

using Step = bool (*)(AlbumDatabase&);
// Step i takes a catalogue from version i to version i + 1.
constexpr Step kSteps[] = {addTagTables, addSharpThumbnailTable};

constexpr const char* kReadVersionSql = "PRAGMA user_version;";

bool runStep(AlbumDatabase& database, size_t step) {
    // Immediate: another program opening the same file at the same moment waits, then finds the
    // step taken and skips it.
    Transaction transaction(database, Transaction::Kind::Immediate);
    if (!transaction.began()) return false;
    if (database.queryInteger(kReadVersionSql, -1) != int64_t(step)) return true;
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(step + 1) + ";";
    if (kSteps[step](database) && database.execute(setVersion)) return transaction.commit();
    transaction.rollback();
    return false;
}

}  // namespace

namespace schema_steps {

int32_t latestVersion() { return int32_t(std::size(kSteps)); }

bool upgrade(AlbumDatabase& database) {
    const int64_t version = database.queryInteger(kReadVersionSql, -1);
    if (version < 0) return false;
    for (size_t step = size_t(version); step < std::size(kSteps); ++step)
        if (!runStep(database, step)) return false;
    return true;
}

}  // namespace schema_steps

}  // namespace catalog
