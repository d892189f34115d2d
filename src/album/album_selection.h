#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_set>
#include <vector>

namespace catalog {
class FileEntry;
}  // namespace catalog

namespace album {

class AlbumGroup;
struct AlbumItem;

// The selected pictures of the album view and its current picture, with the group the current
// picture was chosen in and the position of the last step. Clicks and keys change them;
// stepping moves the current picture through the selection, or through the current group when
// one picture or none is selected, from where the current picture stands there (the position
// only when it stands in neither). Whoever listens is told after every click on a picture
// and every key that chose one, even when nothing changed, and when the view says so.
class AlbumSelection {
public:
    using Listener = std::function<void()>;

    // The pictures a group holds in the selection, by their records, while the group is made
    // anew (its items change, its pictures mostly stay).
    struct Kept {
        std::unordered_set<const catalog::FileEntry*> selected;
        const catalog::FileEntry* current = nullptr;
        bool currentGroup = false;
    };

    // Ordered by item address.
    const std::set<AlbumItem*>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // The item last clicked, opened or stepped to; null when none.
    AlbumItem* currentItem() const { return currentItem_; }
    // The group of the item last selected or opened.
    AlbumGroup* currentGroup() const { return currentGroup_; }
    uint32_t navigationPosition() const { return navigationPosition_; }
    // currentItem's entry, else the selected item with the lowest address, else null.
    catalog::FileEntry* currentEntry() const;
    // The selected pictures in the selection's order.
    std::vector<catalog::FileEntry*> entries() const;
    // The picture keys act on: the current one, else the first selected one.
    AlbumItem* keyboardItem() const;

    // A click on a picture with the Control and Shift states: Control toggles it, a plain click
    // selects it alone, Shift alone changes nothing. The listeners are told in every case.
    void click(AlbumGroup* group, AlbumItem* item, bool control, bool shift);
    // Makes the item the one selected picture and the current one, and tells the listeners.
    void selectOnly(AlbumGroup* group, AlbumItem* item);
    // What opening a picture does: it joins the selection (its flag is left as it is), becomes
    // current, and stepping goes on from its place in its group. Nobody is told.
    void open(AlbumGroup* group, AlbumItem* item);
    // Nothing selected, nothing current; nobody is told.
    void clear();
    // Stepping goes through this group, which holds the current picture (nothing otherwise):
    // for when the group it was chosen in no longer leads to it.
    void stepWithin(AlbumGroup& group);

    // Moves the current picture one step back or forward, wrapping: within the selection when
    // more than one picture is selected, else within the current group. Nothing without one.
    void step(bool backward);
    // Where the current picture stands in what stepping walks (the selection when more than one
    // picture is selected, else the current group): its place from 1 and the count; 0 of 0
    // when there is no current picture or it is not among them.
    struct Place {
        size_t number = 0;
        size_t count = 0;
    };
    Place stepPlace() const;
    // The picture a step would make current, without stepping; null when there is no current
    // picture or nowhere to step.
    catalog::FileEntry* neighbourEntry(bool backward) const;

    // Leaves nothing referring to the group's items; true when the selection or the current
    // picture lost some. Nobody is told.
    bool forget(const AlbumGroup& group);
    // What of the selection the group holds, to be found again in the group made in its place.
    Kept keep(const AlbumGroup& group) const;
    // Selects again the kept pictures that the new group still has; true when all came back.
    bool restore(AlbumGroup& group, const Kept& kept);

    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void tellChanged() const;

private:
    void toggle(AlbumGroup* group, AlbumItem* item);
    void replaceBy(AlbumGroup* group, AlbumItem* item);
    // Where a step leads from navigation position `position`, which it advances; null without a
    // current group (and one picture or none selected).
    AlbumItem* stepTarget(bool backward, uint32_t& position) const;
    // The element of the selection a step through it starts from.
    std::set<AlbumItem*>::const_iterator stepStart(uint32_t position) const;

    std::set<AlbumItem*> items_;
    AlbumItem* currentItem_ = nullptr;
    AlbumGroup* currentGroup_ = nullptr;
    uint32_t navigationPosition_ = 0;
    std::vector<Listener> listeners_;
};

}  // namespace album
