#pragma once

#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <vector>

class AlbumGroup;
struct AlbumItem;

// The prefetch thread of the album view: while the user scrolls, it loads the row of
// thumbnails about to come into view, so that the paint of the next strip finds them ready.
// It makes pixels only; the GUI thread turns them into bitmaps when it paints them.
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

    bool busy() const { return busy_; }
    bool running() const;

protected:
    void* Entry() override;

private:
    AlbumPrefetch();
    void runRequest();
    bool isLastRequest(bool backward, int32_t start, const AlbumGroup* group) const;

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
};
