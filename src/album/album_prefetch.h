#pragma once

#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include "album/album_sharp.h"
#include "common/pixel_buffer.h"

namespace catalog {
class FileEntry;
}

namespace album {

class AlbumGroup;
struct AlbumItem;

// The prefetch thread of the album view: while the user scrolls, it loads the row of
// thumbnails about to come into view, so that the paint of the next strip finds them ready.
// Between rows it decodes the sharp thumbnails of small photos from their files, one at a
// time, and hands them to the GUI thread. It makes pixels only; the GUI thread turns them
// into bitmaps.
class AlbumPrefetch : public wxThreadHelper {
public:
    // The one prefetcher of the process, made on first use and never destroyed.
    static AlbumPrefetch& instance();

    ~AlbumPrefetch() override;

    // Starts the thread unless it runs already.
    void start();
    // Asks for one row's worth (the group's columns) of thumbnails from item start on, towards
    // lower indices when backward, crossing rows only by index. A repeat of the last request is ignored, and so is any
    // request while the thread works: nothing queues behind a running request. The first
    // request starts the thread when nothing has started it yet.
    void requestPrefetch(bool backward, int32_t start, AlbumGroup* group);
    // Drops a request not yet begun, makes a running one end after the item in hand and waits
    // until the thread is idle; afterwards no request names any group. GUI thread.
    void dropAndWait();
    // Waits until every request made so far has been carried out.
    void waitUntilIdle();
    // Ends the thread and waits for it; start() makes a new one.
    void stopPrefetch();

    // Any thread, without the prefetch mutex held (thumbnailMutex may be): asks for the sharp
    // thumbnail of a picture, once per picture, version of its file and density while the
    // program runs.
    void requestSharp(const album_sharp::Job& job);
    // Any thread: the pictures left the catalogue with their sharp thumbnails; should they come
    // back (their folder added again), they are asked for again.
    void forgetSharp(const std::vector<catalog::FileEntry*>& pictures);
    // GUI thread, holding no lock: wakes the thread for the sharp thumbnails asked for, unless
    // it works already (it takes them after the row in hand).
    void wakeForSharp();
    // GUI thread: who receives each sharp thumbnail decoded, on the GUI thread; an empty one
    // drops them.
    using SharpListener = std::function<void(int32_t guid, const album_sharp::Sharp& sharp)>;
    void setSharpListener(SharpListener listener) { sharpListener_ = std::move(listener); }
    // Sharp thumbnails asked for and not yet decoded.
    size_t sharpWaiting();

    bool busy() const { return busy_; }
    bool running() const;

protected:
    void* Entry() override;

private:
    AlbumPrefetch();
    void runRequest();
    bool isLastRequest(bool backward, int32_t start, const AlbumGroup* group) const;
    bool takeSharpJob(album_sharp::Job& job);
    // On the thread, with the prefetch mutex let go: decodes one and sends it to the GUI thread.
    void sharpen(const album_sharp::Job& job);
    void deliverSharp(int32_t guid, const album_sharp::Sharp& sharp);

    AlbumGroup* group_ = nullptr;
    int32_t start_ = -1;
    std::atomic<bool> busy_{false};
    bool backward_ = false;
    wxMutex* mutex_;
    wxCondition* condition_;
    bool stop_ = false;
    // Beyond the request: its items, picked on the GUI thread when it is made (so that the
    // thread never reads an item list that sorting may be reordering), whether one waits to be
    // begun, a wish to end the running one early, and the wake-up of those waiting for idle.
    std::vector<AlbumItem*> row_;
    bool pending_ = false;
    std::atomic<bool> cancel_{false};
    wxCondition* idle_;
    // The sharp thumbnails' queue has a mutex of its own, taken last and alone: it is filled
    // while thumbnailMutex is held, which the thread takes inside its own mutex.
    std::mutex sharpMutex_;
    std::vector<album_sharp::Job> sharpJobs_;
    std::set<std::tuple<int32_t, int32_t, int>> sharpAsked_;  // guid, modification date, density
    SharpListener sharpListener_;
};

}  // namespace album
