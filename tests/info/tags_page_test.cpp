#include <gtest/gtest.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "info_test_support.h"

using info_test::BookTest;
using info_test::DialogAnswers;

namespace {

class TagsPageTest : public BookTest {
protected:
    wxTreeCtrl& tree() const { return *book_->tagsTree(); }
    wxTreeItemId root() const { return tree().GetRootItem(); }
    wxTreeItemId child(const wxTreeItemId& parent, size_t n) const {
        wxTreeItemIdValue cookie;
        wxTreeItemId item = tree().GetFirstChild(parent, cookie);
        while (n-- > 0 && item.IsOk()) item = tree().GetNextChild(parent, cookie);
        return item;
    }
    wxTreeItemId people() const { return child(root(), 0); }
    std::vector<std::string> childTexts(const wxTreeItemId& parent) const {
        std::vector<std::string> texts;
        for (size_t n = 0; child(parent, n).IsOk(); ++n)
            texts.push_back(tree().GetItemText(child(parent, n)).ToStdString());
        return texts;
    }
    void command(const wxTreeItemId& selected, wxWindowID id) {
        tree().SelectItem(selected);
        sendCommand(book_->tagsTree(), id);
    }
};

// Whether a text of the dialog says this.
bool showsText(const wxWindow& window, const wxString& text) {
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
    if (!prompt) return wxID_CANCEL;
    EXPECT_TRUE(showsText(*prompt, "Please enter the new Tag name"));
    EXPECT_EQ(prompt->GetTitle(), "Input Text");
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
    for (const wxTreeItemId& item : {root(), people(), child(root(), 1)}) {
        EXPECT_EQ(tree().GetItemImage(item), 2);
        EXPECT_EQ(tree().GetItemImage(item, wxTreeItemIcon_Selected), 3);
    }
}

TEST_F(TagsPageTest, AddsTagsAndGroupsUnderTheSelectedItem) {
    command(people(), TagsPage::kAddTag);
    command(people(), TagsPage::kAddGroup);
    ASSERT_EQ(childTexts(people()), (std::vector<std::string>{"New Tag", "New Tag"}));
    const wxTreeItemId tag = child(people(), 0);
    const wxTreeItemId group = child(people(), 1);
    EXPECT_EQ(tree().GetItemImage(tag), 0);
    EXPECT_EQ(tree().GetItemImage(tag, wxTreeItemIcon_Selected), -1);
    EXPECT_EQ(tree().GetItemImage(group), 2);
    EXPECT_EQ(tree().GetItemImage(group, wxTreeItemIcon_Selected), 3);
    command(group, TagsPage::kAddTag);
    EXPECT_EQ(childTexts(group), std::vector<std::string>{"New Tag"}) << "a group holds further tags";
}

TEST_F(TagsPageTest, RenameTakesTheAnswerUnlessItIsEmpty) {
    {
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
}

TEST_F(TagsPageTest, DeleteAsksFirstAndWithoutARootLaterCommandsDoNothing) {
    {
        DialogAnswers no([](wxDialog& dialog) { return answerDelete(dialog, wxID_NO); });
        command(people(), TagsPage::kDeleteTag);
        EXPECT_EQ(no.shown(), 1);
    }
    EXPECT_EQ(childTexts(root()), (std::vector<std::string>{"People", "Places"}));
    DialogAnswers yes([](wxDialog& dialog) { return answerDelete(dialog, wxID_YES); });
    command(people(), TagsPage::kDeleteTag);
    EXPECT_EQ(childTexts(root()), std::vector<std::string>{"Places"});
    command(root(), TagsPage::kDeleteTag);
    EXPECT_EQ(tree().GetCount(), 0u) << "the root goes with everything below it";

    for (wxWindowID id : {TagsPage::kAddTag, TagsPage::kAddGroup, TagsPage::kRenameTag,
                          TagsPage::kToggleTag, TagsPage::kDeleteTag})
        sendCommand(book_->tagsTree(), id);
    EXPECT_EQ(tree().GetCount(), 0u);
    EXPECT_EQ(yes.shown(), 2) << "no question without a selected item";
}

TEST_F(TagsPageTest, ToggleOpensAndClosesTheSelectedItemWithoutAsking) {
    DialogAnswers none([](wxDialog&) { return wxID_CANCEL; });
    command(root(), TagsPage::kToggleTag);
    EXPECT_TRUE(tree().IsExpanded(root()));
    command(root(), TagsPage::kToggleTag);
    EXPECT_FALSE(tree().IsExpanded(root()));
    EXPECT_EQ(tree().GetCount(), 3u);
    EXPECT_EQ(none.shown(), 0);
}

TEST_F(TagsPageTest, TheMenuGivesToggleItsOwnCommand) {
    std::unique_ptr<wxMenu> menu = TagsPage::makeMenu();
    struct Entry {
        const char* label;
        int id;
    };
    const Entry entries[] = {{"Tag", TagsPage::kAddTag},     {"Group", TagsPage::kAddGroup},
                             {"Rename", TagsPage::kRenameTag}, {"Delete", TagsPage::kDeleteTag},
                             {"Toggle", TagsPage::kToggleTag}};
    for (const Entry& entry : entries) EXPECT_EQ(menu->FindItem(entry.label), entry.id) << entry.label;
}

TEST_F(TagsPageTest, ADraggedTagCarriesTheSameText) {
    std::unique_ptr<wxDataObject> data = TagsPage::makeDragData();
    auto* text = dynamic_cast<wxTextDataObject*>(data.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "This text will be dragged.");
}
