#include <gtest/gtest.h>
#include <wx/calctrl.h>

#include "catalog/month_albums.h"
#include "info_test_support.h"

using catalog::Album;
using catalog::monthKey;
using info::InfoSelection;
using info_test::BookTest;
using info_test::localDate;

namespace {

const wxColour kMarkBackground(240, 240, 255);
const wxColour kFewPictures(0, 0, 128);
const wxColour kManyPictures(0, 0, 255);

// January 2005 with one picture on the 5th, two on the 6th, three on the 7th; March 2004 with
// one on the 1st.
class CalendarPageTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        addPictures(january_, 2005, 1, {5, 6, 6, 7, 7, 7});
        addPictures(march_, 2004, 3, {1});
        source_->months[monthKey(localDate(2005, 1, 1))] = &january_;
        source_->months[monthKey(localDate(2004, 3, 1))] = &march_;
    }
    static void addPictures(Album& month, int year, int monthNumber, std::initializer_list<int> days) {
        for (int day : days)
            test_support::addPicture(month, "", localDate(year, monthNumber, day, 9 + int(month.files.size())));
    }
    // The text colour of each marked day 1 ... 31 of the shown month.
    std::map<int, wxColour> marks() const {
        std::map<int, wxColour> found;
        for (int day = 1; day <= 31; ++day) {
            const wxCalendarDateAttr* attr = book_->calendar()->GetAttr(size_t(day));
            if (!attr) continue;
            EXPECT_EQ(attr->GetBackgroundColour(), kMarkBackground) << day;
            found[day] = attr->GetTextColour();
        }
        return found;
    }
    // The calendar's own keys, as the user presses them.
    void pressNextMonth() { press(WXK_PAGEDOWN); }
    void press(int code) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        key.SetEventObject(book_->calendar());
        book_->calendar()->GetEventHandler()->ProcessEvent(key);
    }
    int shownMonth() const { return monthKey(int32_t(book_->calendar()->GetDate().GetTicks())); }

    Album january_;
    Album march_;
};

}  // namespace

TEST_F(CalendarPageTest, MarksTheDaysWithPicturesOfTheDatesMonth) {
    EXPECT_TRUE(marks().empty()) << "no marks before the first date";
    // A click on the first picture of January, taken on the 5th.
    catalog::FileEntry* fifth = january_.files.front();
    book_->showSelection(InfoSelection{{fifth}, fifth});
    EXPECT_EQ(book_->calendar()->GetDate().GetDay(), 5);
    EXPECT_EQ(shownMonth(), monthKey(localDate(2005, 1, 1)));
    EXPECT_EQ(marks(), (std::map<int, wxColour>{{5, kFewPictures}, {6, kFewPictures}, {7, kManyPictures}}));

    book_->calendar()->showDate(localDate(2004, 3, 20));
    EXPECT_EQ(marks(), (std::map<int, wxColour>{{1, kFewPictures}})) << "January's marks are gone";
    book_->calendar()->showDate(localDate(2004, 4, 20));
    EXPECT_TRUE(marks().empty()) << "a month without pictures";
}

TEST_F(CalendarPageTest, ChangingTheMonthMarksItAndJumpsToItsMonthAlbumWhenThereIsOne) {
    book_->calendar()->showDate(localDate(2004, 12, 15));
    ASSERT_TRUE(marks().empty());
    pressNextMonth();
    ASSERT_EQ(shownMonth(), monthKey(localDate(2005, 1, 1)));
    EXPECT_EQ(marks().size(), 3u);
    EXPECT_EQ(source_->shownMonths, std::vector<Album*>{&january_});
    press(WXK_RIGHT);  // another day of the same month: the same album again
    EXPECT_EQ(source_->shownMonths, (std::vector<Album*>{&january_, &january_}));

    pressNextMonth();  // February 2005: no pictures
    EXPECT_TRUE(marks().empty());
    EXPECT_EQ(source_->shownMonths.size(), 2u) << "no jump without a month album";
}

TEST_F(CalendarPageTest, ADateSetByTheAlbumViewDoesNotJump) {
    catalog::FileEntry* fifth = january_.files.front();
    book_->showSelection(InfoSelection{{fifth}, fifth});
    EXPECT_TRUE(source_->shownMonths.empty());
}

// Only a current picture moves the calendar: a selection without one keeps its date and marks.
TEST_F(CalendarPageTest, ASelectionWithoutACurrentPictureKeepsTheDate) {
    book_->calendar()->showDate(localDate(2004, 3, 20));
    book_->showSelection(InfoSelection{{january_.files.front(), january_.files.back()}, nullptr});
    EXPECT_EQ(shownMonth(), monthKey(localDate(2004, 3, 1)));
    EXPECT_EQ(marks(), (std::map<int, wxColour>{{1, kFewPictures}}));
}
