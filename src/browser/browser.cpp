#include "browser/browser.h"

#include <wx/app.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "browser/picture_file.h"
#include "browser/picture_warnings.h"
#include "common/local_time.h"
#include "decode/jpeg_decoder.h"

namespace browser {
namespace {

// Counts the nesting of browse calls for the life of one call.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

// Lets the GUI handle what waits, once, before each folder; without an application, nothing.
void processPendingEvents() {
    // The console application object every program has, GUI or not: wxTheApp would claim a GUI
    // application, which the companion does not have.
    if (wxAppConsole* app = wxAppConsole::GetInstance()) app->Yield(true);
}

const char* const kCannotBeReadText = "cannot be read";
const char* const kNoPictureText = "no picture decoded";

}  // namespace

std::string storeFailureText(const StoreFailure& failure) {
    // A refresh that only took pictures out, or an album without pictures, lost no picture.
    if (failure.pictures == 0)
        return catalog::failureCause(failure.failure) + ": the changes to " + failure.album + " were not stored";
    std::string pictures = failure.pictures == 1 ? "1 picture" : std::to_string(failure.pictures) + " pictures";
    return catalog::failureCause(failure.failure) + ": " + pictures + " of " + failure.album +
           (failure.pictures == 1 ? " was" : " were") + " not stored";
}

Browser::Browser(catalog::Library& library, uint32_t workers)
    : pipeline_(workers), library_(library), database_(library.database()) {
    startReader();
}

Browser::~Browser() { stopAndWait(); }

void Browser::browse(BrowserCallback& callback, const std::string& path, catalog::Album* parent) {
    if (isBrowsing() && !walkingSubfolder_) return;
    walkingSubfolder_ = false;
    bool outermost = !isBrowsing();
    if (outermost) beginBrowse();
    {
        DepthGuard depth(depth_);
        WarningCapture warnings;
        // A chosen folder in one the library has is that album's walk again, where it stands.
        catalog::Album* known = outermost && !parent ? library_.enclosingAlbum(path) : nullptr;
        if (known)
            walkFolder(callback, known->path, library_.album(known->parentId), false);
        else
            walkFolder(callback, path, parent, !outermost);
        // The walk ended before the folder listed ahead: cancelled, or an album not stored.
        if (outermost) dropPrepared();
    }
    if (outermost) endBrowse();
}

void Browser::refresh(BrowserCallback& callback, std::vector<int32_t> albumIds) {
    if (isBrowsing()) return;
    beginBrowse();
    if (albumIds.empty())
        for (const catalog::Album* album : library_.albums()) albumIds.push_back(album->albumId);
    {
        DepthGuard depth(depth_);
        WarningCapture warnings;
        for (int32_t albumId : albumIds) {
            if (cancelled_) break;
            // Gone meanwhile with its folder, or walked already below another.
            catalog::Album* album = library_.album(albumId);
            if (!album || walkedAlbums_.count(albumId) > 0) continue;
            walkFolder(callback, album->path, library_.album(album->parentId), false);
        }
        dropPrepared();
    }
    endBrowse();
}

void Browser::beginBrowse() {
    counts_ = BrowseCounts();
    failures_.clear();
    storeFailure_.reset();
    walkedAlbums_.clear();
    moved_.clear();
    cancelled_ = false;
    // Picture dates follow the time zone of the moment the folder is added.
    common::forgetLocalTimeOffsets();
    // New album ids follow the largest one in the catalogue only once its albums are read,
    // also those another program added meanwhile.
    library_.load();
}

void Browser::walkFolder(BrowserCallback& callback, const std::string& path, catalog::Album* parent, bool fromParent) {
    processPendingEvents();
    if (cancelled_) return;
    catalog::Album* known = library_.albumAt(path);
    Listing listing = takeListing(path, parent);
    if (!enterFolder(listing)) {
        // What was listed ahead went into this folder, which the walk leaves out.
        dropPrepared();
        dropListing(listing);
        return;
    }
    // A known album's folder is compared with the album first: its pictures are not all read.
    if (known) dropListing(listing);
    // The subfolders' albums go below the walked album: the known one, else the new one.
    levels_.push_back({known ? known : listing.album.get(), &listing.subfolders, 0});
    catalog::Album* walked =
        known ? refreshAlbum(callback, *known, std::move(listing.album), fromParent ? parent : nullptr)
              : indexAlbum(callback, std::move(listing.album), std::move(listing.pictures));
    // An album that could not be written ends the browse: its subfolders are left for the next.
    if (walked) walkSubfolders(callback, *walked, listing.subfolders);
    if (walked && known && !cancelled_) dropVanishedSubAlbums(*walked, listing.subfolders);
    levels_.pop_back();
    walking_.pop_back();
}

void Browser::walkSubfolders(BrowserCallback& callback, catalog::Album& album,
                             const std::vector<std::string>& subfolders) {
    for (size_t i = 0; i < subfolders.size(); ++i) {
        if (cancelled_) break;
        levels_.back().next = i + 1;
        walkingSubfolder_ = true;
        browse(callback, subfolders[i], &album);
        walkingSubfolder_ = false;
    }
}

void Browser::reportUnreadable(const std::string& path, const std::string& reason) {
    ++counts_.unreadable;
    failures_.push_back({path, reason});
}

bool Browser::enterFolder(const Listing& listing) {
    if (!listing.album) {
        reportUnreadable(listing.path, std::strerror(listing.error));
        return false;
    }
    if (std::find(walking_.begin(), walking_.end(), listing.identity) != walking_.end()) return false;
    walking_.push_back(listing.identity);
    for (const PictureFailure& entry : listing.unreadable) reportUnreadable(entry.path, entry.reason);
    return true;
}

catalog::Album* Browser::indexAlbum(BrowserCallback& callback, std::unique_ptr<catalog::Album> album,
                          std::unique_ptr<std::vector<PictureWork>> pictures) {
    // The write lock for the whole album: another program on the file waits for it, and the
    // album's id, taken under it, cannot be taken by that program meanwhile.
    catalog::Transaction transaction(database_, catalog::Transaction::Kind::Immediate);
    storeFailed_ = !transaction.began();
    if (!storeFailed_) album->albumId = database_.takeAlbumId();
    callback.albumStarted(album.get());
    ++counts_.albums;
    uint32_t indexedBefore = counts_.indexed;
    std::vector<Outcome> outcomes = indexPictures(callback, *album, std::move(pictures));
    // In the pictures' own transaction: a process killed at any moment leaves either the album
    // with its pictures or neither, never pictures without their album.
    if (!storeFailed_ && !database_.insertAlbum(*album)) storeFailed_ = true;
    if (!storeFailed_ && !transaction.commit()) {
        album->stored = false;
        storeFailed_ = true;
    }
    if (storeFailed_) dropAlbum(transaction, *album, outcomes, indexedBefore);
    keepWrittenPicturesByDate(*album, outcomes);
    if (!album->stored) {
        callback.albumFinished(album.get());
        return nullptr;
    }
    catalog::Album* added = &library_.addAlbum(std::move(album));
    ++counts_.newAlbums;
    callback.albumFinished(added);
    return added;
}

std::vector<Browser::Outcome> Browser::indexPictures(BrowserCallback& callback, catalog::Album& album,
                                                    std::unique_ptr<std::vector<PictureWork>> work) {
    std::vector<Outcome> outcomes(album.files.size(), Outcome::Untouched);
    if (album.files.empty() || storeFailed_) {
        if (work) pipeline_.abandon(*work);
        return outcomes;
    }
    if (!work) {
        work = listWork(album);
        handOver(*work);
    }
    std::vector<PictureWork>& pictures = *work;
    bool canPrepare = readerRunning_;
    for (size_t i = 0; i < pictures.size(); ++i) {
        PictureWork& picture = takePicture(pictures, i);
        // The reader is done with what it has: the next folders are listed now, so that the
        // workers go on with them while the rest of this album is written.
        prepareWhileIdle(canPrepare);
        // Once cancelled or failed, the rest are only taken, so that the reader ends its album
        // as usual.
        if (cancelled_) {
            if (picture.known) outcomes[i] = Outcome::Known;
            pipeline_.giveBack(picture);
            continue;
        }
        outcomes[i] = storePicture(picture);
        pipeline_.giveBack(picture);
        reportWarnings(picture);
        callback.albumProgress(&album, uint32_t(i));
    }
    pipeline_.end(pictures);
    return outcomes;
}

void Browser::keepWrittenPicturesByDate(catalog::Album& album, const std::vector<Outcome>& outcomes) {
    std::vector<catalog::FileEntry*> kept;
    for (size_t i = 0; i < album.files.size(); ++i) {
        if (outcomes[i] == Outcome::Written)
            kept.push_back(album.files[i]);
        else
            delete album.files[i];
    }
    album.files = std::move(kept);
    catalog::sortByPictureDate(album.files);
}

Browser::Outcome Browser::storePicture(PictureWork& work) {
    catalog::FileEntry& entry = *work.entry;
    // A changed file's old rows go only when its turn comes: a browse cut short leaves the
    // pictures it did not reach as they were, ratings and tags included.
    if (work.replaces && !database_.deletePicture(work.replaces->guid)) {
        storeFailed_ = true;
        cancelled_ = true;
        return Outcome::Untouched;
    }
    // Asked again now: a picture of this album written just before may have taken the guid.
    if (work.known || database_.knowsPicture(entry)) {
        ++counts_.known;
        return Outcome::Known;
    }
    if (!work.readWhole || !entry.thumbnailMade) {
        ++counts_.failed;
        reportFailure(work);
        return Outcome::Failed;
    }
    // After a failed write SQLite may have ended the transaction itself: whatever came next
    // would be kept on its own, a picture row perhaps without its thumbnail.
    // The workers made the blob; one whose thumbnail was too large for their buffers is made here.
    const std::vector<int32_t> marks = work.replaces ? std::vector<int32_t>() : takeMovedMarks(entry);
    const bool stored = database_.insertFileEntry(entry) &&
                        (work.blob.data ? database_.insertThumbnail(entry, work.blob) : database_.insertThumbnail(entry)) &&
                        std::all_of(marks.begin(), marks.end(), [&](int32_t tagId) { return keepMark(entry.guid, tagId); });
    if (!stored) {
        storeFailed_ = true;
        cancelled_ = true;
    }
    entry.picture.reset();
    // Written: the EXIF page reads the grouped properties again when it shows the picture.
    std::vector<catalog::ExifGroup>().swap(entry.exifProperties);
    ++counts_.indexed;
    return Outcome::Written;
}

void Browser::reportFailure(const PictureWork& work) {
    std::string reason = kCannotBeReadText;
    if (work.readWhole) reason = work.errorCode != 0 ? decode::jpeg_error_text(work.errorCode) : kNoPictureText;
    failures_.push_back({work.entry->path, reason});
}

void Browser::reportWarnings(const PictureWork& work) {
    for (const std::string& line : work.warnings) {
        if (warningHandler_)
            warningHandler_(*work.entry, line);
        else
            WarningCapture::forward(line);
    }
}

void Browser::dropAlbum(catalog::Transaction& transaction, const catalog::Album& album, std::vector<Outcome>& outcomes,
                        uint32_t indexedBefore) {
    // Part of an album would leave rows that later indexing counts as known but no album
    // shows: the album is kept whole or not at all, and what is not kept is new again next time.
    transaction.rollback();
    StoreFailure failure{album.name.empty() ? album.path : album.name, 0, database_.lastFailure()};
    for (Outcome& outcome : outcomes) {
        if (outcome != Outcome::Written && outcome != Outcome::Untouched) continue;
        outcome = Outcome::Untouched;
        ++failure.pictures;
    }
    counts_.indexed = indexedBefore;
    counts_.unstored += failure.pictures;
    storeFailure_ = std::move(failure);
    // Nothing more is written in this browse: the next one, once the cause is gone, adds it all.
    cancelled_ = true;
}

void Browser::handOver(std::vector<PictureWork>& pictures) {
    pipeline_.add(pictures);
    ensureReader();
    if (!readerRunning_) return;
    {
        wxMutexLocker lock(mutex_);
        toRead_.push_back(&pictures);
    }
    condition_.Broadcast();
}

PictureWork& Browser::takePicture(std::vector<PictureWork>& pictures, size_t i) {
    if (!readerRunning_) {
        // Without a reader thread the GUI thread reads for itself rather than wait for ever.
        readPicture(pictures, i);
        if (i + 1 == pictures.size()) pipeline_.passAll(pictures);
    }
    return pipeline_.take(pictures, i);
}

wxThread::ExitCode Browser::Entry() {
    wxMutexLocker lock(mutex_);
    for (;;) {
        // Waiting for an album itself, not just for a wake-up, makes the first hand-over safe
        // however late the thread gets here, and ignores spurious wake-ups.
        while (toRead_.empty() && !stop_) condition_.Wait();
        // An album handed over is read to its end even when a stop comes with it.
        if (toRead_.empty()) return 0;
        std::vector<PictureWork>* pictures = toRead_.front();
        // Let go while reading, so that the next album can be handed over meanwhile.
        mutex_.Unlock();
        readAlbum(*pictures);
        mutex_.Lock();
        toRead_.pop_front();
    }
}

void Browser::readAlbum(std::vector<PictureWork>& pictures) {
    // Files of the album asked of the system ahead of their reads, so that files not in memory
    // come from the disk while the workers are still busy with the ones before.
    size_t advised = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (; !cancelled_ && advised < std::min(pictures.size(), i + pipeline_.heldFilesLimit()); ++advised)
            if (!pictures[advised].known) adviseReadSoon(pictures[advised].entry->path);
        readPicture(pictures, i);
    }
    pipeline_.passAll(pictures);
}

void Browser::readPicture(std::vector<PictureWork>& pictures, size_t i) {
    PictureWork& work = pictures[i];
    if (work.known) return;
    bool wanted = !cancelled_;
    if (wanted) wanted = pipeline_.waitForRoom(pictures, i);
    if (wanted && readHook_) readHook_(*work.entry);
    pipeline_.passRead(pictures, i, wanted);
}

void Browser::cancel() {
    if (isBrowsing()) cancelled_ = true;
}

void Browser::stop() {
    // The reader holds the mutex while it reads an album, which a running browse is waiting on.
    if (isBrowsing()) {
        stopAfterBrowse_ = true;
        return;
    }
    signalStop();
}

void Browser::signalStop() {
    {
        wxMutexLocker lock(mutex_);
        stop_ = true;
    }
    condition_.Broadcast();
}

void Browser::stopAndWait() {
    if (isBrowsing()) {
        stop();
        return;
    }
    joinReader();
    pipeline_.stopWorkers();
}

void Browser::joinReader() {
    if (!readerRunning_) return;
    signalStop();
    GetThread()->Wait();
    readerRunning_ = false;
    // Gone from the toolkit's list of threads, which would report it at shut-down.
    wxCriticalSectionLocker lock(m_critSection);
    delete m_thread;
    m_thread = nullptr;
}

void Browser::startReader() {
    {
        wxMutexLocker lock(mutex_);
        stop_ = false;
    }
    readerRunning_ = CreateThread(wxTHREAD_JOINABLE) == wxTHREAD_NO_ERROR && GetThread()->Run() == wxTHREAD_NO_ERROR;
}

void Browser::ensureReader() {
    bool stopped;
    {
        wxMutexLocker lock(mutex_);
        stopped = stop_;
    }
    if (readerRunning_ && !stopped) return;
    // A reader stopped earlier (its view was closed) comes back for the new album.
    joinReader();
    startReader();
}

void Browser::endBrowse() {
    if (!stopAfterBrowse_) return;
    stopAfterBrowse_ = false;
    stop();
}

}  // namespace browser
