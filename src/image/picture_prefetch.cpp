#include "image/picture_prefetch.h"

#include <algorithm>

#include "image/picture_loading.h"

namespace image {

namespace {

// Records of files that did not decode hold no pixels; this many of them are kept at most.
constexpr size_t kMaximumHeld = 16;

}  // namespace

PicturePrefetch::PicturePrefetch(int64_t byteBudget) : byteBudget_(byteBudget), thread_([this] { run(); }) {}

PicturePrefetch::~PicturePrefetch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void PicturePrefetch::want(const std::vector<PictureKey>& keys) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = keys;
        // The wanted ones become the most recently used, the first of them in front.
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            auto held = find(*key);
            if (held != held_.end()) held_.splice(held_.begin(), held_, held);
        }
    }
    changed_.notify_all();
}

std::shared_ptr<const gfx::PictureBitmap> PicturePrefetch::take(const PictureKey& key) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !(decoding_ && inFlight_ == key); });
    auto held = find(key);
    if (held == held_.end()) return nullptr;
    if (!held->picture || !unchanged(*held)) {
        // The caller decodes the file itself, and reports what is wrong with it.
        held_.erase(held);
        return nullptr;
    }
    held_.splice(held_.begin(), held_, held);
    return held->picture;
}

void PicturePrefetch::keep(const PictureKey& key, std::shared_ptr<const gfx::PictureBitmap> picture) {
    Held held{key, {}, std::move(picture)};
    common::fileStatus(key.path, held.status);
    std::lock_guard<std::mutex> lock(mutex_);
    store(std::move(held));
}

void PicturePrefetch::forgetAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_.clear();
    held_.clear();
    ++forgotten_;
}

bool PicturePrefetch::holds(const PictureKey& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto held = find(key);
    return held != held_.end() && held->picture;
}

int64_t PicturePrefetch::bytesHeld() {
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t bytes = 0;
    for (const Held& held : held_)
        if (held.picture) bytes += held.picture->byteCount();
    return bytes;
}

void PicturePrefetch::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    PictureKey ignored;
    changed_.wait(lock, [&] { return stop_ || (!decoding_ && !nextWanted(ignored)); });
}

void PicturePrefetch::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        PictureKey key;
        changed_.wait(lock, [&] { return stop_ || nextWanted(key); });
        if (stop_) return;
        // Decoded once per want: a picture pushed out by the later wanted ones is not decoded
        // again and again when they do not all fit in the budget.
        wanted_.erase(std::find(wanted_.begin(), wanted_.end(), key));
        inFlight_ = key;
        decoding_ = true;
        const uint64_t forgotten = forgotten_;
        lock.unlock();
        Held held{key, {}, nullptr};
        // The status is taken first: a file changed while it is decoded then counts as changed.
        common::fileStatus(key.path, held.status);
        std::string reason;  // the view reads a file that failed again, for the reason to show
        held.picture = loadPicture(key.path, key.orientation, reason);
        lock.lock();
        if (forgotten == forgotten_) store(std::move(held));
        decoding_ = false;
        changed_.notify_all();
    }
}

bool PicturePrefetch::nextWanted(PictureKey& key) {
    for (const PictureKey& wanted : wanted_) {
        if (find(wanted) == held_.end()) {
            key = wanted;
            return true;
        }
    }
    return false;
}

std::list<PicturePrefetch::Held>::iterator PicturePrefetch::find(const PictureKey& key) {
    return std::find_if(held_.begin(), held_.end(), [&](const Held& held) { return held.key == key; });
}

void PicturePrefetch::store(Held held) {
    // The GUI thread may have kept its own decoding of the picture meanwhile.
    auto old = find(held.key);
    if (old != held_.end()) held_.erase(old);
    held_.push_front(std::move(held));
    trim();
}

void PicturePrefetch::trim() {
    int64_t bytes = 0;
    size_t kept = 0;
    // The newest always stays, even when it alone is over the budget.
    for (auto held = held_.begin(); held != held_.end();) {
        const int64_t size = held->picture ? held->picture->byteCount() : 0;
        if (kept > 0 && (bytes + size > byteBudget_ || kept >= kMaximumHeld)) {
            held = held_.erase(held);
            continue;
        }
        bytes += size;
        ++kept;
        ++held;
    }
}

bool PicturePrefetch::unchanged(const Held& held) {
    common::FileStatus now;
    if (!common::fileStatus(held.key.path, now)) return false;
    return now.size == held.status.size && now.modificationTime == held.status.modificationTime &&
           now.inode == held.status.inode && now.device == held.status.device;
}

}  // namespace image
