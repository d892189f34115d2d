// The tags page on a library: the tree as the catalogue keeps it, its commands written through
// the library, in-place renames, drags that carry their tag, and "Show Pictures".
#include <gtest/gtest.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "catalog/album_database.h"
#include "catalog/library.h"
#include "catalog/tag_tree.h"
#include "info_test_support.h"
#include "support/catalogue_capture.h"
#include "support/test_support.h"

using info::TagsPage;
using info_test::BookTest;
using info_test::DialogAnswers;

namespace {

// A page built on a real library: the messages and the folder serve the database, the database
// serves the library, and the book's tree shows the library's tags. Tests act through commands or
// tree events and then compare both sides, childTexts() for what the tree shows and kept() for
// what the library holds.
class TagsPageTest : public BookTest {
protected:
    void SetUp() override {
        database_ = std::make_unique<catalog::AlbumDatabase>(data_.path(), messages_);
        library_ = std::make_unique<catalog::Library>(*database_);
        // The library is loaded before the book is made, so the page starts from the loaded tags,
        // and later changes reach it through the same library.
        library_->load();
        makeBook(library_.get());
    }
    void TearDown() override {
        // The base class tears down first, while the library still exists, because the book was
        // given a plain pointer to it.
        BookTest::TearDown();
        library_.reset();
    }

    TagsPage& tree() const { return *book_->tagsTree(); }
    wxTreeItemId root() const { return tree().GetRootItem(); }
    // Walks n siblings on from the first child, counting from 0. Past the end it gives an invalid
    // item: with People and Places, n = 2 steps over both and returns an item whose IsOk() is
    // false.
    wxTreeItemId child(const wxTreeItemId& parent, size_t n) const {
        wxTreeItemIdValue cookie;
        wxTreeItemId item = tree().GetFirstChild(parent, cookie);
        while (n-- > 0 && item.IsOk()) item = tree().GetNextChild(parent, cookie);
        return item;
    }
    // Found by position, not by name, so it still gives the same item after a test renames it;
    // once that group is deleted it gives the next one.
    wxTreeItemId people() const { return child(root(), 0); }
    std::vector<std::string> childTexts(const wxTreeItemId& parent) const {
        std::vector<std::string> texts;
        // Ends at the first invalid item that child() returns, so an item without children gives
        // an empty list.
        for (size_t n = 0; child(parent, n).IsOk(); ++n)
            texts.push_back(tree().GetItemText(child(parent, n)).ToStdString());
        return texts;
    }
    void command(const wxTreeItemId& selected, wxWindowID id) {
        // The page's commands act on the selected item, so the selection must come before the
        // command.
        tree().SelectItem(selected);
        sendCommand(book_->tagsTree(), id);
    }
    // The library's tags, as a path each, groups ending with '/'.
    std::string kept() const {
        std::string text;
        // Each path is followed by a space, the last one too: a tag Alice in People gives "People/
        // People/Alice Places/ ".
        for (const catalog::Tag* tag : library_->tags().inTreeOrder())
            text += catalog::tagPathText(library_->tags().path(tag->id)) + (tag->group ? "/ " : " ");
        return text;
    }
    // A tree event for the item, as the tree sends it.
    bool sendTreeEvent(wxEventType type, const wxTreeItemId& item, const wxString& label = wxString()) {
        wxTreeEvent event(type, &tree(), item);
        event.SetLabel(label);
        // ProcessEvent runs the handlers before it returns, so a veto by the page can be read from
        // the event straight away. An event starts out allowed.
        tree().GetEventHandler()->ProcessEvent(event);
        return event.IsAllowed();
    }

    // Members are destroyed in reverse order, so the database goes before the messages and the
    // folder it was given.
    test_support::TempDir data_;
    test_support::CatalogueCapture messages_;
    std::unique_ptr<catalog::AlbumDatabase> database_;
    std::unique_ptr<catalog::Library> library_;
};

// Whether a text of the dialog says this.
bool showsText(const wxWindow& window, const wxString& text) {
    // Searches depth first, as a dialog may nest its texts in panels; only a static text whose
    // whole label matches counts.
    for (const wxWindow* child : window.GetChildren()) {
        if (wxDynamicCast(child, wxStaticText) && child->GetLabel() == text) return true;
        if (showsText(*child, text)) return true;
    }
    return false;
}

// Answers the rename prompt with a text, after checking its message.
int answerRename(wxDialog& dialog, const char* text) {
    auto* prompt = wxDynamicCast(&dialog, wxTextEntryDialog);
    EXPECT_NE(prompt, nullptr);
    // The expectation above records the failure but goes on, so a dialog of another kind is
    // cancelled here before the null pointer is used.
    if (!prompt) return wxID_CANCEL;
    EXPECT_TRUE(showsText(*prompt, "Please enter the new Tag name"));
    EXPECT_EQ(prompt->GetTitle(), "Input Text");
    // The hook's result stands in for the user's button, so the text has to be in place before OK
    // is returned.
    prompt->SetValue(text);
    return wxID_OK;
}

// Answers the delete confirmation, after checking its texts.
int answerDelete(wxDialog& dialog, int answer) {
    auto* question = wxDynamicCast(&dialog, wxMessageDialog);
    EXPECT_NE(question, nullptr);
    if (!question) return wxID_CANCEL;
    EXPECT_EQ(question->GetMessage(), "Are you sure you want to Delete the tag ?");
    EXPECT_EQ(question->GetTitle(), "Confirmation");
    return answer;
}

}  // namespace

TEST_F(TagsPageTest, StartsWithTagsPeopleAndPlacesCollapsed) {
    EXPECT_EQ(tree().GetItemText(root()), "Tags");
    EXPECT_EQ(childTexts(root()), (std::vector<std::string>{"People", "Places"}));
    EXPECT_FALSE(tree().IsExpanded(root()));
    // The root and both groups share one pair of pictures, 2 normally and 3 when selected.
    for (const wxTreeItemId& item : {root(), people(), child(root(), 1)}) {
        EXPECT_EQ(tree().GetItemImage(item), 2);
        EXPECT_EQ(tree().GetItemImage(item, wxTreeItemIcon_Selected), 3);
    }
}

TEST_F(TagsPageTest, AddsTagsAndGroupsUnderTheSelectedItemAndKeepsThem) {
    command(people(), TagsPage::kAddTag);
    command(people(), TagsPage::kAddGroup);
    // An ASSERT, since the items fetched next would be invalid if either were missing.
    ASSERT_EQ(childTexts(people()), (std::vector<std::string>{"New Tag", "New Tag"}));
    const wxTreeItemId tag = child(people(), 0);
    const wxTreeItemId group = child(people(), 1);
    EXPECT_EQ(tree().GetItemImage(tag), 0);
    // -1 means no picture of its own for the selected state; that, besides picture 0, tells a tag
    // from a group in the tree.
    EXPECT_EQ(tree().GetItemImage(tag, wxTreeItemIcon_Selected), -1);
    EXPECT_EQ(tree().GetItemImage(group), 2);
    EXPECT_EQ(tree().GetItemImage(group, wxTreeItemIcon_Selected), 3);
    EXPECT_TRUE(tree().IsExpanded(people())) << "the new items show";
    command(group, TagsPage::kAddTag);
    EXPECT_EQ(childTexts(group), std::vector<std::string>{"New Tag"}) << "a group holds further tags";
    // A tag and a group may bear the same name side by side; only the '/' at the end tells them
    // apart here.
    EXPECT_EQ(kept(), "People/ People/New Tag People/New Tag/ People/New Tag/New Tag Places/ ");
}

TEST_F(TagsPageTest, RenameTakesTheAnswerUnlessItIsEmpty) {
    {
        // Each block ends its hook before the next is registered, so shown() counts the prompts of
        // one command.
        DialogAnswers answers([](wxDialog& dialog) { return answerRename(dialog, "Friends"); });
        command(people(), TagsPage::kRenameTag);
        EXPECT_EQ(answers.shown(), 1);
    }
    EXPECT_EQ(tree().GetItemText(people()), "Friends");
    {
        DialogAnswers answers([](wxDialog& dialog) { return answerRename(dialog, ""); });
        command(people(), TagsPage::kRenameTag);
        EXPECT_EQ(answers.shown(), 1);
    }
    EXPECT_EQ(tree().GetItemText(people()), "Friends");
    EXPECT_EQ(kept(), "Friends/ Places/ ");
}

// A name typed in place is kept when the edit ends; an empty one, or one on the root (the
// tree's title, no tag), is not.
TEST_F(TagsPageTest, ANameTypedInPlaceIsKept) {
    EXPECT_FALSE(sendTreeEvent(wxEVT_TREE_BEGIN_LABEL_EDIT, root()));
    EXPECT_TRUE(sendTreeEvent(wxEVT_TREE_BEGIN_LABEL_EDIT, people()));
    // Only the event is sent and no editor opens, so the result is checked in the library rather
    // than in the item's text.
    EXPECT_TRUE(sendTreeEvent(wxEVT_TREE_END_LABEL_EDIT, people(), "Family"));
    EXPECT_FALSE(sendTreeEvent(wxEVT_TREE_END_LABEL_EDIT, people(), ""));
    EXPECT_EQ(kept(), "Family/ Places/ ");
}

// The root takes every tag with it and stays, so that new ones can be made again.
TEST_F(TagsPageTest, DeleteAsksFirstAndTheRootTakesEveryTag) {
    {
        DialogAnswers no([](wxDialog& dialog) { return answerDelete(dialog, wxID_NO); });
        command(people(), TagsPage::kDeleteTag);
        EXPECT_EQ(no.shown(), 1);
    }
    EXPECT_EQ(childTexts(root()), (std::vector<std::string>{"People", "Places"}));
    // This hook lives to the end of the test, so its count of 2 covers deleting People and
    // deleting at the root; adding a tag asks nothing.
    DialogAnswers yes([](wxDialog& dialog) { return answerDelete(dialog, wxID_YES); });
    command(people(), TagsPage::kDeleteTag);
    EXPECT_EQ(childTexts(root()), std::vector<std::string>{"Places"});
    command(root(), TagsPage::kDeleteTag);
    EXPECT_EQ(tree().GetCount(), 1u) << "the root alone";
    EXPECT_EQ(kept(), "");
    command(root(), TagsPage::kAddTag);
    EXPECT_EQ(childTexts(root()), std::vector<std::string>{"New Tag"});
    EXPECT_EQ(yes.shown(), 2);
}

TEST_F(TagsPageTest, ToggleOpensAndClosesTheSelectedItemWithoutAsking) {
    // Would answer and count an unexpected dialog, which could otherwise wait for a user.
    DialogAnswers none([](wxDialog&) { return wxID_CANCEL; });
    command(root(), TagsPage::kToggleTag);
    EXPECT_TRUE(tree().IsExpanded(root()));
    command(root(), TagsPage::kToggleTag);
    EXPECT_FALSE(tree().IsExpanded(root()));
    // The root and its two groups, counted whether expanded or not: toggling removes nothing.
    EXPECT_EQ(tree().GetCount(), 3u);
    EXPECT_EQ(none.shown(), 0);
}

TEST_F(TagsPageTest, TheMenuGivesEachCommandItsEntry) {
    std::unique_ptr<wxMenu> menu = TagsPage::makeMenu();
    struct Entry {
        const char* label;
        int id;
    };
    const Entry entries[] = {{"Tag", TagsPage::kAddTag},     {"Group", TagsPage::kAddGroup},
                             {"Rename", TagsPage::kRenameTag}, {"Delete", TagsPage::kDeleteTag},
                             {"Toggle", TagsPage::kToggleTag}, {"Show Pictures", TagsPage::kShowPictures},
                             {"Remove from Selected Pictures", TagsPage::kUntagPictures}};
    for (const Entry& entry : entries) EXPECT_EQ(menu->FindItem(entry.label), entry.id) << entry.label;
}

TEST_F(TagsPageTest, ADraggedTagCarriesWhichTagItIs) {
    std::unique_ptr<wxDataObject> data = TagsPage::makeDragData(tree().tagOf(people()));
    auto* text = dynamic_cast<wxTextDataObject*>(data.get());
    ASSERT_NE(text, nullptr);
    int32_t tagId = 0;
    // Reads the text back with the catalogue's own parser, so the test doesn't depend on how the
    // id is written.
    ASSERT_TRUE(catalog::tagOfDragText(text->GetText().utf8_string(), tagId));
    EXPECT_EQ(tagId, library_->tags().findPath({"People"})->id);
}

// "Show Pictures" shows any item's pictures; a double-click a tag's, while it opens a group.
TEST_F(TagsPageTest, ShowPicturesAndADoubleClickShowATagsPictures) {
    // Made after the page, so the item found for it also shows that the tree has taken up the new
    // tag.
    const int32_t alice = library_->makeTagPath({"People", "Alice"});
    const wxTreeItemId item = tree().itemOf(alice);
    ASSERT_TRUE(item.IsOk());
    command(people(), TagsPage::kShowPictures);
    command(root(), TagsPage::kShowPictures);
    sendTreeEvent(wxEVT_TREE_ITEM_ACTIVATED, item);
    sendTreeEvent(wxEVT_TREE_ITEM_ACTIVATED, people());
    // Four requests leave two entries: the command on People and the double-click on Alice. The
    // command on the root and the double-click on the group add none.
    EXPECT_EQ(source_->shownTags, (std::vector<int32_t>{tree().tagOf(people()), alice}));
}

// The tree follows the library, whoever changes it; while the tags cannot change the page says
// why and changes nothing.
TEST_F(TagsPageTest, TheTreeFollowsTheLibraryAndWaitsForTheIndexing) {
    const int32_t rome = library_->makeTagPath({"Places", "Italy", "Rome"});
    EXPECT_EQ(tree().GetItemText(tree().itemOf(rome)), "Rome");
    library_->renameTag(rome, "Roma");
    EXPECT_EQ(tree().GetItemText(tree().itemOf(rome)), "Roma");
    // Deleting Italy takes Rome with it, so the tree has no item left for Rome's id.
    library_->deleteTag(library_->tags().findPath({"Places", "Italy"})->id);
    EXPECT_FALSE(tree().itemOf(rome).IsOk());
    EXPECT_EQ(childTexts(child(root(), 1)), std::vector<std::string>{});

    source_->refusal = "Tags and ratings can be changed once the indexing has ended";
    command(people(), TagsPage::kAddTag);
    EXPECT_FALSE(sendTreeEvent(wxEVT_TREE_BEGIN_LABEL_EDIT, people()));
    // One report for the refused command and one for the refused edit, both with the source's own
    // wording.
    EXPECT_EQ(source_->reports, std::vector<std::string>(2, source_->refusal));
    EXPECT_EQ(kept(), "People/ Places/ ");
}
