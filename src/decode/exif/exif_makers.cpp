// The maker table: which maker-note reader and rule a Make leads to. A row without a reader
// makes the parse warn that the note is not supported (see maker_notes.h for adding one).
#include "decode/exif/exif_reader.h"
#include "decode/exif/makers/makers.h"

namespace exif {

const MakerDef kMakers[] = {
    {0, "unknown", nullptr, nullptr},
    {1, "canon", applyCanonRule, readCanonNote, canonRecordFits, canonNoteWrittenAt},
    {2, "olympus", applyOlympusRule, readOlympusNote},
    {3, "fujifilm", applyFujifilmRule, readFujifilmNote},
    {4, "nikon", applyNikonRule, readNikonNote},
    {5, "casio", nullptr, readCasioNote},
    {6, "minolta", applyMinoltaRule, readMinoltaNote},
    {7, "sanyo", applySanyoRule, readSanyoNote},
    {8, "asahi", applyAsahiRule, readAsahiNote},
    {9, "pentax", applyAsahiRule, readAsahiNote},  // Asahi's later name, the same notes
    {10, "leica", applyLeicaRule, readLeicaNote},
    {11, "panasonic", applyPanasonicRule, readPanasonicNote},
    {-1, nullptr, nullptr, nullptr},
};

}  // namespace exif
