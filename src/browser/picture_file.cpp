#include "browser/picture_file.h"

#include "browser/folder_scan.h"
#include "common/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace browser {
namespace {

constexpr uint8_t kEndOfImage[2] = {0xFF, 0xD9};

// Reads size bytes of the file into data; false when the file is no longer a regular file of
// exactly that size, or ends early.
bool readFileBytes(const std::string& path, uint8_t* data, size_t size) {
    // Non-blocking, so that a pipe put in the file's place cannot stall the open.
    int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0) return false;
    size_t done = 0;
    struct stat status;
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && uint64_t(status.st_size) == size) {
        while (done < size) {
            ssize_t got = read(file, data + done, size - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += size_t(got);
        }
    }
    close(file);
    return done == size;
}

}  // namespace

bool readPictureFile(FileEntry& entry) {
    size_t size = entry.fileSize > 0 ? size_t(entry.fileSize) : 0;
    return readPictureFileInto(entry, std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size + FileEntry::kFileDataPadding]));
}

bool readPictureFileInto(FileEntry& entry, std::unique_ptr<uint8_t[]> buffer) {
    size_t size = entry.fileSize > 0 ? size_t(entry.fileSize) : 0;
    entry.fileData = std::move(buffer);
    uint8_t* data = entry.fileData.get();
    if (!data) return false;
    bool complete = readFileBytes(entry.path, data, size);
    if (!complete) std::memset(data, 0, size);
    for (int32_t i = 0; i < FileEntry::kFileDataPadding; i += 2) std::memcpy(data + size + i, kEndOfImage, 2);
    return complete;
}

bool loadPictureFile(const std::string& path, FileEntry& entry) {
    common::FileStatus status;
    if (!common::fileStatus(path, status) || !status.isRegular || status.size > kLargestPictureSize) return false;
    entry.setPath(path);
    entry.fileSize = int32_t(status.size);
    return readPictureFile(entry);
}

}  // namespace browser
