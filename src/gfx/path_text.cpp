/*
 * Converts paths between file system bytes and toolkit text.
 */
#include "gfx/path_text.h"

namespace gfx {

wxString pathText(const std::string& bytes) {
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    // FromUTF8 answers invalid bytes with an empty text; Latin-1 has a character for every byte.
    if (text.empty() && !bytes.empty()) text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

std::string pathBytes(const wxString& text) {
    wxCharBuffer bytes = text.fn_str();
    return bytes.data() ? std::string(bytes.data()) : std::string(text.utf8_str());
}

}  // namespace gfx
