// The browser's listing of folders: each folder's album and pictures, and the folder that comes
// after the album in hand, listed ahead so that its files are read while that album is written.
#include <cerrno>
#include <cstring>

#include "browser/browser.h"

namespace browser {
namespace {

// Folders listed ahead of the walk at most, also when they hold no pictures.
constexpr size_t kMostFoldersAhead = 8;

const char* const kNotAFileText = "not a regular file";

catalog::FileEntry* makeFileEntry(catalog::Album& album, const std::string& path, const std::string& name,
                         const common::FileStatus& status) {
    auto* entry = new catalog::FileEntry(&album);
    entry->setPath(path);
    entry->name = name;  // a backslash is part of a name here, not a separator
    entry->fileSize = int32_t(status.size);
    entry->setFileDates(int32_t(status.creationTime), int32_t(status.modificationTime));
    return entry;
}

}  // namespace

Browser::Listing Browser::listFolder(const std::string& path, catalog::Album* parent) {
    Listing listing;
    listing.path = path;
    listing.parent = parent;
    FolderListing folder(path);
    if (!folder.isOpen()) {
        listing.error = folder.error();
        return listing;
    }
    listing.album = std::make_unique<catalog::Album>(path, parent);
    listing.identity = folder.identity();
    listing.album->modificationDate = int32_t(folder.modificationTime());
    std::string name;
    while (folder.next(name)) {
        std::string entryPath = childPath(path, name);
        common::FileStatus status;
        if (!common::fileStatus(entryPath, status)) {
            listing.unreadable.push_back({entryPath, std::strerror(errno)});  // gone meanwhile, or a broken link
            continue;
        }
        // A pipe or a device named like a picture would hold the reader up, or never end.
        if (isJpegName(name) && !status.isRegular && !status.isDirectory) {
            listing.unreadable.push_back({entryPath, kNotAFileText});
            continue;
        }
        switch (classifyEntry(name, status)) {
            case EntryClass::Folder:
                listing.subfolders.push_back(entryPath);
                break;
            case EntryClass::Picture:
                listing.album->files.push_back(makeFileEntry(*listing.album, entryPath, name, status));
                break;
            default:
                break;
        }
    }
    return listing;
}

Browser::Listing Browser::takeListing(const std::string& path, catalog::Album* parent) {
    if (!prepared_.empty() && prepared_.front().parent == parent && prepared_.front().path == path) {
        Listing listing = std::move(prepared_.front());
        prepared_.pop_front();
        // Listed while its parent was still being written, before the parent had its id.
        if (listing.album) listing.album->parentId = parent ? parent->albumId : 0;
        return listing;
    }
    dropPrepared();
    return listFolder(path, parent);
}

std::unique_ptr<std::vector<PictureWork>> Browser::listWork(catalog::Album& album, const Replacements* replacing) {
    auto pictures = std::make_unique<std::vector<PictureWork>>(album.files.size());
    for (size_t i = 0; i < pictures->size(); ++i) {
        PictureWork& work = (*pictures)[i];
        work.entry = album.files[i];
        if (replacing) {
            auto found = replacing->find(work.entry->path);
            if (found != replacing->end()) work.replaces = found->second;
        }
        // A changed file's old rows would make it look known.
        if (!work.replaces) work.known = database_.knowsPicture(*work.entry);
    }
    return pictures;
}

bool Browser::prepareNextFolder() {
    std::string path;
    catalog::Album* parent = nullptr;
    if (!folderAfterPrepared(path, parent) || library_.albumAt(path)) return false;
    Listing listing = listFolder(path, parent);
    // One that cannot be listed now is tried again, and skipped, when the walk gets there.
    if (!listing.album) return false;
    if (!listing.album->files.empty()) {
        listing.pictures = listWork(*listing.album);
        handOver(*listing.pictures);
    }
    prepared_.push_back(std::move(listing));
    return true;
}

bool Browser::advanceWalk(std::vector<WalkLevel>& walk, std::string& path, catalog::Album*& parent) {
    while (!walk.empty() && walk.back().next >= walk.back().folders->size()) walk.pop_back();
    if (walk.empty()) return false;
    WalkLevel& level = walk.back();
    path = (*level.folders)[level.next++];
    parent = level.parent;
    return true;
}

bool Browser::folderAfterPrepared(std::string& path, catalog::Album*& parent) const {
    // The walk as it will go: into each folder listed ahead, then into its subfolders.
    std::vector<WalkLevel> walk = levels_;
    for (const Listing& listing : prepared_) {
        if (!advanceWalk(walk, path, parent)) return false;
        walk.push_back({listing.album.get(), &listing.subfolders, 0});
    }
    return advanceWalk(walk, path, parent);
}

void Browser::prepareWhileIdle(bool& canPrepare) {
    while (canPrepare && !cancelled_ && prepared_.size() < kMostFoldersAhead && pipeline_.readerCaughtUp() &&
           pipeline_.picturesAhead() < pipeline_.readAheadLimit())
        canPrepare = prepareNextFolder();
}

void Browser::dropPrepared() {
    // The last handed over first, so that the pipeline's albums go in the order they came.
    while (!prepared_.empty()) {
        dropListing(prepared_.back());
        prepared_.pop_back();
    }
}

void Browser::dropListing(Listing& listing) {
    if (listing.pictures) pipeline_.abandon(*listing.pictures);
    listing.pictures.reset();
}

}  // namespace browser
