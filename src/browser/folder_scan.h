#pragma once

#include <dirent.h>

#include <cstdint>
#include <string>

#include "catalog/file_entry.h"
#include "common/file_status.h"

namespace browser {

// What a folder entry is to indexing. Only folders and pictures are used.
enum class EntryClass {
    Folder = 0,
    Picture = 2,
    TooSmall = 3,  // a JPEG candidate below the smallest picture size
    Other = 4,     // anything else, also JPEG files too big for the 32-bit file size
};

// Smaller files cannot hold a useful picture.
constexpr int64_t kSmallestPictureSize = 512;
// File data is fileSize bytes plus padding, counted in 32 bits.
constexpr int64_t kLargestPictureSize = INT32_MAX - catalog::FileEntry::kFileDataPadding;

// Classifies an entry from its name and the status of what it names. A JPEG candidate has the
// extension jpg or jpeg (any case) and is a regular file; anything else with the directory
// bit is a folder.
EntryClass classifyEntry(const std::string& name, const common::FileStatus& status);

// Whether the name has the extension jpg or jpeg, in any case.
bool isJpegName(const std::string& name);

// The full path of a folder's entry: folder, one separator, name.
std::string childPath(const std::string& folder, const std::string& name);

// Identity of a folder on its file system, to notice when a walk meets it again.
struct FolderIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FolderIdentity& other) const { return device == other.device && inode == other.inode; }
};

// One folder opened for listing: its entries in the order the file system gives them, hidden
// ones included, without the entries for the folder itself and its parent.
class FolderListing {
public:
    explicit FolderListing(const std::string& path);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    bool isOpen() const { return folder_ != nullptr; }
    // Why it could not be opened: the system's error number.
    int error() const { return error_; }
    // The folder's own identity and modification time, from the open listing itself.
    FolderIdentity identity() const { return identity_; }
    int64_t modificationTime() const { return modificationTime_; }

    // The next entry's name; false when there are no more.
    bool next(std::string& name);

private:
    DIR* folder_ = nullptr;
    int error_ = 0;
    FolderIdentity identity_;
    int64_t modificationTime_ = 0;
};

}  // namespace browser
