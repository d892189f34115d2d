#pragma once

#include <wx/gdicmn.h>
#include <wx/imaglist.h>

#include <initializer_list>
#include <vector>

namespace catalog {
class FileEntry;
class TagTree;
}  // namespace catalog

namespace info {

// What the information book shows: the album view's selected pictures, in the view's order,
// and its current picture (null when there is none; it need not be among the selected ones),
// with the tags tree that names the tags they carry (null: no tags are named).
struct InfoSelection {
    std::vector<catalog::FileEntry*> pictures;
    catalog::FileEntry* current = nullptr;
    const catalog::TagTree* tags = nullptr;
};

// A page of the information book, shown again from the selection it is handed after every click
// on a picture of the album view.
class InfoPage {
public:
    virtual void showSelection(const InfoSelection& selection) = 0;

protected:
    ~InfoPage() = default;
};

// Where the book's pages are made; the book moves and sizes a page when it shows it.
inline const wxPoint kPagePosition{1, 400};
// The size the two trees are made with.
inline const wxSize kTreePageSize{205, 300};

// A 16 x 16 image list of icon files, in order; a file that cannot be read keeps its place
// with an empty picture, so that the indexes after it still hold.
wxImageList* makeTreeImages(std::initializer_list<const char*> files);

}  // namespace info
