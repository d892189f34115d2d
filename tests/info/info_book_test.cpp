/*
 * Checks the book's page tools and the texts of its first page for none, one or several selected
 * pictures. The tests fill album entries in memory, pass them to the book as a selection and read
 * the page's labels back in order, a caption followed by its value. The book keeps its state
 * between selections, so several tests show one selection after another and check what changes or
 * stays.
 */
#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>

#include "catalog/tag_tree.h"
#include "info_test_support.h"

using catalog::FileEntry;
using info::AlbumInfoBook;
using info_test::BookTest;
using info_test::localDate;

namespace {

class InfosPageTest : public BookTest {
protected:
    // The four rows of type, date, size and bytes.
    std::vector<std::string> texts() const {
        // Four rows of caption and value make eight texts. Cutting the list here keeps tests of
        // these rows independent of the rating and tag rows that follow.
        std::vector<std::string> all = allTexts();
        all.resize(8);
        return all;
    }
    // With the rows of the rating and the tags.
    std::vector<std::string> allTexts() const {
        std::vector<std::string> all;
        for (const wxStaticText* text : book_->infosPage()->texts()) all.push_back(text->GetLabel().utf8_string());
        return all;
    }
    FileEntry* addPicture(const char* name, int32_t fileSize) {
        // The date starts as 0, so a test that checks the date row sets one afterwards. The folder
        // is there to show that the page gives the name alone.
        return test_support::addPicture(album_, std::string("/photos/") + name, 0, fileSize);
    }
    void showSelection(std::vector<FileEntry*> selected, FileEntry* current, const catalog::TagTree* tags = nullptr) {
        book_->showSelection(info::InfoSelection{std::move(selected), current, tags});
    }

    catalog::Album album_;
};

// No facts of a picture before one is chosen.
const std::vector<std::string> kFirstTexts = {"Type: ", "", "Date: ", "", "Size: ", "", "Bytes: ", ""};

}  // namespace

TEST_F(InfosPageTest, StartsWithFourPageToolsAndTheFirstTexts) {
    // ASSERT is needed because the lines below index the pages up to 3.
    ASSERT_EQ(book_->pages().size(), 4u);
    EXPECT_EQ(book_->selectedPage(), 0u);
    EXPECT_TRUE(book_->infosPage()->IsShown());
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(book_->pages()[i]->IsShown()) << i;
    const char* labels[] = {"Infos", "Calendar", "EXIF", "Tags"};
    for (int i = 0; i < 4; ++i) {
        // Tool ids run on from kFirstPageTool in the order of the pages, so page i belongs to id
        // kFirstPageTool + i.
        const wxToolBarToolBase* tool = book_->toolBar()->FindById(AlbumInfoBook::kFirstPageTool + i);
        ASSERT_NE(tool, nullptr) << labels[i];
        EXPECT_EQ(tool->GetLabel(), labels[i]);
        EXPECT_EQ(tool->GetKind(), wxITEM_RADIO);
        EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(22, 22)) << labels[i];
    }
    EXPECT_EQ(texts(), kFirstTexts);
}

TEST_F(InfosPageTest, OnePictureShowsItsNameDateSizeAndBytes) {
    // 1234567 bytes are 1205 whole kilobytes, and 1205 / 1024 rounds to 1.18.
    FileEntry* picture = addPicture("IMG_0042.JPG", 1234567);
    picture->width = 2048;
    picture->height = 1536;
    picture->pictureDate = localDate(2005, 1, 5, 14, 3);
    showSelection({picture}, picture);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Picture: ", "IMG_0042.JPG", "Date: ", "05/01/05 - 14:03", "Size: ",
                                                 "2048x1536", "Bytes: ", "1.18 MB."}));
}

TEST_F(InfosPageTest, SeveralPicturesShowTheirCountTheirDateRangeAndTheirBytesSummedBeyond32Bits) {
    // 6 000 000 000 bytes; a 32-bit sum would wrap to 1 705 032 704 (1626.05 MB.).
    std::vector<FileEntry*> three;
    // Each size still fits in a signed 32-bit field, and only the sum does not. 6 000 000 000 /
    // 1024 is 5859375 kilobytes, and a further 1024 gives 5722.05.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) three.push_back(addPicture(name, 2000000000));
    // The earliest date is in the middle and the latest comes first, so a range taken from the
    // first and last picture would be wrong.
    three[0]->pictureDate = localDate(2005, 1, 12, 9, 0);
    three[1]->pictureDate = localDate(2005, 1, 5, 14, 3);
    three[2]->pictureDate = localDate(2005, 1, 7, 18, 30);
    showSelection(three, three.back());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Type: ", "Pictures", "Date: ", "5 - 12 Jan. 2005", "Size: ",
                                                 "3 pictures", "Bytes: ", "5722.05 MB."}));
    // The earliest picture now lies in another month and year, so the range names months and drops
    // the days.
    three[2]->pictureDate = localDate(2004, 12, 24, 20, 0);
    showSelection(three, three.back());
    EXPECT_EQ(texts()[3], "Dec. 2004 - Jan. 2005");
}

TEST_F(InfosPageTest, AnEmptySelectionKeepsTheLastTexts) {
    showSelection({}, nullptr);
    EXPECT_EQ(texts(), kFirstTexts) << "before any picture";
    FileEntry* first = addPicture("one.jpg", 512);
    FileEntry* second = addPicture("two.jpg", 42);
    showSelection({first, second}, second);
    const std::vector<std::string> shown = texts();
    showSelection({first}, nullptr);  // one picture, but none current: nothing to show
    showSelection({}, nullptr);
    EXPECT_EQ(texts(), shown);
}

// The rating in stars and the tags by their paths; for several pictures what they all have.
TEST_F(InfosPageTest, TheRatingAndTheTagsShowForOneOrSeveralPictures) {
    // The second number is the parent's id, with 0 for the top level, so tag 2 reads People/Alice.
    const catalog::TagTree tags({{1, 0, 0, "People", true}, {2, 1, 0, "Alice", false}, {3, 0, 1, "Rome", false}});
    FileEntry* first = addPicture("one.jpg", 512);
    FileEntry* second = addPicture("two.jpg", 512);
    first->ranking = 3;
    // The ids are given in the reverse of the expected order: the row does not follow the
    // picture's own list.
    first->tags = {3, 2};
    showSelection({first}, first, &tags);
    // The tags' names are broken into lines of the page's width.
    auto rows = [this] {
        std::vector<std::string> all = allTexts();
        for (std::string& text : all) std::replace(text.begin(), text.end(), '\n', ' ');
        // Skips the eight texts of the first four rows.
        return std::vector<std::string>(all.begin() + 8, all.end());
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"Rating: ", "★★★☆☆", "Tags: ", "People/Alice, Rome"}));
    showSelection({first, second}, second, &tags);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Rating: ", "various", "Tags: ", "various"}));
    second->ranking = 3;
    // Alice is now common to both pictures, so she is shown and Rome, which only the first has, is
    // left out.
    second->tags = {2};
    showSelection({first, second}, second, &tags);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Rating: ", "★★★☆☆", "Tags: ", "People/Alice"}));
    // With no tags on either picture the row says none, while various means that there are tags
    // but no shared one.
    first->tags.clear();
    second->tags.clear();
    showSelection({first, second}, second, &tags);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Rating: ", "★★★☆☆", "Tags: ", "none"}));
}

TEST_F(InfosPageTest, PageToolsShowTheirPageBelowTheToolBand) {
    const wxSize size = book_->GetSize();
    // The event is handled before ProcessEvent returns, so no event loop is needed. Sending it
    // does not press the tool, so the tool state checked below has to come from the book.
    auto clickTool = [this](int page) {
        wxCommandEvent click(wxEVT_TOOL, AlbumInfoBook::kFirstPageTool + page);
        click.SetEventObject(book_->toolBar());
        book_->toolBar()->GetEventHandler()->ProcessEvent(click);
    };
    // Starts with page 1 because page 0 is already shown, and ends with 0 to cover the way back.
    for (int page : {1, 2, 3, 0}) {
        SCOPED_TRACE(page);
        clickTool(page);
        EXPECT_EQ(book_->selectedPage(), size_t(page));
        // The tool band takes the top 50 pixels, which leaves 197 x 350 of the 197 x 400 book.
        EXPECT_EQ(book_->pages()[page]->GetRect(), wxRect(0, 50, size.GetWidth(), size.GetHeight() - 50));
        for (int other = 0; other < 4; ++other) EXPECT_EQ(book_->pages()[other]->IsShown(), other == page) << other;
        EXPECT_TRUE(book_->toolBar()->GetToolState(AlbumInfoBook::kFirstPageTool + page));
    }
}
