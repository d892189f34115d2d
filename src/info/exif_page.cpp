#include "info/exif_page.h"

#include <new>
#include <vector>

#include "browser/picture_file.h"
#include "catalog/file_entry.h"
#include "decode/exif/read_exif.h"

namespace info {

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

// Reads the head of the entry's file, as far as its EXIF segment and frame header go, and
// groups its properties; false when the file cannot be opened or is no regular file.
bool readExifProperties(catalog::FileEntry& entry) {
    std::vector<uint8_t> head;
    try {
        if (!browser::readPictureHead(entry.path, head)) return false;
    } catch (const std::bad_alloc&) {
        return false;  // a head the memory cannot hold counts as a file that is not available
    }
    exif::ReadExif(entry, head.data(), head.size());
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

void ExifPage::showPicture(catalog::FileEntry* picture) {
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

void ExifPage::appendGroups(const catalog::FileEntry& picture) {
    const wxTreeItemId root = GetRootItem();
    const int images = GetImageList()->GetImageCount();
    int image = kFirstGroupImage;
    for (const catalog::ExifGroup& group : picture.exifProperties) {
        // Groups past the pictures of the list show none.
        const wxTreeItemId groupItem =
            AppendItem(root, wxString::FromUTF8(exif::exifTextToUtf8(group.label)), image < images ? image : -1);
        SetItemBold(groupItem);
        for (const auto& [label, value] : group.items)
            AppendItem(groupItem, wxString::FromUTF8(exif::exifTextToUtf8(label + " : " + value)), kPropertyImage);
        ++image;
    }
}

}  // namespace info
