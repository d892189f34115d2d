#pragma once

#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "browser/browser_callback.h"
#include "browser/folder_scan.h"
#include "browser/moved_pictures.h"
#include "browser/picture_pipeline.h"
#include "catalog/album_database.h"
#include "catalog/library.h"

namespace browser {

// Totals of one browse, from the folder the caller chose down to its last subfolder.
struct BrowseCounts {
    uint32_t albums = 0;   // albums walked: new ones, and the library's walked again
    uint32_t indexed = 0;  // new pictures, now in the catalogue
    uint32_t known = 0;    // pictures the catalogue already had
    uint32_t failed = 0;   // pictures that could not be read or decoded
    uint32_t unstored = 0;  // new pictures the catalogue could not keep; indexed again next time
    // What walking the library's albums again found.
    uint32_t refreshed = 0;     // albums of the library walked again
    uint32_t newAlbums = 0;     // folders that became albums
    uint32_t changed = 0;       // pictures indexed again because their file changed; among indexed
    uint32_t gone = 0;          // pictures that left the catalogue, their files or folders gone
    uint32_t goneAlbums = 0;    // albums whose folders are gone
    uint32_t movedAlbums = 0;   // albums found below another album, now its sub-albums
    uint32_t unreadable = 0;    // folders and files that could not be listed or looked at
};

// The catalogue write that ended a browse, and the album it was for, which was rolled back whole:
// none of its rows were kept, and nothing more was written.
struct StoreFailure {
    std::string album;  // the album's name, its path when it has none
    uint32_t pictures = 0;  // the album's new pictures, none of them stored
    catalog::CatalogueFailure failure;
};

// The failure as the user reads it: "The disk is full: 33 pictures of b1 were not stored", or
// "... the changes to b1 were not stored" when no new picture was among them.
std::string storeFailureText(const StoreFailure& failure);

// "Refreshed 3 albums: 12 new, 1 changed, 4 gone", or "Nothing changed".
std::string refreshSummary(const BrowseCounts& counts);

// A picture of the browse that was not indexed because it could not be read or decoded, or a
// folder or file the walk could not look at.
struct PictureFailure {
    std::string path;
    std::string reason;  // "cannot be read", the decoder's error text, or the system's
};

// Adds a folder and all its subfolders to the catalogue: one album per folder, and for each new
// JPEG file a thumbnail and a picture row; each album, once written, goes to the library. The walk, every catalogue write and every callback
// run on the thread that calls browse, the GUI thread, which stays alive through the events
// that progress reporting processes. The reader thread hands out the files of the album being
// indexed ahead of it, skipping the pictures the catalogue knows; worker threads read them,
// make the thumbnails and read the EXIF data, and the GUI thread takes the results
// in picture order, so that the catalogue and the reports do not depend on the workers.
class Browser : public wxThreadHelper {
public:
    // Indexes into the library's catalogue. Starts the reader thread; workers (at most
    // PicturePipeline::kMostWorkers, 0 for none: the GUI thread then decodes) start with the
    // first album. The toolkit must be initialised.
    explicit Browser(catalog::Library& library, uint32_t workers = PicturePipeline::defaultWorkers());
    // Stops the reader and the workers and waits for them. Never while browse runs.
    ~Browser() override;

    // Indexes the folder at path as a new album below parent (null for a folder the user
    // chose), then each subfolder below the new album. A folder that cannot be listed is
    // skipped with its subfolders and reported, as is (silently) a folder the walk is already
    // inside (a symbolic link back to it). A call made while another browse runs (from an event
    // processed during progress reporting) does nothing.
    // A folder the library has as an album is walked again instead (see refresh), and so is the
    // album of the nearest folder above a chosen one: no folder becomes a second album.
    virtual void browse(BrowserCallback& callback, const std::string& path, catalog::Album* parent);
    // Walks the albums' folders again (every album of the library when none is named), each
    // with its subfolders: new files are indexed into their albums, changed ones (size or
    // modification time) are indexed again, gone ones leave the catalogue, new subfolders
    // become sub-albums and albums whose folders are gone are removed. Unchanged files are not
    // read, and an unchanged library is not written to. Albums the catalogue has and the library
    // not (another program wrote them) join first.
    void refresh(BrowserCallback& callback, std::vector<int32_t> albumIds = {});

    bool isBrowsing() const { return depth_ > 0; }
    // Makes a running browse end after the picture in hand: the pictures done so far are
    // committed with their album, later pictures and folders are left alone. GUI thread.
    void cancel();
    // Ends the reader thread once it is idle; while a browse runs, when that browse ends.
    // Nothing waits for the thread. GUI thread.
    void stop();
    // Stops the reader and the workers and waits until they have ended, as must be done before
    // the toolkit is shut down. GUI thread; while a browse runs it only stops the reader once
    // that browse ends.
    void stopAndWait();

    // How many pictures the reader may be ahead of the GUI thread.
    uint32_t readAheadLimit() const { return pipeline_.readAheadLimit(); }
    // Totals of the running browse, or of the last one.
    const BrowseCounts& counts() const { return counts_; }
    // The pictures of the running or last browse that failed, in the order they were taken.
    const std::vector<PictureFailure>& failures() const { return failures_; }
    // The catalogue write that ended the running or last browse; null when none failed.
    const StoreFailure* storeFailure() const { return storeFailure_ ? &*storeFailure_ : nullptr; }

    // Receives the EXIF reader's warning lines about each picture, on the GUI thread, in picture
    // order, just before the picture's progress is reported. Without one they go where the
    // reader's warnings go, unchanged.
    using WarningHandler = std::function<void(const catalog::FileEntry& entry, const std::string& line)>;
    void setWarningHandler(WarningHandler handler) { warningHandler_ = std::move(handler); }

    // Called as each picture's file is handed out to be read, on the reader thread (or on the GUI
    // thread when no reader runs); tests and benchmarks count the reads. Set while no browse runs.
    using ReadHook = std::function<void(const catalog::FileEntry& entry)>;
    void setReadHook(ReadHook hook) { readHook_ = std::move(hook); }

protected:
    // The reader thread: waits for an album, hands out its files ahead of the GUI thread, and goes
    // back to waiting; ends when stopped while waiting.
    wxThread::ExitCode Entry() override;

private:
    // A folder listed for the walk: its album with the pictures found, its subfolders, what of
    // it could not be read (reported when the walk gets there), and the work of its pictures
    // once they have been handed to the reader.
    struct Listing {
        std::string path;
        catalog::Album* parent = nullptr;
        std::unique_ptr<catalog::Album> album;  // null when the folder cannot be listed
        int error = 0;                          // why it cannot
        std::vector<std::string> subfolders;
        FolderIdentity identity;
        std::vector<PictureFailure> unreadable;
        std::unique_ptr<std::vector<PictureWork>> pictures;
    };
    // Where the walk goes next at one level: the subfolders of an album, and the one after the
    // subfolder being walked.
    struct WalkLevel {
        catalog::Album* parent = nullptr;
        const std::vector<std::string>* folders = nullptr;
        size_t next = 0;
    };

    // The start of a browse or refresh: totals, failures and the cancel cleared, the library
    // up to date with the catalogue.
    void beginBrowse();
    // fromParent: the walk came down from parent, which the folder's album then goes below.
    void walkFolder(BrowserCallback& callback, const std::string& path, catalog::Album* parent, bool fromParent);
    void walkSubfolders(BrowserCallback& callback, catalog::Album& album, const std::vector<std::string>& subfolders);
    void reportUnreadable(const std::string& path, const std::string& reason);
    // Enters the listed folder: reports what of it could not be read; false when it cannot be
    // listed or is one the walk is in.
    bool enterFolder(const Listing& listing);
    // What became of a picture of the album in hand.
    enum class Outcome { Untouched, Known, Failed, Written };
    // The album's pictures whose files changed, by path: the listed picture of that path takes
    // the place of each, its rows replacing theirs when its turn comes.
    using Replacements = std::unordered_map<std::string, catalog::FileEntry*>;

    // Indexes the listed album in one transaction and hands it to the library, which owns it
    // from then on. An album whose writing failed is rolled back whole, reported and destroyed
    // after its albumFinished: then null.
    // The album's pictures may have been handed to the reader already, when it was listed ahead.
    catalog::Album* indexAlbum(BrowserCallback& callback, std::unique_ptr<catalog::Album> album,
                      std::unique_ptr<std::vector<PictureWork>> pictures = {});
    std::vector<Outcome> indexPictures(BrowserCallback& callback, catalog::Album& album,
                                       std::unique_ptr<std::vector<PictureWork>> pictures = {});
    // Keeps the pictures that were written, in date order, and destroys the others: the known
    // ones, and those that could not be read, decoded or stored.
    static void keepWrittenPicturesByDate(catalog::Album& album, const std::vector<Outcome>& outcomes);

    // Walking an album of the library again (album_refresh.cpp).
    struct RefreshPlan;
    // The album brought up to date with its folder's listing, under parent when given.
    catalog::Album* refreshAlbum(BrowserCallback& callback, catalog::Album& album,
                                 std::unique_ptr<catalog::Album> listed, catalog::Album* parent);
    // Leaves in the listing only its new and changed pictures; the plan names the album's
    // pictures that go.
    RefreshPlan planRefresh(catalog::Album& album, catalog::Album& listed);
    // One transaction: the rows of the pictures that go out, those of the listing's pictures in;
    // then the album takes the written pictures and the library announces the change.
    void applyRefresh(BrowserCallback& callback, catalog::Album& album, catalog::Album& listed, RefreshPlan& plan);
    // The changed pictures of the listing take the rating and tags the catalogue holds for the
    // pictures they replace.
    void takeStoredMarks(catalog::Album& listed, RefreshPlan& plan);
    // The rating and tag marks the catalogue holds now for the picture of guid; false when it
    // has no row of it, or its marks cannot be read.
    bool readStoredMarks(int32_t guid, int32_t& ranking, std::vector<int32_t>& marks, bool& readFailed);
    // A new picture whose file is one of the library's moved gives the picture its rating and
    // tags; the marks to write for it.
    std::vector<int32_t> takeMovedMarks(catalog::FileEntry& entry);
    // Writes a mark of a picture indexed again or moved; false when the catalogue failed.
    bool keepMark(int32_t guid, int32_t tagId);
    // The changed pictures whose turn came, in the album's order: their rows were replaced.
    static std::vector<catalog::FileEntry*> replacedNow(const catalog::Album& listed,
                                                        const std::vector<Outcome>& outcomes, const RefreshPlan& plan);
    // The changed pictures this refresh indexed; those another program indexed first are only
    // taken, as its new pictures are, and counted neither new nor changed.
    static uint32_t indexedAgain(const catalog::Album& listed, const std::vector<Outcome>& outcomes,
                                 const RefreshPlan& plan);
    // The album gives up the pictures gone and replaced and takes the listing's written ones.
    void takeRefreshed(catalog::Album& album, catalog::Album& listed, const std::vector<catalog::FileEntry*>& gone,
                       const std::vector<catalog::FileEntry*>& replaced);
    void keepTagMarks(const catalog::Album& listed, const std::vector<Outcome>& outcomes, const RefreshPlan& plan);
    // Known pictures of the listing whose rows name the album (another program indexed them
    // meanwhile) take their rows and stay, as the written ones do.
    void adoptKnownRows(catalog::Album& listed, std::vector<Outcome>& outcomes);
    // Makes the other albums of the album's folder one with it, in one transaction.
    void mergeDuplicates(catalog::Album& album);
    // Removes the album's sub-albums whose folders are no longer in its folder.
    void dropVanishedSubAlbums(catalog::Album& album, const std::vector<std::string>& subfolders);

    // Listing folders, also ahead of the walk (browser_listing.cpp).
    // Lists the folder into a new album below parent.
    Listing listFolder(const std::string& path, catalog::Album* parent);
    // The listing of the folder: the one made ahead when it is this folder's, else a new one.
    Listing takeListing(const std::string& path, catalog::Album* parent);
    // The album's pictures, each asked of the catalogue, so that known ones are never read; those
    // replacing another are read whatever the catalogue holds.
    std::unique_ptr<std::vector<PictureWork>> listWork(catalog::Album& album, const Replacements* replacing = nullptr);
    // Lists the folder the walk comes to after the album in hand and those listed ahead already,
    // and hands its pictures to the reader, so that they are read and made while the albums
    // before are written. Only a folder that is no album yet: an album's own folder is compared
    // with it first. False when there is none to list now.
    bool prepareNextFolder();
    // The folder the walk comes to after the album in hand and the folders listed ahead, and
    // the album it goes below; false when the walk ends before.
    bool folderAfterPrepared(std::string& path, catalog::Album*& parent) const;
    // One step of a depth-first walk over levels of folders: the next folder and its album.
    static bool advanceWalk(std::vector<WalkLevel>& walk, std::string& path, catalog::Album*& parent);
    // Lists folders ahead while the reader has read everything handed to it and few pictures
    // wait for the writer.
    void prepareWhileIdle(bool& canPrepare);
    // Drops the listings made ahead, and with them what was read of their pictures.
    void dropPrepared();
    void dropListing(Listing& listing);
    // Writes a picture's rows when it is new and made a thumbnail, and counts it.
    Outcome storePicture(PictureWork& work);
    void reportFailure(const PictureWork& work);
    void reportWarnings(const PictureWork& work);
    // Rolls the album's transaction back after a failed write: its new pictures move from
    // indexed to unstored, the failure is noted, and the browse ends.
    void dropAlbum(catalog::Transaction& transaction, const catalog::Album& album, std::vector<Outcome>& outcomes,
                   uint32_t indexedBefore);
    void handOver(std::vector<PictureWork>& pictures);
    // Picture i for the GUI thread, read by the GUI thread itself when no reader runs.
    PictureWork& takePicture(std::vector<PictureWork>& pictures, size_t i);
    void readAlbum(std::vector<PictureWork>& pictures);
    void readPicture(std::vector<PictureWork>& pictures, size_t i);
    void startReader();
    void signalStop();
    // Stops the reader and waits until it has ended.
    void joinReader();
    // Restarts a reader that was stopped.
    void ensureReader();
    void endBrowse();

    // Reader thread state, in the order the hand-over uses it.
    wxMutex mutex_;  // held by the reader except while it waits on the condition or reads
    wxCondition condition_{mutex_};
    // The albums to read, in order: the GUI thread adds them, the reader takes each once read.
    std::deque<std::vector<PictureWork>*> toRead_;
    bool stop_ = false;
    std::atomic<bool> cancelled_{false};
    bool readerRunning_ = false;  // started and not yet waited for
    ReadHook readHook_;
    PicturePipeline pipeline_;

    // GUI thread state of the running browse.
    catalog::Library& library_;
    catalog::AlbumDatabase& database_;
    int depth_ = 0;
    bool walkingSubfolder_ = false;  // the next browse call is this browse's own recursion
    bool stopAfterBrowse_ = false;
    std::vector<FolderIdentity> walking_;  // the folders from the chosen one down to the current
    std::vector<WalkLevel> levels_;  // the same folders' subfolders, the innermost last
    std::deque<Listing> prepared_;  // the folders after the album in hand, listed ahead, in walk order
    std::unordered_set<int32_t> walkedAlbums_;  // the library's albums this browse has walked
    MovedPictures moved_;                       // the library's pictures, should files have moved
    BrowseCounts counts_;
    std::vector<PictureFailure> failures_;
    WarningHandler warningHandler_;
    bool storeFailed_ = false;  // a catalogue write of the album in hand failed
    std::optional<StoreFailure> storeFailure_;
};

}  // namespace browser
