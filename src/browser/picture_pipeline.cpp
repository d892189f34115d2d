#include "browser/picture_pipeline.h"

#include <malloc.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <system_error>

#include "browser/make_thumbnail.h"
#include "browser/picture_file.h"
#include "browser/picture_warnings.h"
#include "decode/exif/read_exif.h"

namespace browser {
namespace {

// Files held beyond one per worker, read and waiting for the next free worker. The reader is
// much faster than the workers, so it keeps this many held at all times, whatever the number of
// pictures: the memory they take does not grow with the album.
constexpr uint32_t kFilesWaiting = 2;
// Pictures ahead of the writer per worker: its file, and done pictures waiting for a slower
// neighbour, so that no worker waits for the writer's slowest picture. A done picture holds
// only its blob; while those of the pictures ahead take more than kBlobBytesAhead, the reader
// reads only the writer's next picture, so that large photos stay about two a worker ahead.
constexpr uint32_t kReadAheadPerWorker = 8;
constexpr size_t kBlobBytesAhead = size_t(16) << 20;
// Without workers the reader stays this far ahead, as it always did.
constexpr uint32_t kSingleReadAhead = 5;

// Buffers are made in steps of these sizes, so that files and blobs of similar sizes can share
// them.
constexpr size_t kBufferStep = size_t(1) << 20;
constexpr size_t kBlobBufferStep = size_t(256) << 10;
// Blobs of larger thumbnails (panoramas) are not worth keeping buffers for: the writer makes them.
constexpr size_t kMostBlobBufferSize = size_t(8) << 20;
// Thumbnail pixels a thread keeps for the next picture at most: a camera's, not a panorama's.
constexpr size_t kMostPixelsKept = size_t(4) << 20;

// glibc maps every block above its mmap threshold on its own and unmaps it when freed, and gives
// back what an arena has free at its top beyond the trim threshold. At 128 KiB both, a picture's
// blocks besides those the pipeline keeps (the record SQLite builds for its blob, the decoder's
// tables and rows) were mapped, unmapped and trimmed again for every picture: page faults on
// fresh zeroed pages, and TLB shoot-downs that interrupt every worker of the process on every
// core. While a pipeline works, both thresholds stand above them, so that they come from the
// threads' arenas, each of which keeps up to the trim threshold free at its top for the next
// picture. Otherwise 128 KiB, held fixed (glibc would raise it with every mapped block freed),
// keeps the blocks of hundreds of kilobytes made on many threads, such as the album view's
// thumbnails, out of the arenas, whose free space they would fragment, and gives them back to
// the system as they are freed.
constexpr int kWorkingMmapThreshold = 4 << 20;
constexpr int kWorkingTrimThreshold = 4 << 20;
constexpr int kIdleThreshold = 128 * 1024;

std::mutex pipelinesAtWorkMutex;
int pipelinesAtWork = 0;  // in the process

void setAllocationThresholds(int mmapThreshold, int trimThreshold) {
    mallopt(M_MMAP_THRESHOLD, mmapThreshold);
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
}

void beginWorkingAllocations() {
    std::lock_guard<std::mutex> lock(pipelinesAtWorkMutex);
    if (pipelinesAtWork++ == 0) setAllocationThresholds(kWorkingMmapThreshold, kWorkingTrimThreshold);
}

void endWorkingAllocations() {
    std::lock_guard<std::mutex> lock(pipelinesAtWorkMutex);
    if (--pipelinesAtWork == 0) setAllocationThresholds(kIdleThreshold, kIdleThreshold);
}

size_t roundUp(size_t bytes, size_t step) { return (bytes + step - 1) / step * step; }

size_t bufferSize(const catalog::FileEntry& entry) {
    return roundUp(size_t(std::max(entry.fileSize, 0)) + catalog::FileEntry::kFileDataPadding, kBufferStep);
}

// Reads the picture's file into the buffer lent to it, unless that was done.
void readLentFile(PictureWork& work) {
    if (work.toRead) work.readWhole = readPictureFileInto(*work.entry, std::move(work.entry->fileData));
    work.toRead = false;
}

// Reads the picture's file when that is still to be done; then makes the thumbnail and reads the
// EXIF data of a picture read whole, collecting the EXIF reader's warnings for it. Any thread.
void processPicture(PictureWork& work, decode::ThumbnailStore& pixels) {
    catalog::FileEntry& entry = *work.entry;
    readLentFile(work);
    if (work.readWhole) {
        work.errorCode = makeThumbnail(entry, &pixels);
        if (entry.thumbnailMade) {
            CollectWarnings collect(work.warnings);
            exif::ReadExif(entry);
        }
    }
}

// The thumbnail's pixels back into the store for the next picture, when they are not too many
// to keep; the thumbnail is freed.
void keepPixels(catalog::FileEntry& entry, decode::ThumbnailStore& store) {
    common::PixelBuffer& thumbnail = *entry.picture;
    if (thumbnail.owns && store.bytes <= kMostPixelsKept) {
        store.pixels.reset(thumbnail.pixels);
        thumbnail.owns = false;
    }
    entry.picture.reset();
}

}  // namespace

PictureWorkMemory::PictureWorkMemory() : compression(new uint8_t[catalog::thumbnail_blob::workMemorySize()]) {}

uint32_t PicturePipeline::defaultWorkers() {
    uint32_t cores = std::thread::hardware_concurrency();
    return std::clamp<uint32_t>(cores, 1, kMostWorkers);
}

PicturePipeline::PicturePipeline(uint32_t workers)
    : workerCount_(std::min(workers, kMostWorkers)),
      readAheadLimit_(std::max(kSingleReadAhead, workerCount_ * kReadAheadPerWorker)),
      heldFilesLimit_(workerCount_ > 0 ? workerCount_ + kFilesWaiting : readAheadLimit_) {}

PicturePipeline::~PicturePipeline() {
    stopWorkers();
    if (atWork_) endWorkingAllocations();
}

void PicturePipeline::add(std::vector<PictureWork>& pictures) {
    startWorkers();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!atWork_) beginWorkingAllocations();
    atWork_ = true;
    for (PictureWork& work : pictures) work.stage = work.known ? PictureWork::Stage::Done : PictureWork::Stage::Listed;
    albums_.push_back({&pictures, handedIn_});
    handedIn_ += pictures.size();
}

PicturePipeline::AlbumInHand* PicturePipeline::find(const std::vector<PictureWork>& pictures) {
    for (AlbumInHand& album : albums_)
        if (album.pictures == &pictures) return &album;
    return nullptr;
}

bool PicturePipeline::waitForRoom(std::vector<PictureWork>& pictures, size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    AlbumInHand& album = *find(pictures);
    PictureWork& work = pictures[i];
    const size_t bytes = bufferSize(*work.entry);
    // The album's place is read afresh: dropping an album before it moves it up.
    room_.wait(lock, [&] {
        const size_t sequence = album.first + i;
        return album.abandoned || (sequence < taken_ + readAheadLimit_ && heldFiles_ < heldFilesLimit_ &&
                                   (heldBytes_ == 0 || heldBytes_ + bytes <= kReadAheadBytes) &&
                                   (sequence == taken_ || blobBytes_ <= kBlobBytesAhead));
    });
    if (album.abandoned) return false;
    ++heldFiles_;
    work.holdsFile = true;
    PipelineBuffer buffer = takeSpare(spares_, spareBytes_, bytes);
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
    work.toRead = buffer.data != nullptr;
    work.entry->fileData = std::move(buffer.data);
    return true;
}

PipelineBuffer PicturePipeline::takeSpare(std::vector<PipelineBuffer>& spares, size_t& spareBytes, size_t size) {
    auto best = spares.end();
    for (auto spare = spares.begin(); spare != spares.end(); ++spare)
        if (spare->size >= size && (best == spares.end() || spare->size < best->size)) best = spare;
    if (best == spares.end()) return {};
    PipelineBuffer buffer = std::move(*best);
    spares.erase(best);
    spareBytes -= buffer.size;
    return buffer;
}

void PicturePipeline::passRead(std::vector<PictureWork>& pictures, size_t i, bool wanted) {
    bool queued = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        PictureWork& work = pictures[i];
        // While pictures wait for every idle worker and the next one freed, the reader reads the
        // file itself, ahead of them; otherwise a worker would wait for that read, and the
        // worker that takes the picture reads it.
        if (wanted && work.toRead && queue_.size() > idleWorkers_) {
            lock.unlock();
            readLentFile(work);
            lock.lock();
        }
        if (wanted && !find(pictures)->abandoned) {
            work.stage = PictureWork::Stage::Read;
            queue_.push_back(&work);
            queued = true;
        } else {
            dropFileData(work);
            work.stage = PictureWork::Stage::Done;
        }
    }
    if (queued) queued_.notify_one();
    passed_.notify_all();
    room_.notify_one();
}

void PicturePipeline::passAll(std::vector<PictureWork>& pictures) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        find(pictures)->allPassed = true;
    }
    passed_.notify_all();
}

bool PicturePipeline::readerCaughtUp() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::all_of(albums_.begin(), albums_.end(), [](const AlbumInHand& album) { return album.allPassed; });
}

size_t PicturePipeline::picturesAhead() {
    std::lock_guard<std::mutex> lock(mutex_);
    return handedIn_ - std::min(handedIn_, taken_);
}

PictureWork& PicturePipeline::take(std::vector<PictureWork>& pictures, size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    const AlbumInHand& album = *find(pictures);
    PictureWork& work = pictures[i];
    if (workers_.empty()) {
        passed_.wait(lock, [&] { return work.stage != PictureWork::Stage::Listed; });
        if (work.stage == PictureWork::Stage::Read) {
            queue_.erase(std::find(queue_.begin(), queue_.end(), &work));
            if (workMemories_.empty()) workMemories_.push_back(std::make_unique<PictureWorkMemory>());
            processQueued(lock, work, *workMemories_.front());
        }
    }
    passed_.wait(lock, [&] { return work.stage == PictureWork::Stage::Done; });
    taken_ = album.first + i + 1;
    lock.unlock();
    room_.notify_one();
    return work;
}

void PicturePipeline::giveBack(PictureWork& work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropBlob(work);
    }
    room_.notify_one();
}

void PicturePipeline::dropBlob(PictureWork& work) {
    if (work.blobBuffer.data) {
        blobBytes_ -= work.blobBuffer.size;
        blobSpareBytes_ += work.blobBuffer.size;
        blobSpares_.push_back(std::move(work.blobBuffer));
    }
    work.blobBuffer = {};
    work.blob = {};
}

void PicturePipeline::end(std::vector<PictureWork>& pictures) {
    std::unique_lock<std::mutex> lock(mutex_);
    AlbumInHand& album = *find(pictures);
    passed_.wait(lock, [&] { return album.allPassed; });
    taken_ = album.first + pictures.size();
    albums_.pop_front();
    freeSparesWhenIdle();
}

void PicturePipeline::abandon(std::vector<PictureWork>& pictures) {
    std::unique_lock<std::mutex> lock(mutex_);
    AlbumInHand* album = find(pictures);
    if (!album) return;
    album->abandoned = true;
    // Read and waiting for a worker: no worker needs them now.
    for (auto queued = queue_.begin(); queued != queue_.end();) {
        if (*queued < pictures.data() || *queued >= pictures.data() + pictures.size()) {
            ++queued;
            continue;
        }
        dropFileData(**queued);
        (*queued)->stage = PictureWork::Stage::Done;
        queued = queue_.erase(queued);
    }
    room_.notify_all();
    passed_.wait(lock, [&] {
        return album->allPassed && std::all_of(pictures.begin(), pictures.end(), [](const PictureWork& work) {
                   return work.stage == PictureWork::Stage::Done;
               });
    });
    for (PictureWork& work : pictures) {
        dropBlob(work);
        work.entry->picture.reset();
    }
    // The albums after it move up into its place in the sequence.
    auto dropped = std::find_if(albums_.begin(), albums_.end(),
                                [&](const AlbumInHand& each) { return each.pictures == &pictures; });
    for (auto later = std::next(dropped); later != albums_.end(); ++later) later->first -= pictures.size();
    handedIn_ -= pictures.size();
    albums_.erase(dropped);
    freeSparesWhenIdle();
    lock.unlock();
    room_.notify_all();
}

void PicturePipeline::dropFileData(PictureWork& work) {
    // Given back for a later picture rather than freed: buffers of megabytes freed and made
    // again on many threads leave the memory more and more fragmented.
    if (work.holdsFile && work.heldBytes > 0 && work.entry->fileData) {
        spares_.push_back({std::move(work.entry->fileData), work.heldBytes});
        spareBytes_ += work.heldBytes;
    }
    work.entry->fileData.reset();
    if (work.holdsFile) --heldFiles_;
    heldBytes_ -= work.heldBytes;
    work.heldBytes = 0;
    work.holdsFile = false;
}

PipelineBuffer PicturePipeline::blobBufferFor(size_t size) {
    PipelineBuffer buffer = takeSpare(blobSpares_, blobSpareBytes_, size);
    if (buffer.data) return buffer;
    const size_t rounded = roundUp(size, kBlobBufferStep);
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[rounded]);
    const size_t made = data ? rounded : 0;
    return {std::move(data), made};
}

void PicturePipeline::processQueued(std::unique_lock<std::mutex>& lock, PictureWork& work, PictureWorkMemory& memory) {
    work.stage = PictureWork::Stage::Working;
    lock.unlock();
    processPicture(work, memory.pixels);
    makeBlob(work, memory);
    lock.lock();
    dropFileData(work);
    work.stage = PictureWork::Stage::Done;
}

void PicturePipeline::makeBlob(PictureWork& work, PictureWorkMemory& memory) {
    catalog::FileEntry& entry = *work.entry;
    if (!entry.thumbnailMade || !entry.picture) return;
    const common::PixelBuffer& thumbnail = *entry.picture;
    const size_t largest = catalog::thumbnail_blob::largestSize(size_t(thumbnail.byteCount()));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work.blobBuffer = largest <= kMostBlobBufferSize ? blobBufferFor(largest) : PipelineBuffer{};
        blobBytes_ += work.blobBuffer.size;
    }
    // Without a buffer the thumbnail stays, and the writer compresses it itself.
    if (!work.blobBuffer.data) return;
    work.blob = {thumbnail.width, thumbnail.height, work.blobBuffer.data.get(),
                 catalog::thumbnail_blob::compressInto(thumbnail, work.blobBuffer.data.get(), memory.compression.get())};
    keepPixels(entry, memory.pixels);
}

void PicturePipeline::freeSparesWhenIdle() {
    if (!albums_.empty()) return;
    // Unmapping tens of megabytes of file buffers takes milliseconds: an idle worker does it,
    // so that the writer goes on at once.
    std::move(spares_.begin(), spares_.end(), std::back_inserter(toFree_));
    spares_.clear();
    spareBytes_ = 0;
    blobSpares_.clear();
    blobSpareBytes_ = 0;
    if (workers_.empty()) toFree_.clear();
    if (!toFree_.empty()) queued_.notify_one();
    // No picture is worked on: what the threads keep for the next one is not worth keeping idle.
    for (auto& memory : workMemories_) memory->pixels = {};
    if (atWork_) endWorkingAllocations();
    atWork_ = false;
}

void PicturePipeline::work(PictureWorkMemory& memory) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idleWorkers_;
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty() || !toFree_.empty(); });
        --idleWorkers_;
        if (queue_.empty() && !toFree_.empty()) {
            std::vector<PipelineBuffer> freeing = std::move(toFree_);
            toFree_.clear();
            lock.unlock();
            freeing.clear();
            lock.lock();
            continue;
        }
        if (queue_.empty()) return;
        PictureWork& work = *queue_.front();
        queue_.pop_front();
        processQueued(lock, work, memory);
        // The writer waits for one picture and the reader for room: both may be waiting now.
        passed_.notify_all();
        room_.notify_one();
    }
}

void PicturePipeline::startWorkers() {
    if (!workers_.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    workMemories_.clear();
    try {
        while (workers_.size() < workerCount_) {
            workMemories_.push_back(std::make_unique<PictureWorkMemory>());
            PictureWorkMemory& memory = *workMemories_.back();
            workers_.emplace_back([this, &memory] { work(memory); });
        }
    } catch (const std::system_error&) {
        // Fewer workers, or none: the writer then does the work itself.
        workMemories_.resize(workers_.size());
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
    workMemories_.clear();
}

}  // namespace browser
