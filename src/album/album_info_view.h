#pragma once

#include <cstdint>

// The information book as the album view tells it about clicks: after every click on a
// picture, updateInfos, then showDate with the current picture's date when there is one, then
// updateExif. The book reads the selection and the current picture from the canvas itself.
class AlbumInfoView {
public:
    virtual void updateInfos() = 0;
    // A picture date in seconds since 1970, or kNoDate to keep the calendar's date.
    virtual void showDate(int64_t date) = 0;
    virtual void updateExif() = 0;

    static constexpr int64_t kNoDate = -1;

protected:
    ~AlbumInfoView() = default;
};
