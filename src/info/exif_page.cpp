#include "info/exif_page.h"

#include <algorithm>
#include <fstream>
#include <new>

#include "catalog/file_entry.h"
#include "decode/exif/read_exif.h"

namespace {

constexpr int kFontPoints = 7;
constexpr int kPropertyImage = 0;
constexpr int kFirstGroupImage = 1;
constexpr const char* kNoPicture = "No File Info available";
constexpr const char* kNoFile = "File not available";
constexpr const char* kNoExif = "No EXIF Info available";

const wxFont& exifFont() {
    static const wxFont font(wxFontInfo(kFontPoints).Family(wxFONTFAMILY_SWISS).AntiAliased());
    return font;
}

// Reads the entry's file into its file data and groups its properties; false when the file
// cannot be opened. The file data goes once the groups hold their copies of the texts.
bool readExifProperties(FileEntry& entry) {
    std::ifstream file(entry.path, std::ios::binary);
    if (!file) return false;
    const size_t size = size_t(std::max<int32_t>(entry.fileSize, 0));
    // Zeroed, so that a file that has shrunk since indexing leaves no unread bytes; a size the
    // memory cannot hold counts as a file that is not available.
    entry.fileData.reset(new (std::nothrow) uint8_t[size + FileEntry::kFileDataPadding]());
    if (!entry.fileData) return false;
    file.read(reinterpret_cast<char*>(entry.fileData.get()), std::streamsize(size));
    ReadExif(entry);
    entry.fileData.reset();
    return true;
}

}  // namespace

ExifPage::ExifPage(wxWindow* parent)
    : wxTreeCtrl(parent, kId, kPagePosition, kTreePageSize, wxTR_HIDE_ROOT | wxSIMPLE_BORDER, wxDefaultValidator,
                 "treeCtrl") {
    SetIndent(0);
    SetFont(exifFont());
    AssignImageList(makeTreeImages({"16_item.png", "16_camera.png", "16_image.png", "16_misc.png"}));
}

void ExifPage::showPicture(FileEntry* picture) {
    Freeze();
    DeleteAllItems();
    const wxTreeItemId root = AddRoot("All");
    if (!picture) {
        AppendItem(root, kNoPicture);
    } else if (picture->exifProperties.empty() && !readExifProperties(*picture)) {
        AppendItem(root, kNoFile);
    } else {
        if (picture->exifProperties.empty()) AppendItem(root, kNoExif);
        appendGroups(*picture);
    }
    Thaw();
}

void ExifPage::appendGroups(const FileEntry& picture) {
    const wxTreeItemId root = GetRootItem();
    const int images = GetImageList()->GetImageCount();
    int image = kFirstGroupImage;
    for (const ExifGroup& group : picture.exifProperties) {
        // Groups past the pictures of the list show none.
        const wxTreeItemId groupItem =
            AppendItem(root, wxString::FromUTF8(exifTextToUtf8(group.label)), image < images ? image : -1);
        SetItemBold(groupItem);
        for (const auto& [label, value] : group.items)
            AppendItem(groupItem, wxString::FromUTF8(exifTextToUtf8(label + " : " + value)), kPropertyImage);
        ++image;
    }
}
