#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/file_entry.h"

namespace catalog {

// One folder of pictures, or one calendar month of the month grouping.
class Album {
public:
    bool stored = false;  // in the catalogue's album list, its row written or read
    int32_t albumId = 0;
    int32_t parentId = 0;  // 0 for a folder the user chose, and for month albums
    int32_t modificationDate = 0;
    std::string name;
    std::string path;               // empty for month albums
    std::vector<FileEntry*> files;  // owned by folder albums; month albums only borrow them

    Album() = default;
    // A folder album: named after the last component of the path.
    Album(const std::string& folderPath, const Album* parent);
    // Destroys the pictures in files: a month album must clear its borrowed list first.
    ~Album();

    Album(const Album&) = delete;
    Album& operator=(const Album&) = delete;
};

// Orders pictures by pictureDate, oldest first; pictures of the same date keep their order.
void sortByPictureDate(std::vector<FileEntry*>& files);

}  // namespace catalog
