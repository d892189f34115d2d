#include "app/copy_target.h"

#include <wx/filedlg.h>

#include <climits>
#include <cstdlib>

#include "catalog/library.h"
#include "catalog/file_entry.h"
#include "gfx/path_text.h"
#include "image/picture_copy.h"

namespace app {

namespace {

constexpr const char* kDialogTitle = "Save a Copy";
constexpr const char* kFileTypes = "JPEG pictures (*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG pictures (*.png)|*.png";
// In the order of the file types.
constexpr const char* kTypeExtensions[] = {".jpg", ".png"};
constexpr const char* kCopySuffix = " copy.jpg";

// The path as the file system resolves it: its folder's links followed, the name as it is;
// the path itself when the folder does not exist.
std::string resolvedPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved)) return path;
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string base = resolved;
    return base == "/" ? "/" + name : base + "/" + name;
}

// The file itself, when it is a link, as it resolves; else as resolvedPath gives it.
std::string resolvedFile(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : resolvedPath(path);
}

}  // namespace

std::string chooseCopyTargetWithDialog(wxWindow* parent, const std::string& folder, const std::string& name) {
    wxFileDialog dialog(parent, kDialogTitle, gfx::pathText(folder), gfx::pathText(name), kFileTypes,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return std::string();
    std::string path = gfx::pathBytes(dialog.GetPath());
    image::picture_copy::Format format;
    const int type = dialog.GetFilterIndex();
    if (!image::picture_copy::formatOf(path, format) && path.rfind('.') <= path.rfind('/') && type >= 0 && type < 2)
        path += kTypeExtensions[type];
    return path;
}

std::string copyNameFor(const std::string& path) {
    std::string name = catalog::lastPathComponent(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name + kCopySuffix;
}

std::string refusedCopyTarget(const std::string& target, const std::string& shownPicture, catalog::Library& library,
                              const std::string& catalogueFolder) {
    const std::string resolved = resolvedFile(target);
    if (resolved == resolvedFile(shownPicture)) return "it is the picture's own file";
    if (resolvedPath(resolved).rfind(resolvedFile(catalogueFolder) + "/", 0) == 0) return "it is a file of the catalogue";
    // Only pictures of the same name can be the same file; links aside, that spares resolving
    // every path of the library.
    const std::string name = catalog::lastPathComponent(resolved);
    for (const catalog::Album* album : library.albums())
        for (const catalog::FileEntry* entry : album->files)
            if ((entry->name == name || entry->name == catalog::lastPathComponent(target)) &&
                resolvedFile(entry->path) == resolved)
                return "it is a picture of the catalogue";
    return std::string();
}

}  // namespace app
