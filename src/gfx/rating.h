#pragma once

#include <wx/event.h>
#include <wx/string.h>

// A picture's rating as the views show it and take it from the keyboard.
namespace gfx {

constexpr int kMostStars = 5;

// As many black stars as the rating, white ones up to five ("★★★☆☆"); "none" for 0.
wxString ratingText(int rating);

// The rating a key sets: 0 (none) to 5 for the digits of either row without a modifier, else -1.
int ratingOfKey(const wxKeyEvent& event);

}  // namespace gfx
