#pragma once

#include <cstdint>
#include <string>

namespace common {

struct FileStatus {
    bool isDirectory = false;
    bool isRegular = false;
    int64_t size = 0;
    int64_t modificationTime = 0;  // seconds since 1970
    // The birth time where the file system records it, else the modification time. Never the
    // status-change time: chmod or rename would change it, and with it a picture's guid.
    int64_t creationTime = 0;
    uint64_t device = 0;
    uint64_t inode = 0;
};

// Status of the file a path names, following symbolic links. False when it cannot be read.
bool fileStatus(const std::string& path, FileStatus& status);

}  // namespace common
