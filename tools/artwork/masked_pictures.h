#pragma once

#include <string>

namespace artwork {

// The 24 x 166 scrollbar strip of the album view, opaque except around the knob, where it
// shows pure magenta: the colour that becomes transparent in the GIF file.
void drawScrollbarStrip(const std::string& path);
// The tag mark drawn on tagged thumbnails, with all-or-nothing alpha.
void drawTagMark(const std::string& path);

}  // namespace artwork
