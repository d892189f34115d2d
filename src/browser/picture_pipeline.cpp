#include "browser/picture_pipeline.h"

#include <algorithm>
#include <system_error>

#include "browser/make_thumbnail.h"
#include "browser/picture_warnings.h"
#include "decode/exif/read_exif.h"

namespace browser {
namespace {

// Pictures read ahead per worker: one being worked on, one waiting for it, and one for a
// neighbour that takes longer, so that no worker waits for the writer's slowest picture.
constexpr uint32_t kReadAheadPerWorker = 3;
// Without workers the reader stays this far ahead, as it always did.
constexpr uint32_t kSingleReadAhead = 5;

}  // namespace

void processPicture(PictureWork& work) {
    FileEntry& entry = *work.entry;
    if (work.readWhole) {
        work.errorCode = makeThumbnail(entry);
        if (entry.thumbnailMade) {
            CollectWarnings collect(work.warnings);
            ReadExif(entry);
        }
    }
    entry.fileData.reset();
}

uint32_t PicturePipeline::defaultWorkers() {
    uint32_t cores = std::thread::hardware_concurrency();
    return std::clamp<uint32_t>(cores, 1, kMostWorkers);
}

PicturePipeline::PicturePipeline(uint32_t workers)
    : workerCount_(std::min(workers, kMostWorkers)),
      readAheadLimit_(std::max(kSingleReadAhead, workerCount_ * kReadAheadPerWorker)) {}

PicturePipeline::~PicturePipeline() { stopWorkers(); }

void PicturePipeline::begin(std::vector<PictureWork>& pictures) {
    startWorkers();
    std::lock_guard<std::mutex> lock(mutex_);
    pictures_ = &pictures;
    queue_.clear();
    taken_ = 0;
    heldBytes_ = 0;
    allPassed_ = false;
    for (PictureWork& work : pictures) work.stage = work.known ? PictureWork::Stage::Done : PictureWork::Stage::Listed;
}

void PicturePipeline::waitForRoom(size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    PictureWork& work = (*pictures_)[i];
    size_t bytes = size_t(std::max(work.entry->fileSize, 0)) + FileEntry::kFileDataPadding;
    room_.wait(lock, [&] {
        return i < taken_ + readAheadLimit_ && (heldBytes_ == 0 || heldBytes_ + bytes <= kReadAheadBytes);
    });
    heldBytes_ += bytes;
    work.heldBytes = bytes;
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
}

void PicturePipeline::processQueued(std::unique_lock<std::mutex>& lock, PictureWork& work) {
    work.stage = PictureWork::Stage::Working;
    lock.unlock();
    processPicture(work);
    lock.lock();
    heldBytes_ -= work.heldBytes;
    work.heldBytes = 0;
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
