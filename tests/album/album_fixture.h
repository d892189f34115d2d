#pragma once

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "album/album_canvas.h"
#include "catalog/album.h"
#include "catalog/album_database.h"

namespace album_test {

// The catalogue of the test program, in its temporary data folder; the canvases read their
// thumbnails from it.
catalog::AlbumDatabase& testCatalogue();

// The canvas with its scroll mode and position under the test's control.
class TestCanvas : public album::AlbumCanvas {
public:
    TestCanvas(wxWindow* parent, common::GaugeControler* gauge, wxWindowID id, const wxPoint& position,
               const wxSize& size)
        : album::AlbumCanvas(parent, gauge, id, position, size) {
        // Bound after the canvas's own handler, so it runs first and lets that one lay out.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            laidOutWidth_ = GetClientSize().GetWidth();
            event.Skip();
        });
    }
    void scrollTick(long elapsed) { scroller().tick(elapsed); }
    void setMode(album::ScrollMode mode) { scroller().setMode(mode); }
    void moveTo(int64_t position) { scroller().setPosition(position); }
    // What the last paint put on the window left of the scrollbar column, as the window keeps it.
    wxImage shownContent() const {
        const wxBitmap& shown = painter().contentBuffer();
        return shown.IsOk() ? shown.ConvertToImage() : wxImage();
    }
    bool showsPosition(int32_t position) const { return painter().showsPosition(position); }
    // The client width of the last size event the canvas handled.
    int laidOutWidth() const { return laidOutWidth_; }

private:
    int laidOutWidth_ = -1;
};

// Colours of the four quarters of a test thumbnail, as red, green, blue.
extern const wxColour kTopLeft, kTopRight, kBottomLeft, kBottomRight;

// A thumbnail of w x h pixels whose quarters have the four colours, blue-green-red in memory.
std::unique_ptr<common::PixelBuffer> quarteredThumbnail(int width, int height);
// A thumbnail of one colour.
std::unique_ptr<common::PixelBuffer> flatThumbnail(int width, int height, const wxColour& colour);

// A canvas in a frame with a client area of the given size, on the test catalogue; albums made
// here have their thumbnails stored in the catalogue under fresh guids.
class AlbumCanvasTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An album of count pictures whose stored thumbnails the maker gives (index -> picture);
    // a null picture stores no thumbnail.
    catalog::Album* makeAlbum(int count, const std::function<std::unique_ptr<common::PixelBuffer>(int)>& thumbnail,
                     int32_t orientation = 1);
    catalog::Album* makeFlatAlbum(int count, int width = 160, int height = 120, const wxColour& colour = *wxGREEN);
    // Hands over an album made here, to a library.
    std::unique_ptr<catalog::Album> takeAlbum(catalog::Album* album);
    void showAlbums(const std::vector<catalog::Album*>& albums) { canvas_->rebuildGroups(albums); }
    void resizeClient(int width, int height);
    // Lets the window paint itself, for as long as it takes the X server to show it.
    void paintWindow();

    // Paints window rows [top, bottom) into a window-sized picture first filled with black.
    wxImage paintToImage(int top, int bottom);

    album::AlbumGroup& group(size_t index) const { return *canvas_->groups()[index]; }
    album::AlbumItem& item(size_t groupIndex, size_t itemIndex) const { return *group(groupIndex).items[itemIndex]; }

    static constexpr int kClientWidth = 1000;
    static constexpr int kClientHeight = 600;
    // Room for the widest canvas of the tests.
    inline static const wxSize kFrameSize{1300, 700};

    wxFrame* frame_ = nullptr;
    TestCanvas* canvas_ = nullptr;
    std::vector<std::unique_ptr<catalog::Album>> albums_;
};

// The pixel of an image as a colour.
wxColour pixelAt(const wxImage& image, int x, int y);
// Whether two colours differ by at most tolerance in every channel.
bool near(const wxColour& a, const wxColour& b, int tolerance = 2);
// Mean of the three channels: how light a pixel is.
int lightness(const wxColour& colour);

}  // namespace album_test

// Prints colours in failure messages.
void PrintTo(const wxColour& colour, std::ostream* out);
