#include "browser/picture_file.h"

#include "browser/folder_scan.h"
#include "common/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace browser {
namespace {

constexpr uint8_t kEndOfImage[2] = {0xFF, 0xD9};
constexpr uint8_t kMarkerStart = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kEndOfImageMarker = 0xD9;
constexpr size_t kMinimumSegmentLength = 2;
// A file's head is read in pieces of this many bytes, as far as it goes.
constexpr size_t kHeadPiece = 64 * 1024;

// A file opened for reading without blocking, so that a pipe put in its place cannot stall the
// open; closed with the object.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : descriptor_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {
        if (descriptor_ < 0) {
            error_ = errno;
        } else if (fstat(descriptor_, &status_) != 0) {
            error_ = errno;
        } else if (S_ISDIR(status_.st_mode)) {
            error_ = EISDIR;
        }
    }
    ~OpenFile() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Why the file cannot be read as a picture file; empty for a regular file.
    std::string problem() const {
        if (error_ != 0) return std::strerror(error_);
        return S_ISREG(status_.st_mode) ? std::string() : std::string(kNotARegularFile);
    }
    uint64_t size() const { return uint64_t(status_.st_size); }

    // Reads up to count bytes where the last read ended; the number of bytes read.
    size_t read(uint8_t* data, size_t count) {
        size_t done = 0;
        while (done < count) {
            ssize_t got = ::read(descriptor_, data + done, count - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += size_t(got);
        }
        return done;
    }

private:
    int descriptor_;
    int error_ = 0;
    struct stat status_ {};
};

// Reads size bytes of the file into data; false when the file is no longer a regular file of
// exactly that size, or ends early.
bool readFileBytes(const std::string& path, uint8_t* data, size_t size) {
    OpenFile file(path);
    return file.problem().empty() && file.size() == size && file.read(data, size) == size;
}

// The bytes of a file's head, read from it as far as they are asked for and the file goes.
class FileHead {
public:
    FileHead(OpenFile& file, std::vector<uint8_t>& bytes) : file_(file), bytes_(bytes) {}
    // Whether the head holds at least count bytes, reading more of the file when it does not.
    bool has(size_t count) {
        while (bytes_.size() < count) {
            const size_t before = bytes_.size();
            const uint64_t left = file_.size() > before ? file_.size() - before : 0;
            const size_t wanted = size_t(std::min<uint64_t>(kHeadPiece, left));
            if (wanted == 0) return false;
            bytes_.resize(before + wanted);
            bytes_.resize(before + file_.read(bytes_.data() + before, wanted));
            if (bytes_.size() == before) return false;
        }
        return true;
    }
    uint8_t at(size_t position) const { return bytes_[position]; }

private:
    OpenFile& file_;
    std::vector<uint8_t>& bytes_;
};

// Walks the segments before the first scan as a marker scan does, reading as it goes: spurious
// bytes and fill bytes before each marker, then the marker's length and payload.
void readSegments(FileHead& head) {
    size_t at = 2;
    for (;;) {
        while (head.has(at + 1) && head.at(at) != kMarkerStart) ++at;
        while (head.has(at + 1) && head.at(at) == kMarkerStart) ++at;
        if (!head.has(at + 1)) return;
        const uint8_t marker = head.at(at++);
        if (marker == kStartOfScan || marker == kEndOfImageMarker || !head.has(at + 2)) return;
        const size_t length = size_t(head.at(at)) << 8 | head.at(at + 1);
        if (length < kMinimumSegmentLength) return;
        at += length;
    }
}

}  // namespace

bool readPictureFile(catalog::FileEntry& entry) {
    size_t size = entry.fileSize > 0 ? size_t(entry.fileSize) : 0;
    return readPictureFileInto(
        entry, std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size + catalog::FileEntry::kFileDataPadding]));
}

bool readPictureFileInto(catalog::FileEntry& entry, std::unique_ptr<uint8_t[]> buffer) {
    size_t size = entry.fileSize > 0 ? size_t(entry.fileSize) : 0;
    entry.fileData = std::move(buffer);
    uint8_t* data = entry.fileData.get();
    if (!data) return false;
    bool complete = readFileBytes(entry.path, data, size);
    if (!complete) std::memset(data, 0, size);
    for (int32_t i = 0; i < catalog::FileEntry::kFileDataPadding; i += 2) std::memcpy(data + size + i, kEndOfImage, 2);
    return complete;
}

std::string regularFileProblem(const std::string& path) { return OpenFile(path).problem(); }

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason) {
    OpenFile file(path);
    reason = file.problem();
    if (reason.empty() && file.size() > uint64_t(kLargestPictureSize)) reason = "too large";
    if (!reason.empty()) return false;
    try {
        bytes.resize(size_t(file.size()));
    } catch (const std::bad_alloc&) {
        reason = "too large for the memory left";
        return false;
    }
    // Never more than the size it had when opened: a file that grows meanwhile is not followed.
    bytes.resize(file.read(bytes.data(), bytes.size()));
    if (bytes.size() != file.size()) reason = "it changed while it was read";
    return reason.empty();
}

bool readPictureHead(const std::string& path, std::vector<uint8_t>& head) {
    head.clear();
    OpenFile file(path);
    if (!file.problem().empty()) return false;
    FileHead reading(file, head);
    if (reading.has(2) && reading.at(0) == kMarkerStart && reading.at(1) == kStartOfImage)
        readSegments(reading);
    else
        head.clear();
    return true;
}

void adviseReadSoon(const std::string& path) {
    int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0) return;
    posix_fadvise(file, 0, 0, POSIX_FADV_WILLNEED);
    close(file);
}

bool loadPictureFile(const std::string& path, catalog::FileEntry& entry) {
    common::FileStatus status;
    if (!common::fileStatus(path, status) || !status.isRegular || status.size > kLargestPictureSize) return false;
    entry.setPath(path);
    entry.fileSize = int32_t(status.size);
    return readPictureFile(entry);
}

}  // namespace browser
