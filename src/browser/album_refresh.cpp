// Walking an album of the library again: the folder's listing against the album's pictures.
// Only what differs is read and written, in one transaction per album, and the library
// announces the album's change once its rows are committed.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "browser/browser.h"

namespace browser {

// What of the album goes: pictures whose files are gone, and those whose files changed and are
// indexed again from the listing.
struct Browser::RefreshPlan {
    std::vector<catalog::FileEntry*> gone;
    std::vector<catalog::FileEntry*> replaced;  // in the album's order
    Replacements replacedAt;                    // the same, by path
    uint32_t unchanged = 0;                     // pictures whose files are as the album has them
    // Every tag the catalogue held for each changed picture when the album's transaction began,
    // by path: written again for the picture that takes its place.
    std::unordered_map<std::string, std::vector<int32_t>> storedMarks;

    bool empty() const { return gone.empty() && replaced.empty(); }
};

namespace {

// The tags of the list that the library's tag tree holds: a tag another program made meanwhile
// is kept in the catalogue and reaches the pictures at the next start.
std::vector<int32_t> knownTags(const catalog::TagTree& tree, const std::vector<int32_t>& tagIds) {
    std::vector<int32_t> known;
    for (int32_t tagId : tagIds)
        if (tree.find(tagId)) known.push_back(tagId);
    return known;
}

}  // namespace

std::string refreshSummary(const BrowseCounts& counts) {
    const bool nothing = counts.indexed == 0 && counts.gone == 0 && counts.newAlbums == 0 &&
                         counts.goneAlbums == 0 && counts.movedAlbums == 0;
    if (nothing) return "Nothing changed";
    const uint32_t added = counts.indexed - counts.changed;
    return "Refreshed " + std::to_string(counts.albums) + (counts.albums == 1 ? " album: " : " albums: ") +
           std::to_string(added) + " new, " + std::to_string(counts.changed) + " changed, " +
           std::to_string(counts.gone) + " gone";
}

catalog::Album* Browser::refreshAlbum(BrowserCallback& callback, catalog::Album& album,
                                      std::unique_ptr<catalog::Album> listed, catalog::Album* parent) {
    ++counts_.albums;
    ++counts_.refreshed;
    walkedAlbums_.insert(album.albumId);
    mergeDuplicates(album);
    if (parent && album.parentId != parent->albumId && parent != &album &&
        library_.setParent(album, parent->albumId))
        ++counts_.movedAlbums;
    RefreshPlan plan = planRefresh(album, *listed);
    // The listing now holds what is to be indexed, as pictures of the album's row.
    listed->albumId = album.albumId;
    listed->parentId = album.parentId;
    listed->stored = true;
    callback.albumStarted(listed.get());
    // Counted once the album has started, so that its own report has them among its known ones.
    counts_.known += plan.unchanged;
    if (!listed->files.empty() || !plan.empty()) applyRefresh(callback, album, *listed, plan);
    callback.albumFinished(&album);
    return &album;
}

Browser::RefreshPlan Browser::planRefresh(catalog::Album& album, catalog::Album& listed) {
    RefreshPlan plan;
    std::unordered_map<std::string, catalog::FileEntry*> held;
    held.reserve(album.files.size());
    for (catalog::FileEntry* entry : album.files) held.emplace(entry->path, entry);
    std::vector<catalog::FileEntry*> toIndex;
    for (catalog::FileEntry* entry : listed.files) {
        auto found = held.find(entry->path);
        if (found == held.end()) {
            toIndex.push_back(entry);
            continue;
        }
        catalog::FileEntry* before = found->second;
        held.erase(found);
        if (before->fileSize == entry->fileSize && before->modificationDate == entry->modificationDate) {
            delete entry;  // unchanged: the file is not read
            ++plan.unchanged;
            continue;
        }
        plan.replaced.push_back(before);
        plan.replacedAt.emplace(entry->path, before);
        // An edit keeps what the user gave the picture: its rating (in its row) and its tags;
        // the catalogue's, read once the album's transaction has begun, take their place.
        entry->ranking = before->ranking;
        entry->tags = before->tags;
        toIndex.push_back(entry);
    }
    listed.files = std::move(toIndex);
    // In the album's order, so that the announcement lists them as the view shows them.
    for (catalog::FileEntry* entry : album.files)
        if (held.count(entry->path)) plan.gone.push_back(entry);
    return plan;
}

void Browser::applyRefresh(BrowserCallback& callback, catalog::Album& album, catalog::Album& listed,
                           RefreshPlan& plan) {
    // The write lock for the whole album, as for a new one.
    catalog::Transaction transaction(database_, catalog::Transaction::Kind::Immediate);
    storeFailed_ = !transaction.began();
    if (!storeFailed_) takeStoredMarks(listed, plan);
    const uint32_t indexedBefore = counts_.indexed;
    // A file gone from here may be found in a folder the walk comes to later.
    moved_.noteGone(plan.gone);
    for (const catalog::FileEntry* entry : plan.gone)
        if (!storeFailed_ && !database_.deletePicture(entry->guid)) storeFailed_ = true;
    // The changed pictures' rows go one by one as their turns come.
    std::unique_ptr<std::vector<PictureWork>> work;
    if (!storeFailed_ && !listed.files.empty()) {
        work = listWork(listed, &plan.replacedAt);
        handOver(*work);
    }
    std::vector<Outcome> outcomes = indexPictures(callback, listed, std::move(work));
    keepTagMarks(listed, outcomes, plan);
    if (!storeFailed_ && !transaction.commit()) storeFailed_ = true;
    if (storeFailed_) dropAlbum(transaction, listed, outcomes, indexedBefore);
    if (storeFailed_) return;
    const std::vector<catalog::FileEntry*> replaced = replacedNow(listed, outcomes, plan);
    counts_.changed += indexedAgain(listed, outcomes, plan);
    adoptKnownRows(listed, outcomes);
    keepWrittenPicturesByDate(listed, outcomes);
    takeRefreshed(album, listed, plan.gone, replaced);
}

// Another program (the companion) may have rated or tagged a changed picture since the library
// was loaded: what the catalogue holds now, under the write lock, goes to the picture indexed in
// its place. A picture whose row is gone keeps what the library knew.
void Browser::takeStoredMarks(catalog::Album& listed, RefreshPlan& plan) {
    for (catalog::FileEntry* entry : listed.files) {
        auto replaced = plan.replacedAt.find(entry->path);
        if (replaced == plan.replacedAt.end()) continue;
        int32_t ranking = 0;
        std::vector<int32_t> marks;
        bool readFailed = false;
        if (!readStoredMarks(replaced->second->guid, ranking, marks, readFailed)) {
            storeFailed_ = readFailed;
            if (readFailed) return;
            continue;
        }
        entry->ranking = ranking;
        entry->tags = knownTags(library_.tags(), marks);
        plan.storedMarks[entry->path] = std::move(marks);
    }
}

bool Browser::readStoredMarks(int32_t guid, int32_t& ranking, std::vector<int32_t>& marks, bool& readFailed) {
    int32_t albumId = 0;
    const std::unique_ptr<catalog::FileEntry> row = database_.loadFileEntry(guid, albumId);
    if (!row) return false;
    std::vector<int32_t> stored;
    readFailed = !database_.loadPictureMarks(guid, stored);
    if (readFailed) return false;
    ranking = row->ranking;
    marks = std::move(stored);
    return true;
}

// Where the file was, its picture may have gone already (a renamed folder's album goes once
// the walk is past its new one): then the rating and tags the library had for it.
std::vector<int32_t> Browser::takeMovedMarks(catalog::FileEntry& entry) {
    const std::optional<MovedPictures::Held> moved = moved_.take(library_, entry);
    if (!moved) return {};
    int32_t ranking = moved->ranking;
    std::vector<int32_t> marks = moved->tags;
    bool readFailed = false;
    readStoredMarks(moved->guid, ranking, marks, readFailed);
    entry.ranking = ranking;
    entry.tags = knownTags(library_.tags(), marks);
    return marks;
}

std::vector<catalog::FileEntry*> Browser::replacedNow(const catalog::Album& listed,
                                                      const std::vector<Outcome>& outcomes, const RefreshPlan& plan) {
    std::unordered_set<const catalog::FileEntry*> reached;
    for (size_t i = 0; i < listed.files.size(); ++i) {
        auto found = plan.replacedAt.find(listed.files[i]->path);
        if (found != plan.replacedAt.end() && outcomes[i] != Outcome::Untouched) reached.insert(found->second);
    }
    std::vector<catalog::FileEntry*> replaced;
    for (catalog::FileEntry* entry : plan.replaced)
        if (reached.count(entry)) replaced.push_back(entry);
    return replaced;
}

uint32_t Browser::indexedAgain(const catalog::Album& listed, const std::vector<Outcome>& outcomes,
                               const RefreshPlan& plan) {
    uint32_t count = 0;
    for (size_t i = 0; i < listed.files.size(); ++i)
        count += uint32_t(outcomes[i] == Outcome::Written && plan.replacedAt.count(listed.files[i]->path) > 0);
    return count;
}

// A picture indexed again (its file was edited or replaced) has its tag marks written again, under
// the guid it has now: its old row went with its marks.
void Browser::keepTagMarks(const catalog::Album& listed, const std::vector<Outcome>& outcomes,
                           const RefreshPlan& plan) {
    for (size_t i = 0; i < listed.files.size() && !storeFailed_; ++i) {
        const catalog::FileEntry& entry = *listed.files[i];
        if (outcomes[i] != Outcome::Written || plan.replacedAt.count(entry.path) == 0) continue;
        auto stored = plan.storedMarks.find(entry.path);
        const std::vector<int32_t>& tagIds = stored != plan.storedMarks.end() ? stored->second : entry.tags;
        for (int32_t tagId : tagIds)
            if (!keepMark(entry.guid, tagId)) storeFailed_ = true;
    }
}

bool Browser::keepMark(int32_t guid, int32_t tagId) {
    // A mark of a tag another program deleted has nothing left to keep.
    return database_.insertTagMark({guid, tagId}) || catalog::foundNoRow(database_.lastFailure());
}

void Browser::adoptKnownRows(catalog::Album& listed, std::vector<Outcome>& outcomes) {
    for (size_t i = 0; i < listed.files.size(); ++i) {
        if (outcomes[i] != Outcome::Known) continue;
        int32_t albumId = 0;
        std::unique_ptr<catalog::FileEntry> row = database_.loadFileEntry(listed.files[i]->guid, albumId);
        if (!row || albumId != listed.albumId || row->path != listed.files[i]->path) continue;
        // Its marks as the next start would give them; when they cannot be read, at that start.
        std::vector<int32_t> marks;
        if (database_.loadPictureMarks(row->guid, marks)) row->tags = knownTags(library_.tags(), marks);
        row->album = &listed;
        delete listed.files[i];
        listed.files[i] = row.release();
        outcomes[i] = Outcome::Written;
    }
}

void Browser::takeRefreshed(catalog::Album& album, catalog::Album& listed, const std::vector<catalog::FileEntry*>& gone,
                            const std::vector<catalog::FileEntry*>& replaced) {
    catalog::PictureChanges changes;
    changes.gone = gone;
    changes.gone.insert(changes.gone.end(), replaced.begin(), replaced.end());
    const std::unordered_set<catalog::FileEntry*> going(changes.gone.begin(), changes.gone.end());
    album.files.erase(std::remove_if(album.files.begin(), album.files.end(),
                                     [&](catalog::FileEntry* entry) { return going.count(entry) > 0; }),
                      album.files.end());
    std::unordered_set<std::string> changedPaths;
    for (const catalog::FileEntry* entry : replaced) changedPaths.insert(entry->path);
    uint32_t taken = 0;  // the changed pictures that have a picture in the album again
    for (catalog::FileEntry* entry : listed.files) {
        entry->album = &album;
        album.files.push_back(entry);
        changes.added.push_back(entry);
        taken += uint32_t(changedPaths.count(entry->path));
    }
    listed.files.clear();
    catalog::sortByPictureDate(album.files);
    // A changed file that no longer decodes leaves with its old picture.
    counts_.gone += uint32_t(gone.size() + replaced.size() - taken);
    library_.updateAlbum(album, changes);
}

// An earlier version made a second album each time a folder was added again, and split a folder
// whose indexing was interrupted between two: the folder's other albums join the first, with
// their pictures; their sub-albums come below it when the walk reaches them.
void Browser::mergeDuplicates(catalog::Album& album) {
    std::vector<catalog::Album*> others = library_.albumsAt(album.path);
    others.erase(std::remove(others.begin(), others.end(), &album), others.end());
    if (others.empty()) return;
    std::unordered_set<std::string> held;
    for (const catalog::FileEntry* entry : album.files) held.insert(entry->path);
    std::vector<catalog::FileEntry*> joining;
    catalog::Transaction transaction(database_, catalog::Transaction::Kind::Immediate);
    bool written = transaction.began();
    for (catalog::Album* other : others) {
        for (catalog::FileEntry* entry : other->files) {
            if (!written) break;
            // A second row of a file the album has already goes; the album's is kept.
            const bool second = !held.insert(entry->path).second;
            written = second ? database_.deletePicture(entry->guid) : database_.movePicture(entry->guid, album.albumId);
            if (!second) joining.push_back(entry);
        }
        written = written && database_.deleteAlbum(other->albumId);
    }
    if (!written) {
        transaction.rollback();
        return;
    }
    if (!transaction.commit()) return;
    counts_.goneAlbums += uint32_t(others.size());
    library_.mergeAlbums(album, others, joining);
}

void Browser::dropVanishedSubAlbums(catalog::Album& album, const std::vector<std::string>& subfolders) {
    const std::unordered_set<std::string> listed(subfolders.begin(), subfolders.end());
    for (catalog::Album* below : library_.subAlbums(album)) {
        if (listed.count(below->path)) continue;
        // Still there (the listing may have missed it): only a folder that is gone takes its album.
        common::FileStatus status;
        if (common::fileStatus(below->path, status) && status.isDirectory) continue;
        uint32_t albums = 0, pictures = 0;
        for (const catalog::Album* going : library_.withSubAlbums(*below)) {
            ++albums;
            pictures += uint32_t(going->files.size());
            moved_.noteGone(going->files);
        }
        if (!library_.removeFromCatalogue(*below)) continue;
        counts_.goneAlbums += albums;
        counts_.gone += pictures;
    }
}

}  // namespace browser
