#pragma once

#include <wx/string.h>

#include <string>

namespace gfx {

// A file name or path as the toolkit shows it. Paths are the file system's bytes: valid UTF-8
// is read as UTF-8, anything else as Latin-1, so that no name ever shows as an empty text.
wxString pathText(const std::string& bytes);

// The bytes of a path the toolkit gives back (a folder chooser's answer), as the catalogue
// stores them.
std::string pathBytes(const wxString& text);

}  // namespace gfx
