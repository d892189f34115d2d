#include "browser/picture_pipeline.h"

#include <malloc.h>

#include <algorithm>
#include <new>
#include <system_error>

#include "browser/make_thumbnail.h"
#include "browser/picture_warnings.h"
#include "decode/exif/read_exif.h"

namespace browser {
namespace {

// Files held beyond one per worker, read and waiting for the next free worker. The reader is
// much faster than the workers, so it keeps this many held at all times, whatever the number of
// pictures: the memory they take does not grow with the album.
constexpr uint32_t kFilesWaiting = 2;
// Pictures ahead of the writer per worker: its file, and one done picture waiting for a slower
// neighbour, so that no worker waits for the writer's slowest picture.
constexpr uint32_t kReadAheadPerWorker = 2;
// Without workers the reader stays this far ahead, as it always did.
constexpr uint32_t kSingleReadAhead = 5;

// Buffers are made in steps of this size, so that files of similar sizes can share them.
constexpr size_t kBufferStep = size_t(1) << 20;

// glibc raises its mmap threshold to the size of each mapped block freed, so that thumbnails and
// decoder buffers of hundreds of kilobytes, made on many threads, end up in the threads' arenas,
// whose free space is fragmented further the longer indexing runs. Its initial threshold, held
// fixed, keeps them mapped and gives them back to the system as they are freed.
constexpr int kMmapThreshold = 128 * 1024;

void keepLargeBlocksMapped() {
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, kMmapThreshold); });
}

size_t bufferSize(const FileEntry& entry) {
    size_t bytes = size_t(std::max(entry.fileSize, 0)) + FileEntry::kFileDataPadding;
    return (bytes + kBufferStep - 1) / kBufferStep * kBufferStep;
}

// Makes the thumbnail and reads the EXIF data of a picture read whole, collecting the EXIF
// reader's warnings for it. Any thread.
void processPicture(PictureWork& work) {
    FileEntry& entry = *work.entry;
    if (work.readWhole) {
        work.errorCode = makeThumbnail(entry);
        if (entry.thumbnailMade) {
            CollectWarnings collect(work.warnings);
            ReadExif(entry);
        }
    }
}

}  // namespace

uint32_t PicturePipeline::defaultWorkers() {
    uint32_t cores = std::thread::hardware_concurrency();
    return std::clamp<uint32_t>(cores, 1, kMostWorkers);
}

PicturePipeline::PicturePipeline(uint32_t workers)
    : workerCount_(std::min(workers, kMostWorkers)),
      readAheadLimit_(std::max(kSingleReadAhead, workerCount_ * kReadAheadPerWorker)),
      heldFilesLimit_(workerCount_ > 0 ? workerCount_ + kFilesWaiting : readAheadLimit_) {}

PicturePipeline::~PicturePipeline() { stopWorkers(); }

void PicturePipeline::begin(std::vector<PictureWork>& pictures) {
    startWorkers();
    std::lock_guard<std::mutex> lock(mutex_);
    pictures_ = &pictures;
    queue_.clear();
    taken_ = 0;
    heldFiles_ = 0;
    heldBytes_ = 0;
    allPassed_ = false;
    for (PictureWork& work : pictures) work.stage = work.known ? PictureWork::Stage::Done : PictureWork::Stage::Listed;
}

std::unique_ptr<uint8_t[]> PicturePipeline::waitForRoom(size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    PictureWork& work = (*pictures_)[i];
    size_t bytes = bufferSize(*work.entry);
    room_.wait(lock, [&] {
        return i < taken_ + readAheadLimit_ && heldFiles_ < heldFilesLimit_ &&
               (heldBytes_ == 0 || heldBytes_ + bytes <= kReadAheadBytes);
    });
    ++heldFiles_;
    Buffer buffer = spareBuffer(bytes);
    if (!buffer.data) {
        // Within the bound also with the buffers given back, which are then let go.
        if (heldBytes_ + spareBytes_ + bytes > kReadAheadBytes) {
            spares_.clear();
            spareBytes_ = 0;
        }
        lock.unlock();
        buffer = {std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]), bytes};
        lock.lock();
    }
    work.heldBytes = buffer.data ? buffer.size : 0;
    heldBytes_ += work.heldBytes;
    return std::move(buffer.data);
}

PicturePipeline::Buffer PicturePipeline::spareBuffer(size_t size) {
    auto best = spares_.end();
    for (auto spare = spares_.begin(); spare != spares_.end(); ++spare)
        if (spare->size >= size && (best == spares_.end() || spare->size < best->size)) best = spare;
    if (best == spares_.end()) return {};
    Buffer buffer = std::move(*best);
    spares_.erase(best);
    spareBytes_ -= buffer.size;
    return buffer;
}

void PicturePipeline::passRead(size_t i, bool wanted) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        PictureWork& work = (*pictures_)[i];
        if (wanted) {
            work.stage = PictureWork::Stage::Read;
            queue_.push_back(i);
        } else {
            work.stage = PictureWork::Stage::Done;
        }
    }
    if (wanted) queued_.notify_one();
    passed_.notify_one();
}

void PicturePipeline::passAll() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        allPassed_ = true;
    }
    passed_.notify_one();
}

PictureWork& PicturePipeline::take(size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    PictureWork& work = (*pictures_)[i];
    if (workers_.empty()) {
        passed_.wait(lock, [&] { return work.stage != PictureWork::Stage::Listed; });
        // Every earlier picture is done, so this one heads the queue.
        if (work.stage == PictureWork::Stage::Read) {
            queue_.pop_front();
            processQueued(lock, work);
        }
    }
    passed_.wait(lock, [&] { return work.stage == PictureWork::Stage::Done; });
    taken_ = i + 1;
    lock.unlock();
    room_.notify_one();
    return work;
}

void PicturePipeline::end() {
    std::unique_lock<std::mutex> lock(mutex_);
    passed_.wait(lock, [&] { return allPassed_; });
    pictures_ = nullptr;
    spares_.clear();
    spareBytes_ = 0;
}

void PicturePipeline::processQueued(std::unique_lock<std::mutex>& lock, PictureWork& work) {
    work.stage = PictureWork::Stage::Working;
    lock.unlock();
    processPicture(work);
    lock.lock();
    // Given back for a later picture rather than freed: buffers of megabytes freed and made
    // again on many threads leave the memory more and more fragmented.
    if (work.heldBytes > 0) {
        spares_.push_back({std::move(work.entry->fileData), work.heldBytes});
        spareBytes_ += work.heldBytes;
    }
    work.entry->fileData.reset();
    heldBytes_ -= work.heldBytes;
    work.heldBytes = 0;
    --heldFiles_;
    work.stage = PictureWork::Stage::Done;
}

void PicturePipeline::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        PictureWork& work = (*pictures_)[queue_.front()];
        queue_.pop_front();
        processQueued(lock, work);
        // The writer waits for one picture and the reader for room: both may be waiting now.
        passed_.notify_one();
        room_.notify_one();
    }
}

void PicturePipeline::startWorkers() {
    if (!workers_.empty()) return;
    keepLargeBlocksMapped();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    try {
        while (workers_.size() < workerCount_) workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer workers, or none: the writer then does the work itself.
    }
}

void PicturePipeline::stopWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

}  // namespace browser
