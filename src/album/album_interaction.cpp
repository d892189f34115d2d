#include "album/album_canvas.h"

// Mouse, keys, the timer, the fader and the drop target come here.
void AlbumCanvas::bindInteractionEvents() {}
