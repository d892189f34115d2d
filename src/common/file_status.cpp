/*
 * Fills a FileStatus from a single statx call, leaving it untouched when the call fails.
 */
#include "common/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace common {

bool fileStatus(const std::string& path, FileStatus& status) {
    struct statx info;
    unsigned mask = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME | STATX_INO;
    if (statx(AT_FDCWD, path.c_str(), 0, mask, &info) != 0) return false;
    status.isDirectory = S_ISDIR(info.stx_mode);
    status.isRegular = S_ISREG(info.stx_mode);
    status.size = int64_t(info.stx_size);
    status.modificationTime = info.stx_mtime.tv_sec;
    // The mask passed in is only a request: a file system without birth times leaves the bit clear
    // in stx_mask, and a zero time is likewise taken as none.
    bool hasBirthTime = (info.stx_mask & STATX_BTIME) && info.stx_btime.tv_sec != 0;
    status.creationTime = hasBirthTime ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    status.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    status.inode = info.stx_ino;
    return true;
}

}  // namespace common
