#include "album/album_scrollbar.h"

#include <algorithm>
#include <cstring>

#include "gfx/colours.h"
#include "gfx/icons.h"

namespace album {

namespace album_scrollbar {
namespace {

constexpr const char* kStripFile = "vista3.gif";
// Rows of the slices in the strip picture.
constexpr int kTopCapRows = 14;
constexpr int kUpperTrackRow = 14;
constexpr int kMarkRow = 41;
constexpr int kMarkRows[] = {0, 2, 4};  // of the mark slice, which is five rows high
constexpr int kLowerTrackRow = 46;
constexpr int kBottomCapRow = 54;
constexpr int kBottomCapRows = 70;
constexpr int kKnobRow = 124;
constexpr int kKnobRows = 42;
// The knob slice starts this many rows below the knob position.
constexpr int kKnobOffset = 12;
constexpr int kKnobHalf = 21;
// Rows below the knob position that must stay above the bottom cap.
constexpr int kKnobReach = kKnobOffset + kKnobRows - 2;
constexpr int kStripHeight = kKnobRow + kKnobRows;
// The mark moves over the track less its own rows.
constexpr int kMarkTravelRows = kCapRows + 2;

// The column being composed, written row after row from the top; rows past its bottom are
// dropped.
class Column {
public:
    Column(const wxImage& strip, int height) : strip_(strip), image_(kWidth, std::max(height, 1), false) {}

    int next() const { return next_; }
    bool full() const { return next_ >= image_.GetHeight(); }
    void copy(int stripRow, int count = 1) {
        for (int i = 0; i < count && !full(); ++i, ++next_) std::memcpy(row(next_), stripRow_(stripRow + i), kRowBytes);
    }
    void repeat(int stripRow, int count) {
        for (int i = 0; i < count && !full(); ++i, ++next_) std::memcpy(row(next_), stripRow_(stripRow), kRowBytes);
    }
    // The knob over what is composed: every pixel but those of the mask colour.
    void layKnob(int top) {
        const bool masked = strip_.HasMask();
        const uint8_t mask[3] = {strip_.GetMaskRed(), strip_.GetMaskGreen(), strip_.GetMaskBlue()};
        for (int i = 0; i < kKnobRows; ++i) {
            const int y = top + i;
            if (y < 0 || y >= image_.GetHeight()) continue;
            const uint8_t* in = stripRow_(kKnobRow + i);
            uint8_t* out = row(y);
            for (int x = 0; x < kWidth; ++x, in += 3, out += 3)
                if (!masked || std::memcmp(in, mask, 3) != 0) std::memcpy(out, in, 3);
        }
    }
    wxImage& image() { return image_; }

private:
    static constexpr size_t kRowBytes = size_t(kWidth) * 3;
    uint8_t* row(int y) { return image_.GetData() + size_t(y) * kRowBytes; }
    const uint8_t* stripRow_(int y) const { return strip_.GetData() + size_t(y) * kRowBytes; }

    const wxImage& strip_;
    wxImage image_;
    int next_ = 0;
};

}  // namespace

const wxImage& stripImage() {
    static const wxImage* strip = [] {
        wxImage image = gfx::loadIconImage(kStripFile);
        if (image.IsOk() && (image.GetWidth() != kWidth || image.GetHeight() < kStripHeight)) image = wxImage();
        return new wxImage(image);
    }();
    return *strip;
}

int markPosition(int height, int32_t totalHeight, int32_t scrollPosition) {
    if (totalHeight <= height || height <= kMarkTravelRows) return 0;
    // In 64 bits: a long library times a tall window overflows 32.
    return int(int64_t(height - kMarkTravelRows) * std::max(scrollPosition, 0) / (int64_t(totalHeight) - height));
}

int knobPosition(int height, int32_t knobDelta) {
    int knob = (height - kCapRows) / 2 + knobDelta - kKnobHalf;
    if (knob < 0) knob = 0;
    if (knob + kKnobReach > height - kBottomCapRows) knob = height - kBottomCapRows - kKnobReach;
    return knob;
}

wxImage composeScrollbar(const wxImage& strip, int height, int mark, int knob) {
    if (!strip.IsOk()) {
        wxImage cleared(kWidth, std::max(height, 1), false);
        const wxColour& canvas = gfx::canvasColour();
        cleared.SetRGB(wxRect(0, 0, kWidth, cleared.GetHeight()), canvas.Red(), canvas.Green(), canvas.Blue());
        return cleared;
    }
    Column column(strip, height);
    const int trackRows = std::max(height - kCapRows, 0);
    column.copy(0, kTopCapRows);
    const int upper = std::clamp(mark, 0, trackRows);
    column.repeat(kUpperTrackRow, upper);
    int markRows = 0;
    for (int markRow : kMarkRows)
        if (upper + markRows < trackRows) column.copy(kMarkRow + markRow), ++markRows;
    column.repeat(kLowerTrackRow, trackRows - upper - markRows);
    column.copy(kBottomCapRow, kBottomCapRows);
    column.layKnob(knob + kKnobOffset);
    return column.image();
}

}  // namespace album_scrollbar

}  // namespace album
