#pragma once

// The motifs the pictures are made of, each drawn on a 48-unit design grid; a picture of
// another size scales the grid, and outlines stay one pixel wide.

#include "shapes.h"

namespace artwork {

constexpr double kGrid = 48;

void drawFolder(const Picture& picture, bool open);
void drawCamera(const Picture& picture);
// A landscape (sky, sun, two hills) inside the rectangle, with a white mat around it.
void drawFramedLandscape(const Picture& picture, double x, double y, double w, double h, double mat);
void drawPencil(const Picture& picture);
// An arrow that comes up on the right and points to the left at the top.
void drawCurvedArrowLeft(const Picture& picture);
void drawPlayTriangle(const Picture& picture);
void drawCheckMark(const Picture& picture);
void drawCross(const Picture& picture);
void drawPlusBadge(const Picture& picture, double cx, double cy, double radius);
// A green disc with a white arrow pointing down, into the picture it stands on.
void drawDownArrowBadge(const Picture& picture, double cx, double cy, double radius);
void drawGear(const Picture& picture);
void drawInfo(const Picture& picture);
void drawCalendar(const Picture& picture);
void drawBookmark(const Picture& picture);
void drawBullet(const Picture& picture);
void drawChip(const Picture& picture);
void drawAssortment(const Picture& picture);

}  // namespace artwork
