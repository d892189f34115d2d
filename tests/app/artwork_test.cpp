/*
 * Loads image files from the icon folder and checks their sizes and transparency. Transparency is
 * tested in two ways, because wxImage can hold it as an alpha channel, expected here of the PNG
 * files, or as a mask colour, expected of the GIF files.
 */
#include <gtest/gtest.h>
#include <wx/image.h>

#include <string>

#include "common/paths.h"

namespace {

// A failed load gives back an invalid image instead of failing the test, so callers assert IsOk
// before they read pixels.
wxImage loadIcon(const std::string& name) {
    wxImage image;
    image.LoadFile(wxString::FromUTF8(common::iconFolder() + name));
    return image;
}

}  // namespace

// The views read these files by name and expect these sizes.
TEST(Artwork, EveryIconFileLoadsWithItsSize) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"22_add.png", 22, 22},    {"22_configure.png", 22, 22}, {"22_info.png", 22, 22},
        {"22_vcalendar.png", 22, 22}, {"22_camera.png", 22, 22}, {"22_bookmark.png", 22, 22},
        {"16_item.png", 16, 16},   {"16_camera.png", 16, 16},    {"16_image.png", 16, 16},
        {"16_misc.png", 16, 16},   {"16_core2.png", 16, 16},     {"16_folder.png", 16, 16},
        {"16_folder_open.png", 16, 16}, {"vista3.gif", 24, 166}, {"lumavista.png", 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage image = loadIcon(c.name);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(c.width, c.height));
        // The one GIF in the table is left out here; its mask has a test of its own below.
        if (std::string(c.name).find(".png") != std::string::npos) {
            EXPECT_TRUE(image.HasAlpha());
        }
    }
}

TEST(Artwork, TagMarkHasATransparentSurrounding) {
    wxImage tag = loadIcon("tag.gif");
    ASSERT_TRUE(tag.IsOk());
    ASSERT_TRUE(tag.HasMask());
    EXPECT_TRUE(tag.IsTransparent(0, 0));
    EXPECT_FALSE(tag.IsTransparent(tag.GetWidth() / 2, tag.GetHeight() / 2));
}

// The scrollbar is composed without a mask except for the knob, so the transparent colour
// must appear in the knob slice (rows 124 to 165) and nowhere else.
TEST(Artwork, ScrollbarStripIsTransparentOnlyAroundTheKnob) {
    constexpr int kKnobTop = 124;
    wxImage strip = loadIcon("vista3.gif");
    ASSERT_TRUE(strip.IsOk());
    ASSERT_TRUE(strip.HasMask());
    int knobTransparent = 0, elsewhereTransparent = 0;
    // Rows 0 to 123 count as elsewhere, rows from 124 on as the knob.
    for (int y = 0; y < strip.GetHeight(); ++y)
        for (int x = 0; x < strip.GetWidth(); ++x)
            if (strip.IsTransparent(x, y)) ++(y >= kKnobTop ? knobTransparent : elsewhereTransparent);
    EXPECT_EQ(elsewhereTransparent, 0);
    EXPECT_GT(knobTransparent, 0);
    // The counts alone would also pass if the whole knob slice were transparent, so pixel (12,
    // 138) must be opaque.
    EXPECT_FALSE(strip.IsTransparent(12, kKnobTop + 14)) << "the middle of the knob";
}
