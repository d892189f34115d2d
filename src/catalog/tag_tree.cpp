/*
 * Keeps the tags tree as one flat vector whose items name their parent by id, and turns tag paths
 * and dragged tags into text and back. Each lookup scans that vector: children() gathers and sorts
 * one level, inTreeOrder() walks depth first through it, and sortedInTreeOrder() and tagNames()
 * take their order from that walk. The Tag pointers handed out point into the vector, so none may
 * be kept across add() or remove().
 */
#include "catalog/tag_tree.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_set>

#include "common/field_text.h"

namespace catalog {

namespace {

constexpr char kSeparator = '/';
// Inside a name, the separator of the names and the one of a list of paths are escaped.
const std::string kEscapedInNames = "/,";
constexpr char kEscape = '\\';
constexpr const char* kDragPrefix = "lumavista-tag:";

// The id breaks ties between equal positions, so siblings come out in the same order on each call.
bool before(const Tag* a, const Tag* b) {
    return a->position != b->position ? a->position < b->position : a->id < b->id;
}

}  // namespace

const Tag* TagTree::find(int32_t id) const {
    for (const Tag& tag : tags_)
        if (tag.id == id) return &tag;
    return nullptr;
}

std::vector<const Tag*> TagTree::children(int32_t parentId) const {
    std::vector<const Tag*> found;
    // An item that names itself as its parent is not its own child.
    for (const Tag& tag : tags_)
        if (tag.parentId == parentId && tag.id != parentId) found.push_back(&tag);
    std::sort(found.begin(), found.end(), before);
    return found;
}

std::vector<const Tag*> TagTree::inTreeOrder() const {
    std::vector<const Tag*> order;
    std::vector<const Tag*> pending = children(Tag::kTopId);
    // The stack is popped from its end, so siblings go on in reverse. With A and B at the top and
    // C below A, it holds B, A; A is taken and pushes C, giving A, C, B.
    std::reverse(pending.begin(), pending.end());
    std::unordered_set<int32_t> seen;
    while (!pending.empty()) {
        const Tag* tag = pending.back();
        pending.pop_back();
        // An id already listed is passed over with what is below it, so the walk ends even when
        // ids repeat.
        if (!seen.insert(tag->id).second) continue;
        order.push_back(tag);
        std::vector<const Tag*> below = children(tag->id);
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
    return order;
}

std::vector<int32_t> TagTree::sortedInTreeOrder(const std::vector<int32_t>& ids) const {
    const std::unordered_set<int32_t> wanted(ids.begin(), ids.end());
    std::vector<int32_t> sorted;
    for (const Tag* tag : inTreeOrder())
        if (wanted.count(tag->id)) sorted.push_back(tag->id);
    return sorted;
}

std::vector<int32_t> TagTree::withItemsBelow(int32_t id) const {
    std::vector<int32_t> ids;
    if (!find(id)) return ids;
    // The list is result and queue in one: items found are appended and later visited by index.
    ids.push_back(id);
    // Breadth first; the seen check ends a loop of a damaged tree.
    for (size_t next = 0; next < ids.size(); ++next)
        for (const Tag* child : children(ids[next]))
            if (std::find(ids.begin(), ids.end(), child->id) == ids.end()) ids.push_back(child->id);
    return ids;
}

std::vector<std::string> TagTree::path(int32_t id) const {
    std::vector<std::string> names;
    for (const Tag* tag = find(id); tag; tag = find(tag->parentId)) {
        // Without a loop the climb takes at most one name per item, so more names than items means
        // it is going round.
        if (names.size() > tags_.size()) return {};  // a loop never reaches the top
        names.push_back(tag->name);
        if (tag->parentId == Tag::kTopId) {
            std::reverse(names.begin(), names.end());
            return names;
        }
    }
    // The climb broke off at a parent that does not exist, or the id itself is unknown.
    return {};
}

// Goes down one level per name; among siblings of the same name the first in order wins. An empty
// list of names gives null.
const Tag* TagTree::findPath(const std::vector<std::string>& names) const {
    const Tag* found = nullptr;
    for (const std::string& name : names) {
        const Tag* next = nullptr;
        for (const Tag* child : children(found ? found->id : Tag::kTopId))
            if (child->name == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        found = next;
    }
    return found;
}

// Gaps are not filled: siblings at 0, 1 and 4 give 5, and a parent without items gives 0.
int32_t TagTree::nextPosition(int32_t parentId) const {
    int32_t next = 0;
    for (const Tag& tag : tags_)
        if (tag.parentId == parentId) next = std::max(next, tag.position + 1);
    return next;
}

void TagTree::rename(int32_t id, const std::string& name) {
    for (Tag& tag : tags_)
        if (tag.id == id) tag.name = name;
}

// Takes out just the listed ids. Items below them stay in the vector unless listed too, which is
// what withItemsBelow() gives.
void TagTree::remove(const std::vector<int32_t>& ids) {
    const std::unordered_set<int32_t> gone(ids.begin(), ids.end());
    tags_.erase(std::remove_if(tags_.begin(), tags_.end(), [&](const Tag& tag) { return gone.count(tag.id) > 0; }),
                tags_.end());
}

std::string tagPathText(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += kSeparator;
        text += common::escapedField(names[i], kEscapedInNames);
    }
    return text;
}

bool parseTagPath(const std::string& text, std::vector<std::string>& names) {
    // One name is open from the start and each separator opens another, so an empty text leaves
    // one empty name and is refused at the end.
    names.assign(1, std::string());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == kSeparator) {
            names.emplace_back();
            continue;
        }
        // The character after the escape is consumed here, so an escaped '/' never reaches the
        // separator check: "a\/b/c" gives "a/b" and "c".
        if (c == kEscape && !common::unescapedCharacter(i + 1 < text.size() ? text[++i] : '\0', kEscapedInNames, c))
            return false;
        names.back() += c;
    }
    return std::none_of(names.begin(), names.end(), [](const std::string& name) { return name.empty(); });
}

std::string tagNames(const TagTree& tree, const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : tree.sortedInTreeOrder(ids)) {
        std::string path;
        for (const std::string& name : tree.path(id)) path += (path.empty() ? "" : "/") + name;
        text += (text.empty() ? "" : ", ") + path;
    }
    return text;
}

std::string tagDragText(int32_t tagId) { return kDragPrefix + std::to_string(tagId); }

bool tagOfDragText(const std::string& text, int32_t& tagId) {
    const size_t prefix = std::char_traits<char>::length(kDragPrefix);
    // INT32_MAX has ten digits, so longer numbers are refused before the loop, and ten digits
    // cannot overflow the 64-bit value.
    if (text.compare(0, prefix, kDragPrefix) != 0 || text.size() == prefix || text.size() > prefix + 10) return false;
    int64_t value = 0;
    for (size_t i = prefix; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    // Zero is the tree's root and not a tag. tagId is written only on success.
    if (value <= 0 || value > INT32_MAX) return false;
    tagId = int32_t(value);
    return true;
}

}  // namespace catalog
