#include "catalog/album.h"

Album::Album(const std::string& folderPath, const Album* parent)
    : parentId(parent ? parent->albumId : 0), name(lastPathComponent(folderPath)), path(folderPath) {}

Album::~Album() {
    for (FileEntry* entry : files) delete entry;
}
