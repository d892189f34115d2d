#include "common/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace common {
namespace {

bool writeAll(int descriptor, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Writes the bytes to the open file and closes it; false with the reason when either fails.
bool writeAndClose(int descriptor, const std::vector<unsigned char>& bytes, std::string& reason) {
    bool written = writeAll(descriptor, bytes.data(), bytes.size());
    int writeError = errno;
    bool closed = ::close(descriptor) == 0;
    if (written && closed) return true;
    reason = std::strerror(written ? errno : writeError);
    return false;
}

// Writes the bytes as the file's whole content, checking every write and the close.
bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& reason) {
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat status;
    // Only a regular file is ours to remove: the path may name a device such as /dev/full.
    bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (writeAndClose(descriptor, bytes, reason)) return true;
    if (regular) ::unlink(path.c_str());
    return false;
}

// The permissions a file created now gets.
mode_t newFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool replaceWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& reason) {
    struct stat status;
    bool exists = ::lstat(path.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) return writeWholeFile(path, bytes, reason);
    std::string temporary = path + ".XXXXXX";
    int descriptor = ::mkostemp(&temporary[0], O_CLOEXEC);
    // Written in place, a file whose folder takes no new one would be left half-written by a
    // failing write, which could not remove it either.
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::fchmod(descriptor, exists ? status.st_mode & 07777 : newFileMode());
    bool replaced = writeAndClose(descriptor, bytes, reason);
    if (replaced && ::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        replaced = false;
    }
    if (!replaced) ::unlink(temporary.c_str());
    return replaced;
}

}  // namespace common
