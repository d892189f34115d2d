#include "album/album_prefetch.h"

#include <wx/app.h>

#include <climits>

#include "album/album_cache.h"
#include "album/album_group.h"
#include "catalog/file_entry.h"

namespace album {

AlbumPrefetch& AlbumPrefetch::instance() {
    static AlbumPrefetch* prefetch = new AlbumPrefetch;
    return *prefetch;
}

AlbumPrefetch::AlbumPrefetch()
    : mutex_(new wxMutex), condition_(new wxCondition(*mutex_)), idle_(new wxCondition(*mutex_)) {}

AlbumPrefetch::~AlbumPrefetch() {
    stopPrefetch();
    delete idle_;
    delete condition_;
    delete mutex_;
}

bool AlbumPrefetch::running() const { return GetThread() && GetThread()->IsRunning(); }

void AlbumPrefetch::start() {
    if (running()) return;
    {
        wxMutexLocker lock(*mutex_);
        stop_ = false;
        pending_ = false;
        group_ = nullptr;
        start_ = -1;
    }
    if (CreateThread(wxTHREAD_JOINABLE) == wxTHREAD_NO_ERROR) GetThread()->Run();
}

bool AlbumPrefetch::isLastRequest(bool backward, int32_t start, const AlbumGroup* group) const {
    return start == start_ && backward == backward_ && group == group_;
}

void AlbumPrefetch::requestPrefetch(bool backward, int32_t start, AlbumGroup* group) {
    // The request fields are only written on this thread, so the filters need no lock.
    if (isLastRequest(backward, start, group) || busy_ || !group) return;
    if (!running()) AlbumPrefetch::start();
    wxMutexLocker lock(*mutex_);
    start_ = start;
    group_ = group;
    backward_ = backward;
    row_.clear();
    const int32_t count = int32_t(group->items.size()), step = backward ? -1 : 1;
    uint32_t left = group->columns;
    for (int32_t i = start; i >= 0 && i < count && left > 0; i += step, --left)
        row_.push_back(group->items[size_t(i)].get());
    // Kept until the thread takes it, so that a signal before the thread waits is not lost.
    pending_ = true;
    condition_->Signal();
}

void AlbumPrefetch::dropAndWait() {
    cancel_ = true;
    {
        // The thread holds the mutex for the whole of a request: having it means it is idle.
        wxMutexLocker lock(*mutex_);
        pending_ = false;
        group_ = nullptr;
        start_ = -1;
        row_.clear();
    }
    cancel_ = false;
}

void AlbumPrefetch::waitUntilIdle() {
    wxMutexLocker lock(*mutex_);
    while (pending_ && running() && !stop_) idle_->Wait();
}

void AlbumPrefetch::stopPrefetch() {
    if (!GetThread()) return;
    {
        wxMutexLocker lock(*mutex_);
        stop_ = true;
        condition_->Broadcast();
    }
    if (running()) GetThread()->Wait();
    // A joinable thread's object outlives its end until it is deleted.
    wxCriticalSectionLocker lock(m_critSection);
    delete m_thread;
    m_thread = nullptr;
}

void* AlbumPrefetch::Entry() {
    wxMutexLocker lock(*mutex_);
    album_sharp::Job job;
    for (;;) {
        while (!stop_ && !pending_ && sharpWaiting() == 0) condition_->Wait();
        if (stop_) return nullptr;
        if (!pending_ && takeSharpJob(job)) {
            // A row asked for meanwhile waits for this one picture only, not for the mutex.
            mutex_->Unlock();
            sharpen(job);
            mutex_->Lock();
            continue;
        }
        pending_ = false;
        busy_ = true;
        runRequest();
        busy_ = false;
        idle_->Broadcast();
    }
}

void AlbumPrefetch::requestSharp(const album_sharp::Job& job) {
    std::lock_guard<std::mutex> lock(sharpMutex_);
    if (!sharpAsked_.insert({job.guid, job.modificationDate, job.scale}).second) return;
    sharpJobs_.push_back(job);
}

void AlbumPrefetch::forgetSharp(const std::vector<catalog::FileEntry*>& pictures) {
    std::lock_guard<std::mutex> lock(sharpMutex_);
    for (const catalog::FileEntry* entry : pictures) {
        auto asked = sharpAsked_.lower_bound({entry->guid, INT32_MIN, INT_MIN});
        while (asked != sharpAsked_.end() && std::get<0>(*asked) == entry->guid) asked = sharpAsked_.erase(asked);
    }
}

size_t AlbumPrefetch::sharpWaiting() {
    std::lock_guard<std::mutex> lock(sharpMutex_);
    return sharpJobs_.size();
}

// The last asked first: the pictures on view now, not those scrolled past on the way.
bool AlbumPrefetch::takeSharpJob(album_sharp::Job& job) {
    std::lock_guard<std::mutex> lock(sharpMutex_);
    if (sharpJobs_.empty()) return false;
    job = std::move(sharpJobs_.back());
    sharpJobs_.pop_back();
    return true;
}

void AlbumPrefetch::wakeForSharp() {
    if (busy_ || sharpWaiting() == 0) return;
    if (!running()) start();
    wxMutexLocker lock(*mutex_);
    condition_->Signal();
}

void AlbumPrefetch::sharpen(const album_sharp::Job& job) {
    auto sharp = std::make_shared<album_sharp::Sharp>(album_sharp::decode(job));
    // A file that is gone or unreadable keeps its catalogue thumbnail: nothing to hand over.
    if (!sharp->picture || !wxTheApp) return;
    wxTheApp->CallAfter([guid = job.guid, sharp] { instance().deliverSharp(guid, *sharp); });
}

void AlbumPrefetch::deliverSharp(int32_t guid, const album_sharp::Sharp& sharp) {
    if (sharpListener_) sharpListener_(guid, sharp);
}

void AlbumPrefetch::runRequest() {
    for (AlbumItem* item : row_) {
        if (cancel_) break;
        prepareThumbnail(*group_, *item);
    }
}

}  // namespace album
