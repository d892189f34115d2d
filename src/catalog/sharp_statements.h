#pragma once

namespace catalog {

// The statements of the sharp thumbnails, on the table that the second schema step adds.

constexpr const char* kLoadSharpThumbnailSql = "SELECT jpeg FROM sharpThumbnails WHERE guid=?;";
// Only for a picture the catalogue still has: one decoded while its picture left (its album
// removed, its file gone at a refresh) would stay behind it, and go to a later picture of its guid.
constexpr const char* kStoreSharpThumbnailSql =
    "INSERT OR REPLACE INTO sharpThumbnails (guid, jpeg) SELECT ?1, ?2 "
    "WHERE EXISTS (SELECT 1 FROM fileEntries WHERE guid=?1);";
// They go with their pictures: one picture, or those of an album before its rows go.
constexpr const char* kDeletePictureSharpSql = "DELETE FROM sharpThumbnails WHERE guid=?;";
constexpr const char* kDeleteAlbumSharpSql =
    "DELETE FROM sharpThumbnails WHERE guid IN (SELECT guid FROM fileEntries WHERE albumId=?);";

}  // namespace catalog
