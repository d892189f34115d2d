/*
 * Tests the bitmaps an image button shows and the grey shadow of its picture. The cases on drawing
 * build a small wxImage, pass it to gfx::makeButtonBitmaps through bitmapsOf() and check the
 * bitmaps or the image. That call turns the image itself into the shadow, so the shadow's alpha
 * and colour are read from the same image afterwards. Two cases go through gfx::makeImageButton
 * instead and need a real frame for the button.
 */
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>

#include <cstring>
#include <vector>

#include "gfx/button_pictures.h"
#include "gfx/image_button.h"
#include "gfx/colours.h"
#include "support/gui_test_support.h"

namespace {

constexpr unsigned char kGrey = 160;

// `alpha` needs one byte per pixel, row by row: the copy takes its length from the vector, not
// from the image.
wxImage imageWithAlpha(int width, int height, const std::vector<unsigned char>& alpha) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 30, 40);
    image.InitAlpha();
    std::memcpy(image.GetAlpha(), alpha.data(), alpha.size());
    return image;
}

// Needs an image with an alpha channel; GetAlpha() returns null without one.
std::vector<unsigned char> alphaOf(const wxImage& image) {
    const unsigned char* alpha = image.GetAlpha();
    return {alpha, alpha + size_t(image.GetWidth()) * image.GetHeight()};
}

struct Bitmaps {
    wxBitmap normal, pressed, disabled;
};

Bitmaps bitmapsOf(wxImage& image) {
    Bitmaps bitmaps;
    gfx::makeButtonBitmaps(image, bitmaps.normal, bitmaps.pressed, bitmaps.disabled);
    return bitmaps;
}

// Leaves alpha out, so a shadow pixel compares equal to grey however transparent it is.
wxColour pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

}  // namespace

TEST(ImageButton, EveryButtonPictureGivesBitmapsSixPixelsLarger) {
    struct Case {
        const char* name;
        const gfx::ButtonPicture& picture;
        int size;
    };
    // 54 stands for a 48-pixel picture and 28 for a 22-pixel one, each plus 6.
    const Case cases[] = {
        {"album view", gfx::button_pictures::kAlbumView, 54},
        {"image view", gfx::button_pictures::kImageView, 54},
        {"previous picture", gfx::button_pictures::kPreviousPicture, 54},
        {"next picture", gfx::button_pictures::kNextPicture, 54},
        {"try filter", gfx::button_pictures::kTryFilter, 28},
        {"keep changes", gfx::button_pictures::kKeepChanges, 28},
        {"cancel changes", gfx::button_pictures::kCancelChanges, 28},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "buttons");
    auto* panel = new wxPanel(frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* window = gfx::makeImageButton(c.picture, panel, 130, 15, 2);
        // Null when the window is of another class, so the check below has to come before the
        // calls on `button`.
        auto* button = wxDynamicCast(window, wxBitmapButton);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetBitmap().GetSize(), wxSize(c.size, c.size));
        EXPECT_EQ(button->GetBitmapPressed().GetSize(), wxSize(c.size, c.size));
        EXPECT_EQ(button->GetBitmapDisabled().GetSize(), wxSize(c.size, c.size));
        EXPECT_EQ(button->GetId(), 130);
        EXPECT_EQ(button->GetPosition(), wxPoint(15, 2));
        EXPECT_EQ(button->GetName(), "button");
        EXPECT_EQ(button->GetBackgroundColour(), gfx::panelColour());
        window->Destroy();
    }
    gui_test::destroyNow(frame);
}

// Where each state puts the picture and its shadow decides how the button looks at rest,
// pressed and disabled; an opaque picture makes both show as solid squares.
TEST(ImageButton, StatesPlacePictureAndShadowOnThePanel) {
    wxImage image = imageWithAlpha(8, 8, std::vector<unsigned char>(64, 255));
    const wxColour red(200, 30, 40), grey(kGrey, kGrey, kGrey), panel = gfx::panelColour();
    Bitmaps bitmaps = bitmapsOf(image);
    struct Probe {
        const char* state;
        const wxBitmap& bitmap;
        int x, y;
        wxColour expected;
    };
    // In the normal state the 8 x 8 picture covers 2 to 9 and its shadow 4 to 11, so (10, 10) and
    // (11, 4) are grey while (11, 3) lies just above the shadow. Pressed puts the picture at 4 to
    // 11, with no grey left to see; disabled shows the shadow alone there.
    const Probe probes[] = {
        {"normal", bitmaps.normal, 1, 1, panel},     {"normal", bitmaps.normal, 2, 2, red},
        {"normal", bitmaps.normal, 9, 9, red},       {"normal", bitmaps.normal, 10, 10, grey},
        {"normal", bitmaps.normal, 11, 4, grey},     {"normal", bitmaps.normal, 11, 3, panel},
        {"normal", bitmaps.normal, 12, 12, panel},   {"pressed", bitmaps.pressed, 3, 3, panel},
        {"pressed", bitmaps.pressed, 4, 4, red},     {"pressed", bitmaps.pressed, 11, 11, red},
        {"pressed", bitmaps.pressed, 12, 12, panel}, {"disabled", bitmaps.disabled, 3, 3, panel},
        {"disabled", bitmaps.disabled, 4, 4, grey},  {"disabled", bitmaps.disabled, 11, 11, grey},
        {"disabled", bitmaps.disabled, 12, 11, panel},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.state << " at " << probe.x << "," << probe.y);
        // Stops before pixels outside a bitmap of the wrong size are read; 14 is 8 + 6.
        ASSERT_EQ(probe.bitmap.GetSize(), wxSize(14, 14));
        EXPECT_EQ(pixel(probe.bitmap.ConvertToImage(), probe.x, probe.y), probe.expected);
    }
}

TEST(ImageButton, OpaquePictureGivesASolidGreyShadow) {
    wxImage image = imageWithAlpha(6, 5, std::vector<unsigned char>(30, 255));
    bitmapsOf(image);
    // The mean of neighbours that are all 255 is 255 again, so smoothing changes nothing here.
    EXPECT_EQ(alphaOf(image), std::vector<unsigned char>(30, 255));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(pixel(image, x, y), wxColour(kGrey, kGrey, kGrey));
}

// One opaque pixel, smoothed twice in place: each value is the mean of neighbours of which
// the left and upper ones are already smoothed. Worked out by hand.
TEST(ImageButton, ShadowAlphaIsSmoothedTwiceInPlace) {
    std::vector<unsigned char> alpha(25, 0);
    alpha[2 * 5 + 2] = 255;
    wxImage image = imageWithAlpha(5, 5, alpha);
    bitmapsOf(image);
    // The mean is of the four direct neighbours, rounded down, and the edge stays as it is. In the
    // first pass the pixels above and left of the centre become 255 / 4 = 63, and the centre (63 +
    // 63) / 4 = 31. In the second, (1, 1) becomes (63 + 63) / 4 = 31 and the centre (19 + 19 + 11
    // + 11) / 4 = 15.
    const std::vector<unsigned char> expected = {
        0, 0,  0,  0, 0,  //
        0, 31, 19, 7, 0,  //
        0, 19, 15, 6, 0,  //
        0, 7,  6,  3, 0,  //
        0, 0,  0,  0, 0,  //
    };
    EXPECT_EQ(alphaOf(image), expected);
    EXPECT_EQ(pixel(image, 2, 2), wxColour(kGrey, kGrey, kGrey));
}

TEST(ImageButton, ShadowFadesFartherRightAndDownAndLeavesFarPixelsClear) {
    constexpr int kSize = 16;
    std::vector<unsigned char> alpha(kSize * kSize, 0);
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x) alpha[y * kSize + x] = 255;
    wxImage image = imageWithAlpha(kSize, kSize, alpha);
    bitmapsOf(image);
    auto at = [&](int x, int y) { return image.GetAlpha(x, y); };

    // Within one pass alpha runs on to the right and down, through neighbours already smoothed,
    // but it moves only one pixel left or up. After two passes (4, 7) is as far left of the block
    // as it gets.
    EXPECT_GT(at(11, 7), at(4, 7)) << "two pixels right of the block against two pixels left";
    EXPECT_GT(at(7, 11), at(7, 4)) << "two pixels below the block against two pixels above";
    EXPECT_GT(at(11, 7), 0);
    for (auto [x, y] : {std::pair{1, 1}, {14, 1}, {1, 14}, {14, 14}, {7, 1}, {1, 7}}) {
        SCOPED_TRACE(testing::Message() << "far pixel " << x << "," << y);
        EXPECT_EQ(at(x, y), 0);
    }
}

TEST(ImageButton, PicturesWithoutInnerPixelsKeepTheirAlpha) {
    struct Case {
        int width, height;
    };
    // A width or height of 2 or less leaves only edge pixels, which are not smoothed.
    for (Case c : {Case{2, 5}, Case{5, 2}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::vector<unsigned char> alpha(size_t(c.width) * c.height);
        // The cast wraps: pixel 7 gets 280 - 256 = 24. Even ten values stay distinct, so a changed
        // or misplaced one shows.
        for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<unsigned char>(40 * i);
        wxImage image = imageWithAlpha(c.width, c.height, alpha);
        Bitmaps bitmaps = bitmapsOf(image);
        EXPECT_EQ(alphaOf(image), alpha);
        EXPECT_EQ(bitmaps.normal.GetSize(), wxSize(c.width + 6, c.height + 6));
    }
}

TEST(ImageButton, PictureWithoutAlphaBecomesAGreyShadow) {
    wxImage image(4, 3);
    image.SetRGB(wxRect(0, 0, 4, 3), 10, 200, 90);
    Bitmaps bitmaps = bitmapsOf(image);
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(pixel(image, 3, 2), wxColour(kGrey, kGrey, kGrey));
    // The bitmap keeps the picture's colour although the image is grey by now; (4, 4) is where the
    // pressed picture begins.
    EXPECT_EQ(pixel(bitmaps.pressed.ConvertToImage(), 4, 4), wxColour(10, 200, 90));
}

TEST(ImageButton, UndecodablePictureStillGivesAButton) {
    const unsigned char notPng[] = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
    auto* frame = new wxFrame(nullptr, wxID_ANY, "buttons");
    // Silences wxWidgets' log messages until the end of the test, so it has to stand before the
    // call that fails to decode.
    wxLogNull quiet;
    wxWindow* button = gfx::makeImageButton(notPng, sizeof notPng, frame, 131, 0, 0);
    ASSERT_NE(wxDynamicCast(button, wxBitmapButton), nullptr);
    // The static cast relies on the class check above.
    EXPECT_TRUE(static_cast<wxBitmapButton*>(button)->GetBitmap().IsOk());
    gui_test::destroyNow(frame);
}
