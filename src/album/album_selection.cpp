// The selected and the current picture of the album view, clicks and stepping.

#include "album/album_selection.h"

#include <algorithm>
#include <iterator>

#include "album/album_group.h"

namespace album {

namespace {

// Selection state is a set of item pointers ordered by address, mirrored by a flag on the items,
// plus the current item, its group and a navigation position. Clicks rewrite this state and then
// call the listeners, while stepping only moves the current item and the position. The items
// belong to their groups, so a group's items must be forgotten before they are destroyed. To
// rebuild a group, call keep on the old one, then forget, then restore on the new one; records
// rather than item addresses link the two.
bool holds(const AlbumGroup& group, const AlbumItem* item) {
    return item && std::any_of(group.items.begin(), group.items.end(),
                               [item](const auto& held) { return held.get() == item; });
}

}  // namespace

catalog::FileEntry* AlbumSelection::currentEntry() const {
    if (currentItem_) return currentItem_->entry;
    if (!items_.empty()) return (*items_.begin())->entry;
    return nullptr;
}

std::vector<catalog::FileEntry*> AlbumSelection::entries() const {
    std::vector<catalog::FileEntry*> entries;
    entries.reserve(items_.size());
    for (const AlbumItem* item : items_) entries.push_back(item->entry);
    return entries;
}

AlbumItem* AlbumSelection::keyboardItem() const {
    if (currentItem_) return currentItem_;
    return items_.empty() ? nullptr : *items_.begin();
}

// Control is tested first, so Control with Shift toggles just as Control alone does.
void AlbumSelection::click(AlbumGroup* group, AlbumItem* item, bool control, bool shift) {
    if (control)
        toggle(group, item);
    else if (!shift)
        replaceBy(group, item);
    tellChanged();
}

void AlbumSelection::toggle(AlbumGroup* group, AlbumItem* item) {
    if (item->selected) {
        items_.erase(item);
        // Cleared even when another picture was current; keyboardItem then falls back to the first
        // element of the set. The group and position stay, so stepping can still go on.
        currentItem_ = nullptr;
    } else {
        items_.insert(item);
        currentItem_ = item;
        currentGroup_ = group;
    }
    item->selected = !item->selected;
}

void AlbumSelection::selectOnly(AlbumGroup* group, AlbumItem* item) {
    replaceBy(group, item);
    tellChanged();
}

void AlbumSelection::replaceBy(AlbumGroup* group, AlbumItem* item) {
    // The flags go first, because the set is the only list of the items that carry them.
    for (AlbumItem* selected : items_) selected->selected = false;
    items_.clear();
    items_.insert(item);
    currentItem_ = item;
    currentGroup_ = group;
    // Stepping goes on from the picture chosen, as it does from one opened.
    navigationPosition_ = item->index;
    item->selected = true;
}

void AlbumSelection::open(AlbumGroup* group, AlbumItem* item) {
    currentGroup_ = group;
    items_.insert(item);  // the first click of a double-click has normally set its flag
    currentItem_ = item;
    navigationPosition_ = item->index;
}

void AlbumSelection::clear() {
    items_.clear();
    currentItem_ = nullptr;
    currentGroup_ = nullptr;
    navigationPosition_ = 0;
}

void AlbumSelection::stepWithin(AlbumGroup& group) {
    if (!holds(group, currentItem_)) return;
    currentGroup_ = &group;
    navigationPosition_ = currentItem_->index;
}

// The selection itself is left alone and no listener is called. With one picture selected, the
// current picture can therefore step out of the selection.
void AlbumSelection::step(bool backward) {
    uint32_t position = navigationPosition_;
    if (AlbumItem* item = stepTarget(backward, position)) {
        currentItem_ = item;
        navigationPosition_ = position;
    }
}

AlbumSelection::Place AlbumSelection::stepPlace() const {
    if (!currentItem_) return {};
    if (items_.size() > 1) {
        auto found = items_.find(currentItem_);
        if (found == items_.end()) return {};
        return {size_t(std::distance(items_.begin(), found)) + 1, items_.size()};
    }
    if (!currentGroup_ || !holds(*currentGroup_, currentItem_)) return {};
    return {size_t(currentItem_->index) + 1, currentGroup_->items.size()};
}

catalog::FileEntry* AlbumSelection::neighbourEntry(bool backward) const {
    // A local copy takes the advance, so looking ahead leaves the real position untouched.
    uint32_t position = navigationPosition_;
    AlbumItem* item = currentEntry() ? stepTarget(backward, position) : nullptr;
    return item ? item->entry : nullptr;
}

// A step goes on from the picture shown, which the position names only once a step has been
// made: a click or an opening sets it to the picture's index in its group, which would make the
// first step land on an unrelated picture or on the one shown.
std::set<AlbumItem*>::const_iterator AlbumSelection::stepStart(uint32_t position) const {
    auto shown = items_.find(keyboardItem());
    if (shown != items_.end()) return shown;
    // Capped at the size, so a position left from a larger set gives end(), from which stepTarget
    // wraps to the first element.
    return std::next(items_.begin(), std::min<size_t>(position, items_.size()));
}

AlbumItem* AlbumSelection::stepTarget(bool backward, uint32_t& position) const {
    const size_t n = items_.size();
    if (n > 1) {
        auto element = stepStart(position);
        // Backward is walked as n - 1 wrapping steps forward: with three selected and the second
        // shown, two steps go to the third and then the first.
        const size_t step = backward ? n - 1 : 1;
        for (size_t i = 0; i < step; ++i) {
            if (element == items_.end() || std::next(element) == items_.end())
                element = items_.begin();
            else
                ++element;
        }
        position = uint32_t(std::distance(items_.begin(), element));
        return *element;
    }
    if (!currentGroup_ || currentGroup_->items.empty()) return nullptr;
    const uint32_t k = uint32_t(currentGroup_->items.size());
    // As in the selection, from the picture shown: a Control-click or a sort moves it away from
    // the position.
    if (const AlbumItem* shown = keyboardItem(); holds(*currentGroup_, shown)) position = shown->index;
    // Adding k - 1 keeps the unsigned sum from going below zero: with k = 5, position 0 goes back
    // to 4, whereas 0 - 1 would wrap to 4294967295, which modulo 5 gives 0.
    position = (position + (backward ? k - 1 : 1)) % k;
    return currentGroup_->items[position].get();
}

bool AlbumSelection::forget(const AlbumGroup& group) {
    bool lost = false;
    for (const auto& item : group.items) {
        // The erase must stand left of the ||, or short-circuiting would skip it after the first
        // loss.
        lost = items_.erase(item.get()) > 0 || lost;
        if (currentItem_ != item.get()) continue;
        currentItem_ = nullptr;
        lost = true;
    }
    if (currentGroup_ == &group) {
        currentGroup_ = nullptr;
        navigationPosition_ = 0;
    }
    return lost;
}

AlbumSelection::Kept AlbumSelection::keep(const AlbumGroup& group) const {
    Kept kept;
    for (const auto& item : group.items)
        if (items_.count(item.get())) kept.selected.insert(item->entry);
    kept.current = holds(group, currentItem_) ? currentItem_->entry : nullptr;
    kept.currentGroup = currentGroup_ == &group;
    return kept;
}

bool AlbumSelection::restore(AlbumGroup& group, const Kept& kept) {
    if (kept.currentGroup) currentGroup_ = &group;
    size_t found = 0;
    const catalog::FileEntry* current = kept.current;
    for (const auto& item : group.items) {
        if (kept.selected.count(item->entry)) {
            item->selected = true;
            items_.insert(item.get());
            ++found;
        }
        if (item->entry != current) continue;
        currentItem_ = item.get();
        currentGroup_ = &group;
        navigationPosition_ = item->index;
        // Null marks the current picture as found, or as never kept, which the return value tests.
        current = nullptr;
    }
    return found == kept.selected.size() && !current;
}

void AlbumSelection::tellChanged() const {
    // A listener must not add another from within its call: push_back may reallocate the vector
    // being walked.
    for (const Listener& listener : listeners_) listener();
}

}  // namespace album
