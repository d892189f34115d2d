#pragma once

#include <wx/treectrl.h>

#include "info/info_pages.h"

namespace info {

// The "EXIF" page: the current picture's EXIF properties, one bold item per group with the
// properties under it as "name : value". They are read from the picture's file the first time it
// is shown here and kept with the picture.
class ExifPage : public wxTreeCtrl, public InfoPage {
public:
    static constexpr wxWindowID kId = 141;

    explicit ExifPage(wxWindow* parent);

    void showSelection(const InfoSelection& selection) override { showPicture(selection.current); }
    // The picture's groups, or why there are none; null for no picture.
    void showPicture(catalog::FileEntry* picture);

private:
    void appendGroups(const catalog::FileEntry& picture);
};

}  // namespace info
