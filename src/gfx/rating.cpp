/*
 * Turns a rating into a row of stars and a digit key into a rating, both bounded by kMostStars.
 */
#include "gfx/rating.h"

namespace gfx {

wxString ratingText(int rating) {
    constexpr wchar_t kBlackStar = 0x2605, kWhiteStar = 0x2606;
    if (rating <= 0) return "none";
    // Capped so that the white count below cannot go negative: 7 gives five black, none white.
    const int shown = rating < kMostStars ? rating : kMostStars;
    return wxString(size_t(shown), wxUniChar(kBlackStar)) + wxString(size_t(kMostStars - shown), wxUniChar(kWhiteStar));
}

int ratingOfKey(const wxKeyEvent& event) {
    if (event.HasAnyModifiers()) return -1;
    const int key = event.GetKeyCode();
    if (key >= '0' && key <= '0' + kMostStars) return key - '0';
    if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD0 + kMostStars) return key - WXK_NUMPAD0;
    return -1;
}

}  // namespace gfx
