#pragma once

#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/library_observer.h"
#include "common/pixel_buffer.h"
#include "gfx/picture_bitmap.h"
#include "gfx/picture_drawing.h"
#include "image/filter_preview.h"

namespace catalog {
class FileEntry;
}  // namespace catalog

namespace image {

class PicturePrefetch;
class ImageHost;

// The pictures of the image view: slot 0 the current picture, slot 1 the preview. Pictures are
// shared read-only with the cache of pictures decoded ahead.
class CanvasBitmaps {
public:
    using Bitmap = std::shared_ptr<const gfx::PictureBitmap>;
    enum Slot { kCurrent = 0, kPreview = 1 };

    explicit CanvasBitmaps(wxWindow* owner) : owner(owner), slots(2) {}

    wxWindow* owner;
    std::vector<Bitmap> slots;
    gfx::PictureRenderer renderer;
};

// The image view: one catalogue picture at a time, fitted to the window on a light margin,
// panned with the left button and zoomed with the right. Every repaint request is drawn twice:
// a fast nearest-neighbour frame, then a high-quality bicubic one (drags get only the fast one).
// It also holds the picture the filter panel works on: a copy of the current picture, a preview
// shown in its place, kept or dropped. Nothing is ever written to the picture file. When the
// library lets its picture go, the view lets it go too and goes back to the album view.
class ImageCanvas : public wxScrolledWindow, public FilterPreview, private catalog::LibraryObserver {
public:
    enum DisplayState { NoPicture = 0, Picture = 1, Preview = 2, Kept = 3 };

    ImageCanvas();
    ImageCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);
    ~ImageCanvas() override;

    // Loads and fits a picture. A null entry, or the entry loaded last, keeps what is shown
    // (zoom, scroll position, preview, kept changes). A file that cannot be shown leaves the
    // canvas with no picture. Does not repaint.
    virtual void setPicture(catalog::FileEntry* entry);
    // The filter panel's picture, preview, and the generation that changes with every picture
    // loaded.
    std::unique_ptr<common::PixelBuffer> currentPicture() override;
    void showPreview(const common::PixelBuffer& buffer) override;
    void keepPreview() override;
    void cancelPreview() override;
    unsigned pictureGeneration() const override { return generation_; }
    void filterEnded() override;

    // A copy of the picture as it is shown: the preview while there is one, else the current
    // picture with the changes kept (red, green, blue, rows packed); null with no picture.
    std::unique_ptr<common::PixelBuffer> shownPicture() const;
    // Whether kept changes are shown that no copy holds yet; showing another picture drops them
    // and says so in the status bar.
    bool hasUnsavedChanges() const { return unsavedChanges_; }
    // A copy of the picture as shown has been written.
    void changesSaved() { unsavedChanges_ = false; }

    // The zoom at which the picture fits the window less a 21-pixel margin, if zoom is smaller
    // than that; else zoom.
    double fitZoom(double zoom) const;
    // The zoom at which the picture fits the window as it is now, whatever the zoom was.
    void fitToWindow();

    // Beyond the basic view: the host the keys reach, the albums whose pictures it shows, and
    // pictures to decode ahead.
    void setHost(ImageHost* host) { host_ = host; }
    void setLibrary(catalog::AlbumList* library);
    void prefetch(const std::vector<catalog::FileEntry*>& entries);
    // Sets the zoom (never below the fit) keeping the picture point under `anchor` (window
    // coordinates) in place.
    void zoomAround(double zoom, const wxPoint& anchor);
    // How long the view is away before what it holds for showing goes, in milliseconds: a
    // glance at the album view and back keeps the pictures decoded ahead.
    static constexpr int kReleaseDelay = 3000;
    // The frame shows another view instead: a little later the pictures decoded ahead and the
    // scaled frames go, unless the view is shown again first, so that a glance at the album view
    // costs no decoding. The picture shown, its preview and its kept changes stay.
    void viewLeft();
    void viewShown();
    // What viewLeft lets go after its delay, at once.
    void releaseHiddenMemory();
    bool releasePending() const { return releaseTimer_.IsRunning(); }

    // Paints the view as it stands on dc, in window coordinates: the paint handler's drawing.
    // Without a picture that is the failure's message, if there is one.
    void drawView(wxDC& dc, gfx::Sampling sampling);

    // Read access for the frame and the tests.
    DisplayState displayState() const { return state_; }
    double zoom() const { return zoom_; }
    bool fastDraw() const { return fastDraw_; }
    bool dragging() const { return dragging_; }
    catalog::FileEntry* picture() const { return lastPicture_; }
    // "Cannot show NAME: REASON" when the picture last given could not be shown; else empty.
    const std::string& failure() const { return failure_; }
    // Size of the current picture; 0 x 0 without one.
    wxSize pictureSize() const;
    // The pictures decoded ahead, made on first use.
    PicturePrefetch& prefetcher();

private:
    // Zero or negative zooms never come out, whatever a window smaller than the margins gives.
    static constexpr double kSmallestZoom = 1e-3;

    void onEraseBackground(wxEraseEvent& event);
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onMouseButton(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onWheel(wxMouseEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onReleaseTimer(wxTimerEvent& event);

    void loadPicture(catalog::FileEntry* entry, std::string& reason);
    // The failure's message, centred on the empty view.
    void drawFailure(wxDC& dc);
    // Says in the status bar that the kept changes of the picture shown go unsaved.
    void tellChangesDropped();
    // No picture: nothing shown, nothing remembered.
    void forgetPicture();
    void albumChanged(catalog::Album& album, const catalog::PictureChanges& changes) override;
    void albumRemoved(catalog::Album& album) override;
    // The picture went from the library: the view lets it go and the album view comes back.
    void dropPicture();
    void pressButton(const wxPoint& position);
    void releaseButton();
    void zoomDrag(int y);
    // The host hears of every picture shown and every zoom.
    void tellViewChanged();
    void setVirtualArea(bool repaint);
    const CanvasBitmaps::Bitmap& shownBitmap() const;
    // The largest zoom whose scaled size still fits the scroll range.
    double largestZoom() const;

    double zoom_ = 1.0;
    std::unique_ptr<CanvasBitmaps> bitmaps_;
    DisplayState state_ = NoPicture;
    bool dragging_ = false;
    wxPoint viewStartAtPress_;
    wxPoint pressPosition_;
    wxSize halfSizeAtPress_;
    double zoomAtPress_ = 1.0;
    bool fastDraw_ = false;

    // The entry loaded last and its path, so that an entry at a reused address is not taken for
    // the old one.
    catalog::FileEntry* lastPicture_ = nullptr;
    std::string lastPath_;
    std::string failure_;
    unsigned generation_ = 0;
    // What the host was told last.
    struct Told {
        unsigned generation = 0;
        double zoom = 0.0;
        DisplayState state = NoPicture;
    };
    Told told_;
    bool unsavedChanges_ = false;
    ImageHost* host_ = nullptr;
    catalog::AlbumList* library_ = nullptr;
    std::unique_ptr<PicturePrefetch> prefetch_;
    wxTimer releaseTimer_;

    wxDECLARE_DYNAMIC_CLASS(ImageCanvas);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace image
