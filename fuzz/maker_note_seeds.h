#pragma once

#include <string>

// Writes one APP1 payload per maker-note layout into payloadFolder, and the same payload in a
// small JPEG file into headFolder; returns how many were written.
int writeMakerNoteSeeds(const std::string& payloadFolder, const std::string& headFolder);
