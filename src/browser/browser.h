#pragma once

#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/browser_callback.h"
#include "browser/folder_scan.h"
#include "catalog/album_database.h"

namespace browser {

// Totals of one browse, from the folder the caller chose down to its last subfolder.
struct BrowseCounts {
    uint32_t albums = 0;
    uint32_t indexed = 0;  // new pictures, now in the catalogue
    uint32_t known = 0;    // pictures the catalogue already had
    uint32_t failed = 0;   // pictures that could not be read or decoded
    uint32_t unstored = 0;  // new pictures the catalogue could not keep; indexed again next time
};

// Adds a folder and all its subfolders to the catalogue: one album per folder, and for each new
// JPEG file a thumbnail and a picture row. The walk, the decoding and every catalogue write run
// on the thread that calls browse, the GUI thread, which stays alive through the events that
// progress reporting processes. The reader thread reads the files of the album being indexed
// into memory ahead of it, so that reading and decoding overlap.
class Browser : public wxThreadHelper {
public:
    // How many files the reader may read beyond the one the GUI thread waits for.
    static constexpr uint32_t kReadAheadLimit = 5;

    // The browser of the process, on the process-wide catalogue: made on first use, never
    // destroyed. The toolkit must be initialised.
    static Browser& instance();

    // Starts the reader thread. The toolkit must be initialised.
    explicit Browser(AlbumDatabase& database = AlbumDatabase::instance());
    // Stops the reader and waits for it. Never while browse runs.
    ~Browser() override;

    // Indexes the folder at path as a new album below parent (null for a folder the user
    // chose), then each subfolder below the new album. A folder that cannot be listed is
    // skipped with its subfolders, as is a folder the walk is already inside (a symbolic link
    // back to it). A call made while another browse runs (from an event processed during
    // progress reporting) does nothing.
    virtual void browse(BrowserCallback& callback, const std::string& path, Album* parent);

    bool isBrowsing() const { return depth_ > 0; }
    // Makes a running browse end after the picture in hand: the pictures done so far are
    // committed with their album, later pictures and folders are left alone. GUI thread.
    void cancel();
    // Ends the reader thread once it is idle; while a browse runs, when that browse ends.
    // Nothing waits for the thread. GUI thread.
    void stop();
    // Stops the reader and waits until it has ended, as must be done before the toolkit is shut
    // down. GUI thread; while a browse runs it only stops the reader once that browse ends.
    void stopAndWait();

    // The read-ahead limit now: an album with fewer pictures lowers it for good.
    uint32_t readAheadLimit() const { return readAheadLimit_; }
    // Totals of the running browse, or of the last one.
    const BrowseCounts& counts() const { return counts_; }

protected:
    // The reader thread: waits for an album, reads its files ahead of the GUI thread, and goes
    // back to waiting; ends when stopped while waiting.
    wxThread::ExitCode Entry() override;

private:
    void walkFolder(BrowserCallback& callback, const std::string& path, Album* parent);
    // Lists the folder into the album; false when it cannot be listed or is one the walk is in.
    bool scanFolder(const std::string& path, Album& album, std::vector<std::string>& subfolders);
    // Indexes the listed album and hands it to the catalogue, which owns it from then on.
    Album* indexAlbum(BrowserCallback& callback, std::unique_ptr<Album> album);
    void indexPictures(BrowserCallback& callback, Album& album);
    void indexPicture(FileEntry& entry);
    // Commits the album's transaction, or rolls it back when anything of the album failed to
    // be written; the pictures not kept move from indexed to unstored.
    void finishTransaction(Transaction& transaction, uint32_t indexedBefore);
    // Waits until picture i is read and frees a slot for the reader.
    void takePicture(Album& album, size_t i);
    void handOver(Album& album);
    void readAlbum(Album& album);
    void startReader();
    void signalStop();
    // Stops the reader and waits until it has ended.
    void joinReader();
    // Restarts a reader that was stopped.
    void ensureReader();
    void endBrowse();

    // Reader thread state, in the order the hand-over uses it.
    wxMutex mutex_;  // held by the reader except while it waits on the condition
    wxCondition condition_{mutex_};
    wxSemaphore freeSlots_{0, 0};  // posted by the GUI thread once per picture taken
    wxSemaphore filesRead_{0, 0};  // posted by the reader once per file read
    Album* album_ = nullptr;       // the album to read; set by the GUI thread, cleared by the reader
    bool stop_ = false;
    std::atomic<uint32_t> readAheadLimit_{kReadAheadLimit};
    std::atomic<bool> cancelled_{false};
    bool readerRunning_ = false;  // started and not yet waited for

    // GUI thread state of the running browse.
    AlbumDatabase& database_;
    int depth_ = 0;
    bool walkingSubfolder_ = false;  // the next browse call is this browse's own recursion
    bool stopAfterBrowse_ = false;
    std::vector<FolderIdentity> walking_;  // the folders from the chosen one down to the current
    BrowseCounts counts_;
    bool storeFailed_ = false;  // a catalogue write of the album in hand failed
};

}  // namespace browser
