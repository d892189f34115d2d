#pragma once

#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>

#include <cstdint>

#include "catalog/library_observer.h"
#include "info/info_pages.h"

namespace info {

class InfoSource;

// The "Calendar" page: a month calendar marking the days on which pictures were taken, set to
// the current picture's date; choosing a month with pictures shows its month album in the album
// view. The marks follow the month albums' announcements.
// The generic calendar draws per-day colours, which the native one ignores.
class CalendarPage : public wxGenericCalendarCtrl, public InfoPage, private catalog::LibraryObserver {
public:
    static constexpr wxWindowID kId = 151;
    static constexpr int64_t kNoDate = -1;

    CalendarPage(wxWindow* parent, InfoSource& source);
    ~CalendarPage() override;

    // The current picture's date, when there is a current picture.
    void showSelection(const InfoSelection& selection) override;
    // Sets the calendar to the date (seconds since 1970; kNoDate keeps the calendar's own) and
    // marks the days of its month that have pictures.
    void showDate(int64_t date);

private:
    void albumAdded(catalog::Album&) override { remark(); }
    void albumChanged(catalog::Album&, const catalog::PictureChanges&) override { remark(); }
    void albumRemoved(catalog::Album&) override { remark(); }
    // A month album that came, changed or went may be the one whose days are marked.
    void remark();
    // The month album of the calendar's date; null when there is none.
    catalog::Album* shownMonthAlbum() const;
    void goToShownMonth();

    InfoSource& source_;
    catalog::AlbumList* followedMonths_ = nullptr;
};

}  // namespace info
