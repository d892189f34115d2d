#include "album/album_canvas.h"

// The paint handler, strips, the scrollbar column and scrolling come here.
void AlbumCanvas::bindPaintingEvents() {}
