#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "image/picture_loading.h"
#include "image/picture_prefetch.h"
#include "image_test_support.h"
#include "support/gui_test_support.h"

using image::PictureKey;
using image::PicturePrefetch;

namespace {

// Bytes of a w x h picture.
int64_t bytesOf(int w, int h) { return int64_t(w) * h * 3; }

class PicturePrefetchTest : public testing::Test {
protected:
    PictureKey write(const std::string& name, int w, int h, int32_t orientation = 1) {
        const std::string path = dir_.file(name);
        image_test::writeQuadrantJpeg(path, w, h);
        return {path, orientation};
    }
    test_support::TempDir dir_;
};

}  // namespace

// Decoding ahead must give exactly the pixels that loading on the GUI thread gives.
TEST_F(PicturePrefetchTest, PicturesDecodedAheadAreThePicturesTheViewLoads) {
    std::vector<PictureKey> keys = {write("a.jpg", 120, 80, 6), write("b.jpg", 90, 60, 3)};
    const std::vector<std::string> photos = test_support::fixturePhotos();
    if (!photos.empty()) keys.push_back({photos.front(), 1});
    PicturePrefetch prefetch(bytesOf(4000, 4000));
    prefetch.want(keys);
    prefetch.waitUntilIdle();
    for (const PictureKey& key : keys) {
        SCOPED_TRACE(key.path);
        ASSERT_TRUE(prefetch.holds(key));
        std::shared_ptr<const gfx::PictureBitmap> ahead = prefetch.take(key);
        std::string reason;
        std::shared_ptr<const gfx::PictureBitmap> loaded = image::loadPicture(key.path, key.orientation, reason);
        ASSERT_NE(ahead, nullptr);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(ahead->width(), loaded->width());
        ASSERT_EQ(ahead->height(), loaded->height());
        EXPECT_EQ(std::memcmp(ahead->copyPixels()->pixels, loaded->copyPixels()->pixels, size_t(loaded->byteCount())), 0);
    }
}

// Forgetting lets every picture go, also the one being decoded at that moment, and decodes no
// more of what was wanted before.
TEST_F(PicturePrefetchTest, ForgettingLetsEveryPictureGo) {
    const PictureKey a = write("a.jpg", 2000, 1500), b = write("b.jpg", 2000, 1500), c = write("c.jpg", 2000, 1500);
    PicturePrefetch prefetch(bytesOf(4000, 4000));
    prefetch.want({a});
    prefetch.waitUntilIdle();
    prefetch.want({b, c});
    prefetch.forgetAll();  // b is likely being decoded now
    prefetch.waitUntilIdle();
    for (const PictureKey& key : {a, b, c}) EXPECT_FALSE(prefetch.holds(key)) << key.path;
    EXPECT_EQ(prefetch.bytesHeld(), 0);
    prefetch.want({c});
    prefetch.waitUntilIdle();
    EXPECT_TRUE(prefetch.holds(c)) << "wanted again, decoded again";
}

TEST_F(PicturePrefetchTest, KeepsTheLatestWithinItsBytesAndNeverHandsOutAChangedFile) {
    const PictureKey a = write("a.jpg", 100, 100), b = write("b.jpg", 100, 100), c = write("c.jpg", 100, 100);
    PicturePrefetch prefetch(bytesOf(100, 100) * 2);
    prefetch.want({a, b});
    prefetch.waitUntilIdle();
    EXPECT_TRUE(prefetch.holds(a));
    EXPECT_TRUE(prefetch.holds(b));
    prefetch.want({c});
    prefetch.waitUntilIdle();
    EXPECT_TRUE(prefetch.holds(c));
    EXPECT_EQ(prefetch.bytesHeld(), bytesOf(100, 100) * 2);
    EXPECT_FALSE(prefetch.holds(a) && prefetch.holds(b)) << "the least recently wanted went";

    // A file written again after its decoding is decoded by the caller, not taken from here.
    image_test::writeQuadrantJpeg(c.path, 50, 50);
    EXPECT_EQ(prefetch.take(c), nullptr);

    // A file that does not decode is not held, and its record gives nothing.
    const PictureKey broken{dir_.file("broken.jpg"), 1};
    test_support::writeFile(broken.path, std::string("no picture"));
    prefetch.want({broken});
    prefetch.waitUntilIdle();
    EXPECT_FALSE(prefetch.holds(broken));
    EXPECT_EQ(prefetch.take(broken), nullptr);
}

// Wanted pictures that do not all fit in the budget push each other out; each is decoded once
// and the prefetch then rests instead of decoding them in turn for ever.
TEST_F(PicturePrefetchTest, WantedPicturesOverTheBudgetAreDecodedOnce) {
    const PictureKey a = write("a.jpg", 100, 100), b = write("b.jpg", 100, 100);
    PicturePrefetch prefetch(bytesOf(100, 100));
    prefetch.want({a, b});
    std::atomic<bool> idle{false};
    std::thread waiter([&] {
        prefetch.waitUntilIdle();
        idle = true;
    });
    EXPECT_TRUE(gui_test::waitUntil([&] { return idle.load(); })) << "still decoding after five seconds";
    prefetch.want({});  // lets the waiter go either way
    waiter.join();
    EXPECT_EQ(prefetch.bytesHeld(), bytesOf(100, 100));
}
