/*
 * Builds folder albums, deletes the pictures they hold and puts pictures in date order.
 */
#include "catalog/album.h"

#include <algorithm>

namespace catalog {

// Without a parent, parentId is 0, which marks a top-level folder.
Album::Album(const std::string& folderPath, const Album* parent)
    : parentId(parent ? parent->albumId : 0), name(lastPathComponent(folderPath)), path(folderPath) {}

Album::~Album() {
    for (FileEntry* entry : files) delete entry;
}

void sortByPictureDate(std::vector<FileEntry*>& files) {
    std::stable_sort(files.begin(), files.end(),
                     [](const FileEntry* a, const FileEntry* b) { return a->pictureDate < b->pictureDate; });
}

}  // namespace catalog
