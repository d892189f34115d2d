#include "album/album_render.h"

#include <wx/arrstr.h>
#include <wx/graphics.h>
#include <wx/thread.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "album/album_group.h"
#include "album/album_scrollbar.h"
#include "catalog/file_entry.h"
#include "gfx/colours.h"
#include "gfx/drawing.h"
#include "gfx/icons.h"
#include "gfx/path_text.h"
#include "gfx/rating.h"
#include "transform/gaussian_blur.h"

namespace album {

namespace {

// The shadow is a box this much larger than the thumb box on every side, blurred.
constexpr uint32_t kShadowBorder = 8;
// The blur filter's sigma for a size of 0.0875.
constexpr float kShadowSigma = 3.5f;
// Where a shadow part lands relative to the picture, and where the two parts meet.
constexpr int kShadowLeft = 5;
constexpr int kShadowAbove = 4;
// A selected picture and its shadow move this far apart, in opposite directions.
constexpr int kSelectedShift = 2;
constexpr const char* kTagMarkFile = "tag.gif";
// The rating's stars: a row in the top-left corner, inside the selection frame and clear of the
// tag mark at the bottom right, a tenth of the picture's side each, within these sizes.
constexpr int kStarInset = 4;
constexpr int kLargestStar = 11;
constexpr int kSmallestStar = 4;
constexpr int kStarPoints = 5;
const wxColour kStarFill(255, 204, 51);
const wxColour kStarOutline(110, 70, 0);

constexpr const char* kFontFamily = "Arial";
constexpr int kTitlePoints = 13;
constexpr int kPathPoints = 10;
// Header layout, relative to its reference row.
constexpr int kHeaderMargin = 5;
constexpr int kBandTop = 10;
constexpr int kBandShorter = 40;
constexpr int kTitleRow = 20;
constexpr int kPathRow = 60;
const wxSize kCaptionLayout(1000, 50);
// A notice in the empty part of the view: its margins and its lines.
constexpr int kNoticePoints = 11;
constexpr int kNoticeMargin = 20;
constexpr int kNoticeTop = 30;
constexpr int kNoticeLineGap = 4;

const wxFont& titleFont() {
    static const wxFont* font = new wxFont(gfx::makeFont(kFontFamily, kTitlePoints, gfx::kBold));
    return *font;
}

const wxFont& pathFont() {
    static const wxFont* font = new wxFont(gfx::makeFont(kFontFamily, kPathPoints, gfx::kItalic));
    return *font;
}

const wxFont& noticeFont() {
    static const wxFont* font = new wxFont(gfx::makeFont(kFontFamily, kNoticePoints, gfx::kRegular));
    return *font;
}

// The text in lines no wider than width, broken at spaces; a word wider than that has a line
// of its own.
std::vector<wxString> wrappedLines(wxDC& dc, const wxString& text, const wxFont& font, int width) {
    std::vector<wxString> lines;
    wxString line;
    for (const wxString& word : wxSplit(text, ' ', '\0')) {
        wxString longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && gfx::measureText(dc, longer, font, kCaptionLayout).GetWidth() > width) {
            lines.push_back(line);
            longer = word;
        }
        line = longer;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The shadow bitmap of a thumb size at a density, made on first use and kept for the life of
// the process.
const wxBitmap& shadowBitmap(uint32_t boxWidth, uint32_t boxHeight, int scale) {
    static auto* shadows = new std::map<std::pair<uint32_t, int>, wxBitmap>;
    const std::pair<uint32_t, int> key(boxWidth, scale);
    auto found = shadows->find(key);
    if (found != shadows->end()) return found->second;
    std::unique_ptr<common::PixelBuffer> picture = makeShadowPicture(boxWidth, boxHeight, scale);
    wxBitmap bitmap = gfx::makeScreenBitmap(gfx::copyToImage(gfx::wrapRows(*picture)), scale);
    return shadows->emplace(key, bitmap).first->second;
}

// The tag mark, loaded once; an invalid bitmap when the file cannot be read.
const wxBitmap& tagMark() {
    static const wxBitmap* mark = new wxBitmap(gfx::loadIconBitmap(kTagMarkFile));
    return *mark;
}

// The shadow of a dw x dh picture at (x, y): two parts of the box's shadow that meet in the
// middle, so that it follows the picture's own size.
void drawShadow(wxDC& dc, const AlbumGroup& group, int x, int y, int dw, int dh) {
    const int boxWidth = int(group.thumbWidth), boxHeight = int(group.thumbHeight);
    const int border = int(kShadowBorder);
    const wxBitmap& shadow = shadowBitmap(group.thumbWidth, group.thumbHeight, gfx::deviceScale(dc));
    if (dw == boxWidth) {
        const int half = dh / 2;
        gfx::drawBitmapPart(dc, shadow, wxRect(0, 0, boxWidth + 2 * border, half + border), x - kShadowLeft,
                            y - kShadowAbove);
        gfx::drawBitmapPart(dc, shadow, wxRect(0, boxHeight - half + border, boxWidth + 2 * border, half + border),
                            x - kShadowLeft, y - kShadowAbove + half + border);
    } else {
        const int half = dw / 2;
        gfx::drawBitmapPart(dc, shadow, wxRect(0, 0, half + border, boxHeight + 2 * border), x - kShadowLeft,
                            y - kShadowAbove);
        gfx::drawBitmapPart(dc, shadow, wxRect(boxWidth - half + border, 0, half + border, boxHeight + 2 * border),
                            x - kShadowLeft + half + border, y - kShadowAbove);
    }
}

// A five-pointed star of side `size` (logical pixels) at a density, anti-aliased on a
// transparent ground; one per size and density, kept.
const wxBitmap& starBitmap(int logicalSize, int scale) {
    static auto* stars = new std::map<std::pair<int, int>, wxBitmap>;
    const std::pair<int, int> key(logicalSize, scale);
    auto found = stars->find(key);
    if (found != stars->end()) return found->second;
    const int size = logicalSize * scale;
    wxImage image(size, size);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), size * size, 0);
    {
        std::unique_ptr<wxGraphicsContext> context(wxGraphicsContext::Create(image));
        wxGraphicsPath path = context->CreatePath();
        const double middle = size / 2.0, outer = size / 2.0 - 0.5, inner = outer * 0.45;
        for (int corner = 0; corner < 2 * kStarPoints; ++corner) {
            const double angle = M_PI * corner / kStarPoints - M_PI / 2;
            const double radius = corner % 2 ? inner : outer;
            const double px = middle + radius * std::cos(angle), py = middle + 0.5 + radius * std::sin(angle);
            if (corner == 0)
                path.MoveToPoint(px, py);
            else
                path.AddLineToPoint(px, py);
        }
        path.CloseSubpath();
        context->SetBrush(wxBrush(kStarFill));
        context->SetPen(wxPen(kStarOutline, scale));
        context->DrawPath(path);
    }
    wxBitmap star(image);
    star.SetScaleFactor(scale);
    return stars->emplace(key, star).first->second;
}

// The rating's stars in a row at the picture's top-left corner.
void drawStars(wxDC& dc, int rating, int x, int y, int dw, int dh) {
    if (rating <= 0) return;
    int size = std::clamp(std::min(dw, dh) / 10, kSmallestStar, kLargestStar);
    size = std::min(size, (dw - 2 * kStarInset) / gfx::kMostStars);
    if (size < kSmallestStar || dh < size + 2 * kStarInset) return;
    const wxBitmap& star = starBitmap(size, gfx::deviceScale(dc));
    for (int i = 0; i < rating; ++i) gfx::drawBitmap(dc, star, x + kStarInset + i * size, y + kStarInset, true);
}

void drawSelectionFrame(wxDC& dc, int x, int y, int dw, int dh) {
    gfx::outlineRect(dc, wxRect(x - 1, y - 1, dw + 2, dh + 2), album_colours::kSelectionOuter);
    gfx::outlineRect(dc, wxRect(x, y, dw, dh), album_colours::kSelectionMiddle);
    gfx::outlineRect(dc, wxRect(x + 1, y + 1, dw - 2, dh - 2), album_colours::kSelectionInner);
}

}  // namespace

void scaleThumbnail(AlbumItem& item, const wxSize& drawn, int scale) {
    catalog::FileEntry* entry = item.entry;
    if (!entry || !entry->picture) return;
    item.scaled = gfx::scaleBilinear(gfx::wrapRows(*entry->picture), drawn.GetWidth() * scale, drawn.GetHeight() * scale);
    item.sourceWidth = uint32_t(entry->picture->width);
    entry->picture.reset();
}

// The drawn size is set here, on the GUI thread, which alone reads it.
void makeDeviceBitmap(AlbumItem& item, int scale) {
    wxASSERT(wxIsMainThread());
    if (!item.scaled.IsOk()) return;
    item.drawnWidth = uint32_t(item.scaled.GetWidth() / scale);
    item.drawnHeight = uint32_t(item.scaled.GetHeight() / scale);
    item.bitmap = std::make_unique<wxBitmap>(gfx::makeScreenBitmap(item.scaled, scale));
    item.scaled = wxImage();
}

std::unique_ptr<common::PixelBuffer> makeShadowPicture(uint32_t logicalWidth, uint32_t logicalHeight, int scale) {
    const uint32_t border = kShadowBorder * uint32_t(scale);
    const uint32_t boxWidth = logicalWidth * uint32_t(scale), boxHeight = logicalHeight * uint32_t(scale);
    const int32_t width = int32_t(boxWidth + 2 * border), height = int32_t(boxHeight + 2 * border);
    common::PixelBuffer box(width, height);
    const wxColour& canvas = gfx::canvasColour();
    for (int32_t i = 0; i < height; ++i) {
        uint8_t* pixel = box.pixels + size_t(i) * size_t(box.stride);
        for (int32_t j = 0; j < width; ++j, pixel += 3) {
            bool inside = j > int32_t(border) && j < int32_t(boxWidth + border) && i > int32_t(border) &&
                          i < int32_t(boxHeight + border);
            pixel[0] = inside ? 0 : canvas.Blue();
            pixel[1] = inside ? 0 : canvas.Green();
            pixel[2] = inside ? 0 : canvas.Red();
        }
    }
    auto blurred = std::make_unique<common::PixelBuffer>(width, height);
    transform::GaussianBlur().blur(nullptr, box, *blurred, kShadowSigma * float(scale));
    return blurred;
}

wxPoint itemPicturePosition(const AlbumGroup& group, const AlbumItem& item, int origin) {
    const uint32_t column = item.index % group.columns, row = item.index / group.columns;
    const int x = int((group.thumbWidth - item.drawnWidth) / 2 + column * group.cellWidth + AlbumGroup::kLeftMargin);
    const int y = int((group.thumbHeight - item.drawnHeight) / 2) + int(row) * group.rowHeight + group.headerHeight +
                  origin;
    return wxPoint(x, y);
}

StripBuffer::StripBuffer(wxDC& target, int width, int top, int bottom, AlbumGroup& group)
    : target_(target), width_(width), top_(top), bottom_(bottom), group_(group) {
    // At the target's density, so that text and thumbnails keep every device pixel.
    bitmap_ = gfx::makeScreenBitmap(width_, height(), gfx::deviceScale(target));
    dc_.SelectObject(bitmap_);
    gfx::clear(dc_, gfx::canvasColour());
}

StripBuffer::~StripBuffer() { finish(); }

void StripBuffer::finish() {
    if (finished_) return;
    finished_ = true;
    target_.Blit(0, top_, width_, height(), &dc_, 0, 0);
    dc_.SelectObject(wxNullBitmap);
}

void drawItem(AlbumGroup& group, AlbumItem& item, StripBuffer& strip, int origin) {
    if (!item.bitmap) return;
    const wxPoint at = itemPicturePosition(group, item, origin);
    const int dw = int(item.drawnWidth), dh = int(item.drawnHeight);
    const int d = item.selected ? -kSelectedShift : 0;
    wxDC& dc = strip.dc();
    drawShadow(dc, group, at.x + d, at.y + d, dw, dh);
    const int x = at.x - d, y = at.y - d;
    gfx::drawBitmap(dc, *item.bitmap, x, y);
    const wxBitmap& mark = tagMark();
    if (item.entry && item.entry->tagged() && mark.IsOk())
        gfx::drawBitmap(dc, mark, x + dw - mark.GetWidth(), y + dh - mark.GetHeight(), true);
    if (item.entry) drawStars(dc, item.entry->rating(), x, y, dw, dh);
    if (item.selected) drawSelectionFrame(dc, x, y, dw, dh);
}

void drawHeader(StripBuffer& strip, AlbumGroup& group, int y) {
    wxDC& dc = strip.dc();
    gfx::fillRect(dc, wxRect(kHeaderMargin, y + kBandTop, strip.width() - kHeaderMargin, group.headerHeight - kBandShorter),
                  album_colours::kHeaderBand);
    gfx::drawText(dc, gfx::pathText(group.name), titleFont(), kHeaderMargin, y + kTitleRow, album_colours::kHeaderText);
    const wxString caption = gfx::pathText(group.dateCaption);
    const wxSize measured = gfx::measureText(dc, caption, titleFont(), kCaptionLayout);
    // Our measure has no padding around the text: keep the same margin as on the left.
    gfx::drawText(dc, caption, titleFont(), strip.width() - kHeaderMargin - measured.GetWidth(), y + kTitleRow,
                  album_colours::kHeaderText);
    gfx::drawText(dc, gfx::pathText(group.path), pathFont(), kHeaderMargin, y + kPathRow, album_colours::kHeaderText);
}

void fillBelow(wxDC& dc, int y, const wxString& notice) {
    const wxSize size = dc.GetSize();
    if (y >= size.GetHeight()) return;
    const int width = size.GetWidth() - album_scrollbar::kWidth;
    gfx::fillRect(dc, wxRect(0, y, width, size.GetHeight() - y), gfx::canvasColour());
    int row = y + kNoticeTop;
    for (const wxString& line : wrappedLines(dc, notice, noticeFont(), width - 2 * kNoticeMargin)) {
        gfx::drawText(dc, line, noticeFont(), kNoticeMargin, row, album_colours::kHeaderText);
        row += gfx::measureText(dc, line, noticeFont(), kCaptionLayout).GetHeight() + kNoticeLineGap;
    }
}

}  // namespace album
