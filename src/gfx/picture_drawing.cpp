/*
 * Paints the visible part of a picture and its margins, through cairo where the device context has
 * it and through plain wx drawing otherwise. PictureRenderer::draw works in logical pixels until
 * it knows the region that shows, then multiplies by the view's scale and lets scalePicture fill a
 * frame for drawFrame to copy out. A bicubic frame is kept with its picture, size and region and
 * reused while these cover the request; a nearest-neighbour frame is made anew for each draw.
 */
#include "gfx/picture_drawing.h"

#include <wx/bitmap.h>
#include <wx/graphics.h>

#include <cairo.h>

#include <algorithm>

namespace gfx {
namespace {

// The cairo context behind a device context, or null where the toolkit draws otherwise.
cairo_t* cairoOf(wxDC& dc) {
    wxGraphicsContext* context = dc.GetGraphicsContext();
    // GetNativeContext returns an untyped pointer, so the cast below holds only once the renderer
    // is known to be cairo's.
    if (!context || context->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer()) return nullptr;
    return static_cast<cairo_t*>(context->GetNativeContext());
}

void drawFrameThroughImage(wxDC& dc, const ScaledFrame& frame, const wxRect& part, const wxPoint& at, int scale) {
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
    wxBitmap bitmap(image);
    // Makes the bitmap take up part.width / scale logical pixels, the same area as the cairo path
    // fills.
    bitmap.SetScaleFactor(scale);
    dc.DrawBitmap(bitmap, at);
}

wxRect scaled(const wxRect& rect, int scale) {
    return wxRect(rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale);
}

}  // namespace

void drawFrame(wxDC& dc, const ScaledFrame& frame, const wxRect& part, const wxPoint& at, int scale) {
    if (part.width <= 0 || part.height <= 0) return;
    cairo_t* cairo = cairoOf(dc);
    if (!cairo) {
        drawFrameThroughImage(dc, frame, part, at, scale);
        return;
    }
    // The frame's 0x00RRGGBB words are cairo's 24-bit layout, so the screen copy reads them as
    // they are.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(frame.pixels.data()));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        data, CAIRO_FORMAT_RGB24, frame.width, frame.height, frame.width * int(sizeof(uint32_t)));
    // The frame's pixels are the device's: cairo maps `scale` of them on one logical pixel.
    cairo_surface_set_device_scale(surface, scale, scale);
    cairo_save(cairo);
    // Shifts the frame so that its pixel part.x lands on at.x: with part.x 30, scale 2 and at.x 0
    // the frame starts at -15.
    cairo_set_source_surface(cairo, surface, at.x - double(part.x) / scale, at.y - double(part.y) / scale);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cairo, at.x, at.y, double(part.width) / scale, double(part.height) / scale);
    cairo_fill(cairo);
    cairo_restore(cairo);
    // The surface borrows the frame's memory, so it must not outlive this call; the restore above
    // has already dropped the context's reference to it.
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
    // DrawRectangle outlines with the pen, so the pen takes the fill colour too.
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
    // The margins are painted by now, so a missing picture still gets those its placement asks
    // for.
    if (!picture || region.IsEmpty()) return;
    // Must be taken before region moves to the picture's own coordinates on the next line.
    const wxPoint at = region.GetTopLeft() - view.viewStart;
    region.Offset(-placement.dx, -placement.dy);
    // From here on in device pixels: the picture scaled to them, drawn pixel for pixel.
    const int s = std::max(view.scale, 1);
    const wxRect device = scaled(region, s);
    const int32_t dw = placement.dw * s, dh = placement.dh * s;
    if (sampling == Sampling::Nearest) {
        // Uses a frame of its own, so the kept bicubic one survives fast drawing.
        scalePicture(*picture, dw, dh, device, sampling, fastFrame_);
        drawFrame(dc, fastFrame_, wxRect(wxPoint(0, 0), device.GetSize()), at, s);
        return;
    }
    if (!keptFrameCovers(picture, dw, dh, device)) {
        scalePicture(*picture, dw, dh, device, sampling, keptFrame_);
        keptPicture_ = picture;
        keptWidth_ = dw;
        keptHeight_ = dh;
        keptRegion_ = device;
    }
    // The kept frame may be larger than the request: if it starts at x 200 and device at 260, the
    // copy starts at its column 60.
    drawFrame(dc, keptFrame_, wxRect(device.GetTopLeft() - keptRegion_.GetTopLeft(), device.GetSize()), at, s);
}

bool PictureRenderer::keptFrameCovers(const std::shared_ptr<const PictureBitmap>& picture, int32_t dw, int32_t dh,
                                      const wxRect& region) const {
    // Neither owner ordering before the other means the same shared picture, tested without
    // locking or keeping it alive. An expired or never set picture matches nothing, not even null.
    const bool samePicture = !keptPicture_.expired() && !keptPicture_.owner_before(picture) &&
                             !picture.owner_before(keptPicture_);
    return samePicture && keptWidth_ == dw && keptHeight_ == dh && keptRegion_.Contains(region);
}

void PictureRenderer::forget() {
    // An empty keptPicture_ alone makes keptFrameCovers fail, so the kept size and region can
    // stay.
    keptPicture_.reset();
    keptFrame_ = ScaledFrame();
    fastFrame_ = ScaledFrame();
}

}  // namespace gfx
