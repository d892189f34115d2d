#pragma once

#include <functional>
#include <string>

namespace catalog {
class Library;
}  // namespace catalog
class wxWindow;

namespace app {

// Where a copy of the picture shown in the image view may go.

// Asks the user for the copy's file, starting in the folder with the name; the empty string
// when cancelled. The program asks with the toolkit's save dialog; tests answer themselves.
using CopyTargetChooser = std::function<std::string(wxWindow* parent, const std::string& folder, const std::string& name)>;

// The toolkit's save dialog, "Save a Copy", for JPEG or PNG files; a name typed without an
// extension gets the one of the type chosen.
std::string chooseCopyTargetWithDialog(wxWindow* parent, const std::string& folder, const std::string& name);

// The name a copy of the picture at path is offered under: "NAME copy.jpg".
std::string copyNameFor(const std::string& path);

// Why a copy may not be written at target, or empty when it may: picture files are only ever
// read, so neither the picture shown nor any other picture of the library may be replaced, and
// nothing may go into the catalogue's own folder. Paths are compared as the file system
// resolves them, links included.
std::string refusedCopyTarget(const std::string& target, const std::string& shownPicture, catalog::Library& library,
                              const std::string& catalogueFolder);

}  // namespace app
