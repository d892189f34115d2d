#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalog/file_entry.h"

namespace browser {

// One picture of the album in hand, on its way from the listing to the catalogue.
struct PictureWork {
    enum class Stage { Listed, Read, Working, Done };

    FileEntry* entry = nullptr;
    bool known = false;      // in the catalogue before the album began: never read
    bool readWhole = false;  // the reader got every byte of the file
    int32_t errorCode = 0;   // the decoder's, when no thumbnail was made
    std::vector<std::string> warnings;  // the EXIF reader's lines about this picture, in order
    // Kept by the pipeline, under its mutex.
    Stage stage = Stage::Listed;
    size_t heldBytes = 0;  // the size of the file data's buffer
};

// The pictures of one album between the reader, the workers and the writer. The reader reads
// ahead of the writer within a bound of pictures and of bytes; the workers make the thumbnails
// and read the EXIF data of the pictures read, in any order; the writer takes the pictures back
// one by one in picture order. Without worker threads the writer does their work itself.
class PicturePipeline {
public:
    // File data the reader may hold at once; a larger file is read when nothing else is held.
    static constexpr size_t kReadAheadBytes = size_t(256) << 20;
    // Most workers a browser starts, whatever the number of cores.
    static constexpr uint32_t kMostWorkers = 16;

    // One worker per core, within 1 ... kMostWorkers.
    static uint32_t defaultWorkers();

    explicit PicturePipeline(uint32_t workers);
    ~PicturePipeline();
    PicturePipeline(const PicturePipeline&) = delete;
    PicturePipeline& operator=(const PicturePipeline&) = delete;

    // Pictures the reader may be ahead of the writer.
    uint32_t readAheadLimit() const { return readAheadLimit_; }

    // Writer: starts the album (the workers too, when they are not running). Known pictures are
    // done at once. Before the reader is handed the album.
    void begin(std::vector<PictureWork>& pictures);
    // Reader: waits until picture i may be read within the bounds; a buffer for its file data,
    // one that an earlier picture of the album gave back when one fits (null when none could
    // be had).
    std::unique_ptr<uint8_t[]> waitForRoom(size_t i);
    // Reader: picture i was read, or skipped when not wanted; either way it is passed on.
    void passRead(size_t i, bool wanted);
    // Reader: every picture of the album was passed on.
    void passAll();
    // Writer: waits until picture i is done and frees its place in the read-ahead.
    PictureWork& take(size_t i);
    // Writer: waits until the reader has passed every picture; the album is then the writer's
    // alone again, and the buffers given back are freed. Every picture must have been taken.
    void end();
    // Ends the workers and waits for them. Not while an album is in hand.
    void stopWorkers();

private:
    struct Buffer {
        std::unique_ptr<uint8_t[]> data;
        size_t size = 0;
    };

    // A given-back buffer of at least size bytes, the smallest; null data when none fits.
    Buffer spareBuffer(size_t size);
    void startWorkers();
    void work();
    // Does picture i's work on this thread; the lock is held on entry and on return.
    void processQueued(std::unique_lock<std::mutex>& lock, PictureWork& work);

    const uint32_t workerCount_;
    const uint32_t readAheadLimit_;
    const uint32_t heldFilesLimit_;  // files read and not yet worked on
    std::mutex mutex_;
    std::condition_variable queued_;  // a picture was read, or the workers are to stop
    std::condition_variable room_;    // the writer took a picture, or file data was freed
    std::condition_variable passed_;  // a picture was read or done, or the reader passed them all
    std::vector<PictureWork>* pictures_ = nullptr;
    std::deque<size_t> queue_;  // pictures read and not yet worked on, in picture order
    size_t taken_ = 0;
    size_t heldFiles_ = 0;
    size_t heldBytes_ = 0;   // buffers of the pictures read and not yet worked on
    std::vector<Buffer> spares_;  // buffers given back, to be read into again
    size_t spareBytes_ = 0;
    bool allPassed_ = true;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace browser
