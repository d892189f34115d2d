// The "EXIF" page: the current picture's EXIF properties, one bold item per group.

#include <wx/imaglist.h>

#include <algorithm>
#include <fstream>
#include <new>

#include "catalog/file_entry.h"
#include "decode/exif/read_exif.h"
#include "info/album_info_book.h"
#include "info/info_pages.h"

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

void AlbumInfoBook::buildExifTree() {
    exifTree_ = new wxTreeCtrl(this, kExifTreeId, kPagePosition, kTreePageSize, wxTR_HIDE_ROOT | wxSIMPLE_BORDER,
                               wxDefaultValidator, "treeCtrl");
    exifTree_->SetIndent(0);
    exifTree_->SetFont(exifFont());
    exifTree_->AssignImageList(makeTreeImages({"16_item.png", "16_camera.png", "16_image.png", "16_misc.png"}));
}

void AlbumInfoBook::updateExif() {
    FileEntry* entry = source_->currentEntry();
    exifTree_->Freeze();
    exifTree_->DeleteAllItems();
    const wxTreeItemId root = exifTree_->AddRoot("All");
    if (!entry) {
        exifTree_->AppendItem(root, kNoPicture);
    } else if (entry->exifProperties.empty() && !readExifProperties(*entry)) {
        exifTree_->AppendItem(root, kNoFile);
    } else {
        if (entry->exifProperties.empty()) exifTree_->AppendItem(root, kNoExif);
        appendExifGroups(*entry);
    }
    exifTree_->Thaw();
}

void AlbumInfoBook::appendExifGroups(const FileEntry& entry) {
    const wxTreeItemId root = exifTree_->GetRootItem();
    const int images = exifTree_->GetImageList()->GetImageCount();
    int image = kFirstGroupImage;
    for (const ExifGroup& group : entry.exifProperties) {
        // Groups past the pictures of the list show none.
        const wxTreeItemId groupItem =
            exifTree_->AppendItem(root, wxString::FromUTF8(exifTextToUtf8(group.label)), image < images ? image : -1);
        exifTree_->SetItemBold(groupItem);
        for (const auto& [label, value] : group.items)
            exifTree_->AppendItem(groupItem, wxString::FromUTF8(exifTextToUtf8(label + " : " + value)), kPropertyImage);
        ++image;
    }
}
