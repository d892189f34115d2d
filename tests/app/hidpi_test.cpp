// On a high-density screen the views keep every device pixel: the album view's strips, texts
// and thumbnails and the image view's picture are made at the screen's resolution, while the
// layout stays in logical pixels.

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>

#include "album/album_render.h"
#include "catalog/file_entry.h"
#include "frame_scenario.h"
#include "gfx/colours.h"
#include "gfx/drawing.h"
#include "support/gui_test_support.h"

namespace {

using gui_test::settle;

// Of the 2 x 2 blocks of device pixels in a rectangle that hold something else than the
// background, the share whose four pixels are not all alike: 0 for a picture drawn at half the
// resolution and doubled.
double unevenShare(const wxImage& image, const wxRect& rect, const wxColour& background) {
    int inked = 0, uneven = 0;
    auto at = [&](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
    for (int y = rect.GetTop(); y + 1 <= rect.GetBottom(); y += 2)
        for (int x = rect.GetLeft(); x + 1 <= rect.GetRight(); x += 2) {
            const wxColour a = at(x, y), b = at(x + 1, y), c = at(x, y + 1), d = at(x + 1, y + 1);
            if (frame_scenario::sameColour(a, background, 2) && a == b && a == c && a == d) continue;
            ++inked;
            if (!(a == b && a == c && a == d)) ++uneven;
        }
    return inked ? double(uneven) / inked : 0.0;
}

class HighDensityTest : public frame_scenario::FrameScenarioTest {
protected:
    void SetUp() override {
        FrameScenarioTest::SetUp();
        if (gfx::deviceScale(canvas()) != 2) GTEST_SKIP() << "the toolkit does not scale this display";
    }
};

}  // namespace

TEST_F(HighDensityTest, TheAlbumViewsHeaderTextAndThumbnailsHaveEveryDevicePixel) {
    addFolderWithTheNewTool();
    canvas().Refresh();
    canvas().Update();
    settle();
    const wxBitmap& buffer = canvas().painter().contentBuffer();
    ASSERT_TRUE(buffer.IsOk());
    EXPECT_EQ(buffer.GetScaleFactor(), 2.0);
    EXPECT_EQ(buffer.GetWidth(), 2 * canvas().GetClientSize().GetWidth()) << "device pixels";
    EXPECT_EQ(gfx::logicalSize(buffer), canvas().GetClientSize()) << "laid out in logical pixels";

    // The first group's name, 13-point bold, on its band.
    const album::AlbumGroup& first = *canvas().groups().at(0);
    const int top = first.top - canvas().scrollPosition();
    const wxRect name(2 * 5, 2 * (top + 30), 2 * 150, 2 * 20);
    const double share = unevenShare(buffer.ConvertToImage(), name, album::album_colours::kHeaderBand);
    EXPECT_GT(share, 0.3) << "the header text is drawn at the device's resolution, not doubled";

    const album::AlbumItem& item = *first.items.at(0);
    ASSERT_TRUE(item.bitmap);
    EXPECT_EQ(item.bitmap->GetScaleFactor(), 2.0);
    EXPECT_EQ(item.bitmap->GetWidth(), 2 * int(item.drawnWidth)) << "a thumbnail of device pixels";
    EXPECT_LE(item.drawnWidth, first.thumbWidth) << "and of the logical box's size";
}

// A picture of one-pixel stripes shown at half its size fills the device's pixels with them:
// drawn at half the resolution, the stripes would be grey.
TEST_F(HighDensityTest, TheImageViewDrawsThePictureAtDevicePixels) {
    wxImage stripes(1600, 1200);
    for (int x = 0; x < stripes.GetWidth(); ++x) {
        const unsigned char value = x % 2 ? 255 : 0;
        stripes.SetRGB(wxRect(x, 0, 1, stripes.GetHeight()), value, value, value);
    }
    stripes.SetOption(wxIMAGE_OPTION_QUALITY, 100);
    const std::string path = photos_.file("stripes.jpg");
    ASSERT_TRUE(stripes.SaveFile(path, wxBITMAP_TYPE_JPEG));
    catalog::FileEntry entry;
    entry.setPath(path);
    frame_->switchToImageView();
    frame_->showPicture(&entry);
    image::ImageCanvas& view = *frame_->imageCanvas();
    settle();
    view.zoomAround(0.5, wxPoint(0, 0));
    ASSERT_DOUBLE_EQ(view.zoom(), 0.5);

    const wxSize client = view.GetClientSize();
    wxBitmap shown = gfx::makeScreenBitmap(client.GetWidth(), client.GetHeight(), 2);
    {
        wxMemoryDC dc(shown);
        view.drawView(dc, gfx::Sampling::Bicubic);
    }
    const wxImage image = shown.ConvertToImage();
    const int y = image.GetHeight() / 2;
    int contrasted = 0, pairs = 0;
    for (int x = 10; x < image.GetWidth() / 2; ++x, ++pairs)
        if (std::abs(image.GetRed(x, y) - image.GetRed(x + 1, y)) > 128) ++contrasted;
    EXPECT_GT(contrasted, pairs * 9 / 10) << "neighbouring device columns are black and white";
    frame_->switchToAlbumView();
}
