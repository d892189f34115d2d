#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace catalog {

// One item of the tags tree: a group or a tag. Both can hold further items and both can be put
// on pictures; a group only shows as a folder.
struct Tag {
    int32_t id = 0;
    int32_t parentId = 0;  // kTopId for the items right below the tree's root
    int32_t position = 0;  // order among its siblings
    std::string name;
    bool group = false;

    static constexpr int32_t kTopId = 0;
};

// A picture's mark: the tag it carries.
struct TagMark {
    int32_t guid = 0;
    int32_t tagId = 0;
};

// The tags tree in memory. Items whose parent is missing (or that sit in a loop a damaged
// catalogue may hold) are not reached from the top and do not show.
class TagTree {
public:
    TagTree() = default;
    explicit TagTree(std::vector<Tag> tags) : tags_(std::move(tags)) {}

    const Tag* find(int32_t id) const;
    // The items right below the item (kTopId: the top ones), in their order.
    std::vector<const Tag*> children(int32_t parentId) const;
    // Every item reached from the top, each before those below it, siblings in their order.
    std::vector<const Tag*> inTreeOrder() const;
    // The ids of items of the tree in tree order; ids of no item reached from the top left out.
    std::vector<int32_t> sortedInTreeOrder(const std::vector<int32_t>& ids) const;
    // The item and every item below it, each before those below it.
    std::vector<int32_t> withItemsBelow(int32_t id) const;
    // The names from the top down to the item; empty for an item not reached from the top.
    std::vector<std::string> path(int32_t id) const;
    // The item of that path below the top; null when there is none.
    const Tag* findPath(const std::vector<std::string>& names) const;
    // The position after the last item below the parent.
    int32_t nextPosition(int32_t parentId) const;

    void add(const Tag& tag) { tags_.push_back(tag); }
    void rename(int32_t id, const std::string& name);
    void remove(const std::vector<int32_t>& ids);
    bool empty() const { return tags_.empty(); }
    // Every item, as the catalogue gave them and as added since.
    const std::vector<Tag>& items() const { return tags_; }

private:
    std::vector<Tag> tags_;
};

// The tags as the views name them: each path's names joined by '/', the paths in tree order
// joined by ", ".
std::string tagNames(const TagTree& tree, const std::vector<int32_t>& ids);

// The text a tag carries when it is dragged from the tags page onto pictures, and the tag it
// names; false for text that names no tag (text dragged from another program).
std::string tagDragText(int32_t tagId);
bool tagOfDragText(const std::string& text, int32_t& tagId);

// A path as one field of a listing: the names joined by '/'; inside a name a '/', '\' or ','
// is written "\/", "\\" or "\,", a tab, line feed or carriage return "\t", "\n" or "\r". So a
// list of paths can be joined by ',' and each read back as it was.
std::string tagPathText(const std::vector<std::string>& names);
// The names of a path text, its escapes undone (a plain ',' is a ','); false for an empty name
// or a '\' before anything else.
bool parseTagPath(const std::string& text, std::vector<std::string>& names);

}  // namespace catalog
