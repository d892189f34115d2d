#pragma once

namespace catalog {

// The statements that change rows the catalogue holds, beside the inserts: a refresh takes out
// the pictures whose files are gone or changed, a removal takes albums out with their pictures,
// and a walk that finds an album below another folder album sets its parent. The tables and
// their columns keep their meaning.

constexpr const char* kDeletePictureSql = "DELETE FROM fileEntries WHERE guid=?;";
constexpr const char* kDeleteThumbnailSql = "DELETE FROM thumbnails WHERE guid=?;";
// Before the pictures' rows, whose guids it takes.
constexpr const char* kDeleteAlbumThumbnailsSql =
    "DELETE FROM thumbnails WHERE guid IN (SELECT guid FROM fileEntries WHERE albumId=?);";
constexpr const char* kDeleteAlbumPicturesSql = "DELETE FROM fileEntries WHERE albumId=?;";
constexpr const char* kDeleteAlbumSql = "DELETE FROM albums WHERE albumId=?;";
constexpr const char* kUpdateAlbumParentSql = "UPDATE albums SET parentId=? WHERE albumId=?;";
// A picture of a second album of its folder joins the first.
constexpr const char* kMovePictureSql = "UPDATE fileEntries SET albumId=? WHERE guid=?;";

}  // namespace catalog
