// The maker table: which maker-note reader and rule a Make leads to. A row without a reader
// makes the parse warn that the note is not supported (see maker_notes.h for adding one).
#include "decode/exif/exif_reader.h"

namespace exif {

const MakerDef kMakers[] = {
    {0, "unknown", nullptr, nullptr},
    {1, "canon", nullptr, nullptr},
    {2, "olympus", nullptr, nullptr},
    {3, "fujifilm", nullptr, nullptr},
    {4, "nikon", nullptr, nullptr},
    {5, "casio", nullptr, nullptr},
    {6, "minolta", nullptr, nullptr},
    {7, "sanyo", nullptr, nullptr},
    {8, "asahi", nullptr, nullptr},
    {9, "pentax", nullptr, nullptr},  // the asahi reader and rule
    {10, "leica", nullptr, nullptr},
    {11, "panasonic", nullptr, nullptr},
    {-1, nullptr, nullptr, nullptr},
};

}  // namespace exif
