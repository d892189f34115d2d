#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalog/library.h"

namespace browser {

// The library's pictures as a browse first needed them, and those the browse took out, by file
// name, size and modification time: a file moved to another folder, or whose folder was renamed,
// is found again under its new path and keeps the rating and tags the user gave it.
class MovedPictures {
public:
    struct Held {
        std::string path;
        int32_t guid = 0;
        int32_t ranking = 0;
        std::vector<int32_t> tags;
    };
    // Forgets what was read: the next look-up reads the library again.
    void clear();
    // Pictures leaving the library, kept for a look-up later in the browse.
    void noteGone(const std::vector<catalog::FileEntry*>& pictures);
    // The picture of the library whose file the entry's is, moved: same name, size and time, and
    // nothing left at its own path. Each is given once.
    std::optional<Held> take(catalog::Library& library, const catalog::FileEntry& entry);

private:
    void read(catalog::Library& library);
    void hold(const catalog::FileEntry& entry);

    bool read_ = false;
    std::unordered_multimap<std::string, Held> held_;
    std::unordered_set<int32_t> guids_;  // of those held, each held once
};

}  // namespace browser
