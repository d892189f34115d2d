#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/file_status.h"
#include "gfx/picture_bitmap.h"

namespace image {

// Which picture: a file and the orientation it is shown in.
struct PictureKey {
    std::string path;
    int32_t orientation = 0;
    bool operator==(const PictureKey& other) const { return path == other.path && orientation == other.orientation; }
};

// Decodes the pictures the user is likely to open next on a thread of its own, into plain
// pixels, and keeps the last few, up to a number of bytes. A picture whose file changed since
// it was decoded is not handed out.
class PicturePrefetch {
public:
    explicit PicturePrefetch(int64_t byteBudget);
    // Stops the thread after the picture in hand.
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // The pictures to decode ahead, the most likely first; replaces the previous ones.
    void want(const std::vector<PictureKey>& keys);
    // The decoded picture, waiting if it is being decoded right now; null if it is not held.
    std::shared_ptr<const gfx::PictureBitmap> take(const PictureKey& key);
    // Keeps a picture decoded elsewhere, so that coming back to it is instant.
    void keep(const PictureKey& key, std::shared_ptr<const gfx::PictureBitmap> picture);
    // Lets every picture go and decodes nothing more until something is wanted again; a
    // picture being decoded now is dropped when it is done.
    void forgetAll();

    // For the tests and the bench: whether a picture is held, and the bytes held.
    bool holds(const PictureKey& key);
    int64_t bytesHeld();
    // Waits until every wanted picture is decoded or has failed.
    void waitUntilIdle();

private:
    struct Held {
        PictureKey key;
        common::FileStatus status;
        std::shared_ptr<const gfx::PictureBitmap> picture;  // null when the file did not decode
    };

    void run();
    bool nextWanted(PictureKey& key);
    std::list<Held>::iterator find(const PictureKey& key);
    void store(Held held);
    void trim();
    static bool unchanged(const Held& held);

    const int64_t byteBudget_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::list<Held> held_;  // the most recently used first
    std::vector<PictureKey> wanted_;
    PictureKey inFlight_;
    bool decoding_ = false;
    uint64_t forgotten_ = 0;  // counts forgetAll, so that a decoding begun before is not kept
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace image
