#include "info/calendar_page.h"

#include <array>
#include <ctime>

#include "catalog/album.h"
#include "info/info_source.h"

namespace info {

namespace {

const wxSize kCalendarSize{255, 200};
constexpr int kCalendarFontPoints = 8;
const wxColour kHeaderText{92, 92, 92};
const wxColour kHeaderBackground{224, 224, 224};
const wxColour kMarkBackground{240, 240, 255};
const wxColour kFewPicturesText{0, 0, 128};
const wxColour kManyPicturesText{0, 0, 255};
// From this many pictures on a day the day's number is bright blue.
constexpr int kManyPictures = 3;
constexpr int kTmYearBase = 1900;
constexpr int kMonthsPerYear = 12;
constexpr size_t kLastDay = 31;

int dayOfMonth(int32_t date) {
    std::time_t time = date;
    std::tm local{};
    localtime_r(&time, &local);
    return local.tm_mday;
}

// Pictures per day of the month, index 1 ... 31.
std::array<int, kLastDay + 1> picturesPerDay(const catalog::Album* month) {
    std::array<int, kLastDay + 1> counts{};
    if (!month) return counts;
    for (const catalog::FileEntry* entry : month->files) ++counts[size_t(dayOfMonth(entry->pictureDate))];
    return counts;
}

}  // namespace

// Arrows instead of a month list and a year field, and a smaller font, so that the whole week
// fits the width of the side panel.
CalendarPage::CalendarPage(wxWindow* parent, InfoSource& source)
    : wxGenericCalendarCtrl(parent, kId, wxDefaultDateTime, kPagePosition, kCalendarSize,
                            wxCAL_MONDAY_FIRST | wxCAL_SHOW_SURROUNDING_WEEKS | wxCAL_SEQUENTIAL_MONTH_SELECTION,
                            "CalendarCtrl"),
      source_(source) {
    SetFont(wxFontInfo(kCalendarFontPoints));
    SetHeaderColours(kHeaderText, kHeaderBackground);
    // The page-changed event stands for the month and year events of older toolkits; the
    // selection event comes with every change of the date.
    Bind(wxEVT_CALENDAR_PAGE_CHANGED, [this](wxCalendarEvent&) { showDate(kNoDate); }, kId);
    Bind(wxEVT_CALENDAR_SEL_CHANGED, [this](wxCalendarEvent&) { goToShownMonth(); }, kId);
    followedMonths_ = source_.monthList();
    if (followedMonths_) followedMonths_->addObserver(*this);
}

CalendarPage::~CalendarPage() {
    if (followedMonths_) followedMonths_->removeObserver(*this);
}

void CalendarPage::showSelection(const InfoSelection& selection) {
    if (selection.current) showDate(selection.current->pictureDate);
}

void CalendarPage::showDate(int64_t date) {
    if (date != kNoDate) SetDate(wxDateTime(std::time_t(date)));
    const auto counts = picturesPerDay(shownMonthAlbum());
    for (size_t day = 1; day <= kLastDay; ++day) {
        if (counts[day] == 0) {
            ResetAttr(day);
            continue;
        }
        const wxColour& text = counts[day] >= kManyPictures ? kManyPicturesText : kFewPicturesText;
        SetAttr(day, new wxCalendarDateAttr(text, kMarkBackground));
    }
}

void CalendarPage::remark() {
    showDate(kNoDate);
    Refresh();
}

catalog::Album* CalendarPage::shownMonthAlbum() const {
    const wxDateTime date = GetDate();
    if (!date.IsValid()) return nullptr;
    return source_.monthAlbum((date.GetYear() - kTmYearBase) * kMonthsPerYear + int(date.GetMonth()));
}

void CalendarPage::goToShownMonth() {
    if (catalog::Album* month = shownMonthAlbum()) source_.showMonthAlbum(month);
}

}  // namespace info
