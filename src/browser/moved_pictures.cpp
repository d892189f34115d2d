/*
 * Matches a file found under a new path to a picture already known, so that its guid, ranking and
 * tags can be carried over. Candidates come from the library, read at the first look-up, and from
 * pictures reported gone before or after that.
 */
#include "browser/moved_pictures.h"

#include "common/file_status.h"

namespace browser {

namespace {

std::string movedKey(const catalog::FileEntry& entry) {
    // The line breaks keep the fields apart: otherwise "a1" of size 2 and "a" of size 12 would
    // share a key.
    return entry.name + '\n' + std::to_string(entry.fileSize) + '\n' + std::to_string(entry.modificationDate);
}

}  // namespace

void MovedPictures::clear() {
    read_ = false;
    held_.clear();
    guids_.clear();
}

void MovedPictures::noteGone(const std::vector<catalog::FileEntry*>& pictures) {
    for (const catalog::FileEntry* entry : pictures) hold(*entry);
}

void MovedPictures::read(catalog::Library& library) {
    read_ = true;
    for (const catalog::Album* album : library.albums())
        for (const catalog::FileEntry* entry : album->files) hold(*entry);
}

void MovedPictures::hold(const catalog::FileEntry& entry) {
    // A guid stays in the set after its picture is taken, so that picture cannot be held and given
    // again until clear.
    if (guids_.insert(entry.guid).second)
        held_.emplace(movedKey(entry), Held{entry.path, entry.guid, entry.ranking, entry.tags});
}

std::optional<MovedPictures::Held> MovedPictures::take(catalog::Library& library,
                                                       const catalog::FileEntry& entry) {
    if (!read_) read(library);
    auto [first, last] = held_.equal_range(movedKey(entry));
    for (auto found = first; found != last; ++found) {
        common::FileStatus status;
        // A copy beside its original starts afresh: only a file no longer at its path moved.
        if (found->second.path == entry.path || common::fileStatus(found->second.path, status)) continue;
        // Moved out first, since erasing destroys the element.
        Held moved = std::move(found->second);
        held_.erase(found);
        return moved;
    }
    return std::nullopt;
}

}  // namespace browser
