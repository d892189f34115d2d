/*
 * Builds what the album view's window tests stand on: a frame with a canvas, one catalogue shared
 * by the whole program, and albums of generated pictures. Making an album stores its thumbnails in
 * the catalogue; once the album is shown, the canvas reads them back from there and paints them
 * into its window or into an off-screen image. The colour helpers then judge single pixels. Albums
 * stay with the fixture unless a test takes them out, and the frame goes before they do.
 */
#include "album_fixture.h"

#include <wx/app.h>
#include <wx/dcmemory.h>

#include <ostream>

#include "album/album_prefetch.h"
#include "common/paths.h"
#include "support/gui_test_support.h"

using catalog::Album;
using common::PixelBuffer;

namespace album_test {
namespace {

// Every album of the test program gets guids of its own, since the catalogue lives on.
int32_t nextGuid = 5000;

void setPixel(PixelBuffer& picture, int x, int y, const wxColour& colour) {
    // Rows are stepped by the stride, not by three times the width, so padding at a row's end is
    // skipped. Nothing checks the range: x and y must lie inside the picture.
    uint8_t* pixel = picture.pixels + size_t(y) * size_t(picture.stride) + size_t(x) * 3;
    pixel[0] = colour.Blue();
    pixel[1] = colour.Green();
    pixel[2] = colour.Red();
}

}  // namespace

// Opened at the first call, which is also when the folder is asked for, so the data folder must be
// set by then.
catalog::AlbumDatabase& testCatalogue() {
    static catalog::AlbumDatabase catalogue(common::catalogFolder());
    return catalogue;
}

const wxColour kTopLeft(220, 30, 30), kTopRight(30, 200, 30), kBottomLeft(30, 30, 220), kBottomRight(250, 250, 250);

std::unique_ptr<PixelBuffer> quarteredThumbnail(int width, int height) {
    auto picture = std::make_unique<PixelBuffer>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Odd sizes give the spare column or row to the right or bottom: 5 pixels wide,
            // columns 0 and 1 are left, 2 to 4 right.
            bool left = x < width / 2, top = y < height / 2;
            setPixel(*picture, x, y, top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight));
        }
    return picture;
}

std::unique_ptr<PixelBuffer> flatThumbnail(int width, int height, const wxColour& colour) {
    auto picture = std::make_unique<PixelBuffer>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) setPixel(*picture, x, y, colour);
    return picture;
}

void AlbumCanvasTest::SetUp() {
    // The frame is as large as the widest canvas a test asks for and keeps its size: a frame
    // resized for each test would be laid out again whenever the X server gets round to it.
    frame_ = new wxFrame(nullptr, wxID_ANY, "album view", wxPoint(0, 0), kFrameSize);
    // A second child keeps the frame from stretching the canvas over its client area.
    new wxWindow(frame_, wxID_ANY, wxPoint(kFrameSize.x - 1, 0), wxSize(1, 1));
    canvas_ = new TestCanvas(frame_, nullptr, wxID_ANY, wxPoint(0, 0), wxSize(kClientWidth, kClientHeight));
    canvas_->setCatalogue(&testCatalogue());
    frame_->Show();
    gui_test::settle();
    resizeClient(kClientWidth, kClientHeight);
}

void AlbumCanvasTest::TearDown() {
    // The canvas goes with its frame, while the albums its groups were built from still exist.
    gui_test::destroyNow(frame_);
    albums_.clear();
}

void AlbumCanvasTest::resizeClient(int width, int height) {
    canvas_->SetSize(0, 0, width, height);
    // The width noted by the size event shows that the event arrived, and with it the layout. A
    // failure leaves only this method; the calling test goes on.
    ASSERT_TRUE(gui_test::waitUntil([&] {
        return canvas_->GetClientSize() == wxSize(width, height) && canvas_->laidOutWidth() == width;
    })) << "the canvas never got the size " << width << " x " << height;
}

void AlbumCanvasTest::paintWindow() {
    // Update paints only what is already invalid, and the wait asks about the position alone, so a
    // test calls Refresh first when content changed in place.
    canvas_->Update();
    ASSERT_TRUE(gui_test::waitUntil([&] {
        canvas_->Update();
        return canvas_->showsPosition(canvas_->scrollPosition());
    })) << "the window was not painted";
}

Album* AlbumCanvasTest::makeAlbum(int count, const std::function<std::unique_ptr<PixelBuffer>(int)>& thumbnail,
                                  int32_t orientation) {
    auto album = std::make_unique<Album>("/photos/album " + std::to_string(albums_.size()), nullptr);
    for (int i = 0; i < count; ++i) {
        auto* entry = new catalog::FileEntry(album.get());
        entry->guid = nextGuid++;
        entry->setPath(album->path + "/picture " + std::to_string(i) + ".jpg");
        entry->pictureDate = 1104926400;  // 5 January 2005
        entry->orientation = orientation;
        entry->picture = thumbnail(i);
        if (entry->picture) {
            // EXPECT, because ASSERT cannot be used in a function that returns a value.
            EXPECT_TRUE(testCatalogue().insertThumbnail(*entry));
        }
        // Dropped once stored, so the entry no longer carries the picture itself.
        entry->picture.reset();
        album->files.push_back(entry);
    }
    albums_.push_back(std::move(album));
    // The pointer outlives growth of the vector, which moves the owners and not the albums.
    return albums_.back().get();
}

Album* AlbumCanvasTest::makeFlatAlbum(int count, int width, int height, const wxColour& colour) {
    return makeAlbum(count, [&](int) { return flatThumbnail(width, height, colour); });
}

std::unique_ptr<Album> AlbumCanvasTest::takeAlbum(Album* album) {
    for (auto& owned : albums_) {
        if (owned.get() != album) continue;
        std::unique_ptr<Album> taken = std::move(owned);
        // The move left the only null in the vector, which find looks up. Erasing ends the
        // validity of the loop's iterators, hence the return straight after.
        albums_.erase(std::find(albums_.begin(), albums_.end(), nullptr));
        return taken;
    }
    return nullptr;
}

wxImage AlbumCanvasTest::paintToImage(int top, int bottom) {
    wxSize size = canvas_->GetSize();
    wxBitmap bitmap(size.GetWidth(), size.GetHeight());
    {
        // The inner block ends the DC's hold on the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        canvas_->paintRange(dc, top, bottom, -1);
    }
    return bitmap.ConvertToImage();
}

wxColour pixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool near(const wxColour& a, const wxColour& b, int tolerance) {
    // The channels are promoted to int before subtracting, so a negative difference survives for
    // abs. With tolerance 2, 220 matches 218 but not 217.
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

int lightness(const wxColour& colour) { return (colour.Red() + colour.Green() + colour.Blue()) / 3; }

}  // namespace album_test

// Outside the namespace because gtest finds it through wxColour's own, the global one. The casts
// make the channels print as numbers, not characters.
void PrintTo(const wxColour& colour, std::ostream* out) {
    *out << "rgb(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue()) << ")";
}
