#pragma once

#include <string>

namespace common {

// Folder of the catalogue and the console log: $XDG_DATA_HOME/Lumavista, or
// ~/.local/share/Lumavista when XDG_DATA_HOME is unset, empty or not absolute.
std::string catalogFolder();

// Folder of the user's settings: $XDG_CONFIG_HOME/Lumavista, or ~/.config/Lumavista when
// XDG_CONFIG_HOME is unset, empty or not absolute.
std::string settingsFolder();

// Creates a folder and its missing parents (mode 0755). True when the folder exists afterwards.
bool makeFolders(const std::string& path);

// Folder of the program's icon files: <exe dir>/icons, else the installed
// <exe dir>/../share/lumavista/icons. Ends with a slash, so that a file name can be appended.
std::string iconFolder();

// Folder holding the running executable (no trailing slash).
std::string executableFolder();

}  // namespace common
