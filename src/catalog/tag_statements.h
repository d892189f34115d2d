#pragma once

namespace catalog {

// The statements of the tags and ratings, on the tables that the first schema step adds.

constexpr const char* kLoadTagsSql = "SELECT tagId, parentId, position, name, isGroup FROM tags;";
// Another program may have deleted the parent meanwhile: then nothing is written.
constexpr const char* kInsertTagSql =
    "INSERT INTO tags (parentId, position, name, isGroup) SELECT ?1, ?2, ?3, ?4 "
    "WHERE ?1 = 0 OR EXISTS (SELECT 1 FROM tags WHERE tagId = ?1);";
constexpr const char* kRenameTagSql = "UPDATE tags SET name=? WHERE tagId=?;";
constexpr const char* kDeleteTagSql = "DELETE FROM tags WHERE tagId=?;";
constexpr const char* kDeleteTagMarksSql = "DELETE FROM pictureTags WHERE tagId=?;";
// Marks of pictures the catalogue no longer holds stay out of every count and list.
constexpr const char* kLoadTagMarksSql =
    "SELECT guid, tagId FROM pictureTags WHERE guid IN (SELECT guid FROM fileEntries) ORDER BY rowid;";
constexpr const char* kLoadPictureMarksSql = "SELECT tagId FROM pictureTags WHERE guid=? ORDER BY rowid;";
// Only of a tag and on a picture the catalogue holds: another program may have taken either out
// meanwhile.
constexpr const char* kInsertTagMarkSql =
    "INSERT OR IGNORE INTO pictureTags (guid, tagId) SELECT ?1, ?2 WHERE EXISTS "
    "(SELECT 1 FROM fileEntries WHERE guid = ?1) AND EXISTS (SELECT 1 FROM tags WHERE tagId = ?2);";
constexpr const char* kHasTagMarkSql = "SELECT 1 FROM pictureTags WHERE guid = ? AND tagId = ?;";
constexpr const char* kDeleteTagMarkSql = "DELETE FROM pictureTags WHERE guid=? AND tagId=?;";
// The ranking column of the file format holds the rating, 0 to 5.
constexpr const char* kUpdateRankingSql = "UPDATE fileEntries SET ranking=? WHERE guid=?;";
constexpr const char* kLoadRatingsSql = "SELECT guid, ranking FROM fileEntries;";
// The marks go with their pictures: one picture, or those of an album before its rows go.
constexpr const char* kDeletePictureMarksSql = "DELETE FROM pictureTags WHERE guid=?;";
constexpr const char* kDeleteAlbumMarksSql =
    "DELETE FROM pictureTags WHERE guid IN (SELECT guid FROM fileEntries WHERE albumId=?);";

}  // namespace catalog
