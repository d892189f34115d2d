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
#include "catalog/thumbnail_blob.h"
#include "decode/decode_thumbnail.h"

namespace browser {

// A block of memory the pipeline lends and takes back, so that blocks of megabytes are not
// made and unmapped again for every picture.
struct PipelineBuffer {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};

// What a thread that works on pictures keeps from one to the next: the compressor's work memory,
// and the block thumbnails are decoded into.
struct PictureWorkMemory {
    PictureWorkMemory();
    std::unique_ptr<uint8_t[]> compression;
    decode::ThumbnailStore pixels;
};

// One picture of the album in hand, on its way from the listing to the catalogue.
struct PictureWork {
    enum class Stage { Listed, Read, Working, Done };

    catalog::FileEntry* entry = nullptr;
    bool known = false;                            // in the catalogue before the album began: never read
    const catalog::FileEntry* replaces = nullptr;  // the picture of an earlier state of the file, if any
    bool toRead = false;     // given a buffer (in entry->fileData), the file is read by whoever works on it
    bool readWhole = false;  // every byte of the file was read
    int32_t errorCode = 0;                         // the decoder's, when no thumbnail was made
    std::vector<std::string> warnings;  // the EXIF reader's lines about this picture, in order
    // The thumbnail as its catalogue blob, made by a worker; its data lives in blobBuffer until
    // the writer gives the picture back.
    catalog::thumbnail_blob::Compressed blob;
    PipelineBuffer blobBuffer;
    // Kept by the pipeline, under its mutex.
    Stage stage = Stage::Listed;
    bool holdsFile = false;  // counts among the files the reader holds
    size_t heldBytes = 0;    // the size of the file data's buffer
};

// The pictures of the albums in hand between the reader, the workers and the writer. Albums
// follow each other without a pause: the reader goes on to the next album handed over while
// the writer still takes the last pictures of the one before. The reader hands out the pictures
// to read ahead of the writer within a bound of pictures and of bytes, across albums; the
// workers read the files the reader has not read and make the thumbnails, their blobs and the
// EXIF data, in any order; the writer takes the pictures back one by one in picture order,
// album after album. Without worker threads the writer does their work itself.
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
    // Files the reader may hold that no worker has begun: how far ahead reads are worth asking.
    uint32_t heldFilesLimit() const { return heldFilesLimit_; }

    // Writer: adds an album behind those in hand (starting the workers when they are not
    // running). Known pictures are done at once. Before the reader is handed the album.
    void add(std::vector<PictureWork>& pictures);
    // Reader: waits until picture i of the album may be read within the bounds, and lends it a
    // buffer for its file data, one given back earlier when one fits (none when none could be
    // had: the picture then cannot be read). False, without a buffer, when the album was
    // abandoned meanwhile.
    bool waitForRoom(std::vector<PictureWork>& pictures, size_t i);
    // Reader: picture i is passed on to be read, or skipped when not wanted. The reader reads
    // the file itself while pictures wait for the workers; when a worker would wait for that
    // read, the worker that takes the picture reads it, so that reads run side by side.
    void passRead(std::vector<PictureWork>& pictures, size_t i, bool wanted);
    // Reader: every picture of the album was passed on.
    void passAll(std::vector<PictureWork>& pictures);
    // Whether the reader has passed every picture of every album in hand.
    bool readerCaughtUp();
    // Pictures handed in that the writer has not taken yet.
    size_t picturesAhead();
    // Writer: waits until picture i of the first album in hand is done and frees its place in
    // the read-ahead.
    PictureWork& take(std::vector<PictureWork>& pictures, size_t i);
    // Writer: the blob of a picture taken is no longer needed.
    void giveBack(PictureWork& work);
    // Writer: ends the first album in hand once the reader has passed every picture of it;
    // every picture must have been taken. The next album goes on where it is.
    void end(std::vector<PictureWork>& pictures);
    // Writer: drops an album in hand without taking its pictures: what is read of it is freed,
    // what is not is no longer read. Returns once nothing works on it.
    void abandon(std::vector<PictureWork>& pictures);
    // Ends the workers and waits for them. Not while an album is in hand.
    void stopWorkers();

private:
    // An album in hand, and where its pictures stand in the sequence of all pictures handed in.
    struct AlbumInHand {
        std::vector<PictureWork>* pictures = nullptr;
        size_t first = 0;  // sequence number of its picture 0
        bool allPassed = false;
        bool abandoned = false;
    };

    AlbumInHand* find(const std::vector<PictureWork>& pictures);
    // A given-back buffer of at least size bytes, the smallest; null data when none fits.
    static PipelineBuffer takeSpare(std::vector<PipelineBuffer>& spares, size_t& spareBytes, size_t size);
    PipelineBuffer blobBufferFor(size_t size);
    // Frees what the picture holds of the reading: its file data and its place in the bounds.
    void dropFileData(PictureWork& work);
    // Takes the picture's blob buffer back for a later picture.
    void dropBlob(PictureWork& work);
    void startWorkers();
    void work(PictureWorkMemory& memory);
    // Does the picture's work on this thread; the lock is held on entry and on return.
    void processQueued(std::unique_lock<std::mutex>& lock, PictureWork& work, PictureWorkMemory& memory);
    // Makes the thumbnail's blob into a buffer of the pipeline's; the thumbnail's pixels go back
    // into the store.
    void makeBlob(PictureWork& work, PictureWorkMemory& memory);
    // Once no album is in hand: frees the buffers given back, and puts the allocation thresholds
    // back as they are outside indexing. Under the lock.
    void freeSparesWhenIdle();

    const uint32_t workerCount_;
    const uint32_t readAheadLimit_;
    const uint32_t heldFilesLimit_;  // files handed out to read and not yet worked on
    std::mutex mutex_;
    std::condition_variable queued_;  // a picture was read, or the workers are to stop
    std::condition_variable room_;    // the writer took a picture, or file data was freed
    std::condition_variable passed_;  // a picture was read or done, or the reader passed an album
    std::deque<AlbumInHand> albums_;  // the writer's first
    size_t handedIn_ = 0;   // pictures of every album added so far
    std::deque<PictureWork*> queue_;  // pictures read and not yet worked on, in picture order
    size_t taken_ = 0;  // sequence number after the last picture the writer took
    size_t heldFiles_ = 0;
    size_t heldBytes_ = 0;   // buffers of the pictures read and not yet worked on
    size_t blobBytes_ = 0;   // blob buffers of the pictures not given back yet
    std::vector<PipelineBuffer> spares_;  // file buffers given back, to be read into again
    size_t spareBytes_ = 0;
    std::vector<PipelineBuffer> toFree_;      // file buffers an idle worker is to free
    std::vector<PipelineBuffer> blobSpares_;  // blob buffers given back
    size_t blobSpareBytes_ = 0;
    // One a worker, or the writer's own when it works without them. Only the writer changes the
    // list, while no worker runs.
    std::vector<std::unique_ptr<PictureWorkMemory>> workMemories_;
    uint32_t idleWorkers_ = 0;  // waiting for a picture
    bool atWork_ = false;       // from the first album added to the last one ended
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace browser
