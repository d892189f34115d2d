// Draws every picture of the program: the button pictures built into the executable
// (resources/), the icon files read at run time (icons/) and the program icon. The two GIF
// pictures are written as PNG into a scratch folder; the generate script converts them.
//
// usage: artwork REPOSITORY SCRATCH_FOLDER

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "masked_pictures.h"
#include "motifs.h"
#include "shapes.h"

namespace artwork {
namespace {

// The drawing functions work in kGrid units whatever the pixel size, which lets one function such
// as drawCamera serve both a 22 and a 16 pixel icon.
struct Drawing {
    std::string file;  // relative to the repository
    int size;
    std::function<void(const Picture&)> draw;
};

// The camera goes on top of the folder, shrunk: its point (x, y) lands at (19.5 + 0.58x, 20.5 +
// 0.58y). Save and restore keep that scale from reaching anything drawn later.
void albumView(const Picture& picture) {
    drawFolder(picture, false);
    cairo_t* cr = picture.cr();
    cairo_save(cr);
    cairo_translate(cr, 19.5, 20.5);
    cairo_scale(cr, 0.58, 0.58);
    drawCamera(picture);
    cairo_restore(cr);
}

void imageView(const Picture& picture) {
    drawFramedLandscape(picture, 2, 5, 38, 32, 4);
    drawPencil(picture);
}

// Mirrors the left arrow, so the pair always matches: x becomes kGrid - x and y stays. The
// translation must come before the scale; the other way round the arrow would land outside the
// picture. Nothing is restored, because main gives each drawing a new Picture.
void nextArrow(const Picture& picture) {
    cairo_t* cr = picture.cr();
    cairo_translate(cr, kGrid, 0);
    cairo_scale(cr, -1, 1);
    drawCurvedArrowLeft(picture);
}

// The picture as shown, going down into a file of its own.
void saveCopy(const Picture& picture) {
    drawFramedLandscape(picture, 2, 4, 36, 30, 4);
    drawDownArrowBadge(picture, 33, 33, 12);
}

// The badge is drawn last so that it lies over the folder.
void addFolder(const Picture& picture) {
    drawFolder(picture, false);
    drawPlusBadge(picture, 35, 35, 12);
}

// Coordinates here are in a grid of 128 units, not kGrid, so main must create the picture with
// that grid.
void programIcon(const Picture& picture) {
    cairo_t* cr = picture.cr();
    roundedRect(cr, 8, 8, 112, 112, 26);
    cairo_pattern_t* tile = cairo_pattern_create_linear(8, 8, 120, 120);
    cairo_pattern_add_color_stop_rgb(tile, 0, 0.36, 0.64, 0.97);
    cairo_pattern_add_color_stop_rgb(tile, 1, 0.33, 0.24, 0.78);
    cairo_set_source(cr, tile);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern, so this releases only the one held here.
    cairo_pattern_destroy(tile);

    // The fill above used up the path, so the tile outline is built again as a clip. It confines
    // the pale circle, which is centred above the picture and reaches down to y = 70; 6.3 is just
    // over a full turn. The restore lifts the clip before the cards are drawn.
    cairo_save(cr);
    roundedRect(cr, 8, 8, 112, 112, 26);
    cairo_clip(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 40, -40, 110, 0, 6.3);
    setColour(cr, rgb(255, 255, 255, 0.12));
    cairo_fill(cr);
    cairo_restore(cr);

    // Turns a card by angle degrees about the point (64, 66); positive angles turn clockwise,
    // since y points down. The shadow is drawn first, offset by (1, 3), and turns with its card.
    auto card = [&](double angle, double x, double y, double w, double h, double mat) {
        cairo_save(cr);
        cairo_translate(cr, 64, 66);
        cairo_rotate(cr, angle * 3.14159265358979 / 180);
        cairo_translate(cr, -64, -66);
        roundedRect(cr, x + 1, y + 3, w, h, 3);
        setColour(cr, rgb(20, 16, 70, 0.3));
        cairo_fill(cr);
        drawFramedLandscape(picture, x, y, w, h, mat);
        cairo_restore(cr);
    };
    // The back card comes first; the larger front card, tilted the other way, then covers most of
    // it.
    card(10, 30, 28, 66, 54, 5);
    card(-6, 24, 38, 78, 62, 6);
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<Drawing>& drawings() {
    static const std::vector<Drawing> list = {
        {"resources/album_view.png", 48, albumView},
        {"resources/image_view.png", 48, imageView},
        {"resources/previous_picture.png", 48, drawCurvedArrowLeft},
        {"resources/next_picture.png", 48, nextArrow},
        {"resources/save_copy.png", 48, saveCopy},
        {"resources/try_filter.png", 22, drawPlayTriangle},
        {"resources/keep_changes.png", 22, drawCheckMark},
        {"resources/cancel_changes.png", 22, drawCross},
        {"icons/22_add.png", 22, addFolder},
        {"icons/22_configure.png", 22, drawGear},
        {"icons/22_info.png", 22, drawInfo},
        {"icons/22_vcalendar.png", 22, drawCalendar},
        {"icons/22_camera.png", 22, drawCamera},
        {"icons/22_bookmark.png", 22, drawBookmark},
        {"icons/16_item.png", 16, drawBullet},
        {"icons/16_camera.png", 16, drawCamera},
        {"icons/16_image.png", 16, [](const Picture& p) { drawFramedLandscape(p, 2, 6, 44, 36, 4); }},
        {"icons/16_misc.png", 16, drawAssortment},
        {"icons/16_core2.png", 16, drawChip},
        {"icons/16_folder.png", 16, [](const Picture& p) { drawFolder(p, false); }},
        {"icons/16_folder_open.png", 16, [](const Picture& p) { drawFolder(p, true); }},
    };
    return list;
}

}  // namespace
}  // namespace artwork

int main(int argc, char** argv) {
    using namespace artwork;
    if (argc != 3) {
        std::fprintf(stderr, "usage: artwork REPOSITORY SCRATCH_FOLDER\n");
        return 2;
    }
    std::string repository = argv[1], scratch = argv[2];
    for (const Drawing& drawing : drawings()) {
        Picture picture(drawing.size, drawing.size, kGrid);
        drawing.draw(picture);
        picture.save(repository + "/" + drawing.file);
    }
    // Drawn apart from the table, whose entries all use kGrid.
    Picture icon(128, 128, 128);
    programIcon(icon);
    icon.save(repository + "/icons/lumavista.png");
    drawScrollbarStrip(scratch + "/vista3.png");
    drawTagMark(scratch + "/tag.png");
    return 0;
}
