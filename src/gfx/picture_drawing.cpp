#include "gfx/picture_drawing.h"

#include <wx/bitmap.h>
#include <wx/graphics.h>

#include <cairo.h>

namespace gfx {
namespace {

// The cairo context behind a device context, or null where the toolkit draws otherwise.
cairo_t* cairoOf(wxDC& dc) {
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (!context || context->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer()) return nullptr;
    return static_cast<cairo_t*>(context->GetNativeContext());
}

void drawFrameThroughImage(wxDC& dc, const ScaledFrame& frame, const wxRect& part, const wxPoint& at) {
    wxImage image(part.width, part.height, false);
    unsigned char* out = image.GetData();
    for (int32_t y = 0; y < part.height; ++y) {
        const uint32_t* row = &frame.pixels[size_t(part.y + y) * frame.width + part.x];
        for (int32_t x = 0; x < part.width; ++x, out += 3) {
            out[0] = uint8_t(row[x] >> 16);
            out[1] = uint8_t(row[x] >> 8);
            out[2] = uint8_t(row[x]);
        }
    }
    dc.DrawBitmap(wxBitmap(image), at);
}

}  // namespace

void drawFrame(wxDC& dc, const ScaledFrame& frame, const wxRect& part, const wxPoint& at) {
    if (part.width <= 0 || part.height <= 0) return;
    cairo_t* cairo = cairoOf(dc);
    if (!cairo) {
        drawFrameThroughImage(dc, frame, part, at);
        return;
    }
    // The frame's 0x00RRGGBB words are cairo's 24-bit layout, so the screen copy reads them as
    // they are.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(frame.pixels.data()));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        data, CAIRO_FORMAT_RGB24, frame.width, frame.height, frame.width * int(sizeof(uint32_t)));
    cairo_save(cairo);
    cairo_set_source_surface(cairo, surface, at.x - part.x, at.y - part.y);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cairo, at.x, at.y, part.width, part.height);
    cairo_fill(cairo);
    cairo_restore(cairo);
    cairo_surface_destroy(surface);
}

void fillRectangles(wxDC& dc, const std::vector<wxRect>& rectangles, const wxColour& colour) {
    if (cairo_t* cairo = cairoOf(dc)) {
        cairo_save(cairo);
        cairo_set_source_rgb(cairo, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0);
        for (const wxRect& r : rectangles)
            if (r.width > 0 && r.height > 0) cairo_rectangle(cairo, r.x, r.y, r.width, r.height);
        cairo_fill(cairo);
        cairo_restore(cairo);
        return;
    }
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour, 1));
    for (const wxRect& r : rectangles)
        if (r.width > 0 && r.height > 0) dc.DrawRectangle(r);
}

void PictureRenderer::draw(wxDC& dc, const std::shared_ptr<const PictureBitmap>& picture,
                           const PicturePlacement& placement, const ScrolledView& view, Sampling sampling,
                           const wxColour& margin) {
    std::vector<wxRect> margins = marginRectangles(placement, view.window);
    for (wxRect& r : margins) r.Offset(-view.viewStart);
    fillRectangles(dc, margins, margin);
    // The visible part of the scaled picture, in its own coordinates.
    wxRect region = wxRect(view.viewStart, view.client).Intersect(
        wxRect(placement.dx, placement.dy, placement.dw, placement.dh));
    if (!picture || region.IsEmpty()) return;
    const wxPoint at = region.GetTopLeft() - view.viewStart;
    region.Offset(-placement.dx, -placement.dy);
    if (sampling == Sampling::Nearest) {
        scalePicture(*picture, placement.dw, placement.dh, region, sampling, fastFrame_);
        drawFrame(dc, fastFrame_, wxRect(wxPoint(0, 0), region.GetSize()), at);
        return;
    }
    if (!keptFrameCovers(picture, placement, region)) {
        scalePicture(*picture, placement.dw, placement.dh, region, sampling, keptFrame_);
        keptPicture_ = picture;
        keptWidth_ = placement.dw;
        keptHeight_ = placement.dh;
        keptRegion_ = region;
    }
    drawFrame(dc, keptFrame_, wxRect(region.GetTopLeft() - keptRegion_.GetTopLeft(), region.GetSize()), at);
}

bool PictureRenderer::keptFrameCovers(const std::shared_ptr<const PictureBitmap>& picture,
                                      const PicturePlacement& placement, const wxRect& region) const {
    const bool samePicture = !keptPicture_.expired() && !keptPicture_.owner_before(picture) &&
                             !picture.owner_before(keptPicture_);
    return samePicture && keptWidth_ == placement.dw && keptHeight_ == placement.dh && keptRegion_.Contains(region);
}

void PictureRenderer::forget() {
    keptPicture_.reset();
    keptFrame_ = ScaledFrame();
    fastFrame_ = ScaledFrame();
}

}  // namespace gfx
