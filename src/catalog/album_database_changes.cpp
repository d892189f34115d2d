// The catalogue's changes of rows it holds: deletes and the one update.
#include <sqlite3.h>

#include "catalog/album_database.h"

namespace catalog {

// The rows that hang on the picture go first, the marks and the sharp thumbnail only where their
// tables exist. The chain stops at the first statement that fails, and a statement that matches no
// row still succeeds.
bool AlbumDatabase::deletePicture(int32_t guid) {
    return (!hasTagTables_ || runWrite(deletePictureMarks_, {guid})) &&
           (!hasSharpTable_ || runWrite(deletePictureSharp_, {guid})) && runWrite(deletePicture_, {guid}) &&
           runWrite(deleteThumbnail_, {guid});
}

// The thumbnails must go before the pictures, because their statement finds the guids through
// fileEntries. This opens no transaction of its own; Library::removeFromCatalogue wraps the calls
// in one.
bool AlbumDatabase::deleteAlbum(int32_t albumId) {
    return (!hasTagTables_ || runWrite(deleteAlbumMarks_, {albumId})) &&
           (!hasSharpTable_ || runWrite(deleteAlbumSharp_, {albumId})) && runWrite(deleteAlbumThumbnails_, {albumId}) &&
           runWrite(deleteAlbumPictures_, {albumId}) && runWrite(deleteAlbum_, {albumId});
}

bool AlbumDatabase::updateAlbumParent(const Album& album) {
    return runWrite(updateAlbumParent_, {album.parentId, album.albumId});
}

bool AlbumDatabase::movePicture(int32_t guid, int32_t albumId) { return runWrite(movePicture_, {albumId, guid}); }

}  // namespace catalog
