#include "album/album_canvas.h"

// The paint handler, strips and the scrollbar column come here.
void AlbumCanvas::bindPaintingEvents() {}

void AlbumCanvas::paintRange(wxDC&, int, int, int) {}

void AlbumCanvas::drawScrollbar(wxDC&, bool) {}

void AlbumCanvas::scrollBy(int delta) {
    const wxSize size = GetSize();
    const int32_t old = scrollPosition_;
    setScrollPosition(int64_t(old) + delta);
    if (scrollPosition_ == old) return;
    const wxRect content(0, 0, size.GetWidth() - kScrollbarWidth, size.GetHeight());
    ScrollWindow(0, old - scrollPosition_, &content);
}
