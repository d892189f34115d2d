/*
 * Opens a folder, hands out the names in it and sorts each entry into folder, picture or neither.
 * One open handle serves the whole listing: identity and modification time are taken from it
 * first, then names are read one at a time until it closes with the object. Classification needs
 * the entry's status besides its name, so a caller joins name and folder into a path and looks
 * that up in between.
 */
#include "browser/folder_scan.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/ascii.h"

namespace browser {

bool isJpegName(const std::string& name) {
    // Only the last dot counts: "a.jpg.txt" gives "txt" and fails, ".jpg" gives "jpg" and passes.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot + 1);
    return common::equalsIgnoringAsciiCase(extension, "jpg") || common::equalsIgnoringAsciiCase(extension, "jpeg");
}

EntryClass classifyEntry(const std::string& name, const common::FileStatus& status) {
    if (isJpegName(name) && status.isRegular) {
        if (status.size < kSmallestPictureSize) return EntryClass::TooSmall;
        return status.size <= kLargestPictureSize ? EntryClass::Picture : EntryClass::Other;
    }
    // A folder named "trip.jpg" is not a regular file, so it still arrives here.
    return status.isDirectory ? EntryClass::Folder : EntryClass::Other;
}

std::string childPath(const std::string& folder, const std::string& name) {
    // Only the root ends with a separator; doubling it would give its pictures other guids.
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

FolderListing::FolderListing(const std::string& path) : folder_(opendir(path.c_str())) {
    if (!folder_) {
        error_ = errno;
        return;
    }
    struct stat status;
    if (fstat(dirfd(folder_), &status) != 0) {
        // Saved before closedir, which may overwrite errno.
        error_ = errno;
        // Without its identity the walk could not tell the folder from one it is inside.
        closedir(folder_);
        folder_ = nullptr;
        return;
    }
    identity_ = {uint64_t(status.st_dev), uint64_t(status.st_ino)};
    modificationTime_ = status.st_mtime;
}

FolderListing::~FolderListing() {
    if (folder_) closedir(folder_);
}

bool FolderListing::next(std::string& name) {
    if (!folder_) return false;
    while (const dirent* entry = readdir(folder_)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        name = entry->d_name;
        return true;
    }
    return false;
}

}  // namespace browser
