#pragma once

#include <wx/gdicmn.h>

// Where the book's pages are made; the book moves and sizes a page when it shows it.
inline const wxPoint kPagePosition{1, 400};
// The size the two trees are made with.
inline const wxSize kTreePageSize{205, 300};
