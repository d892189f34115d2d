#include "album/album_canvas.h"

#include <algorithm>

#include "album/album_cache.h"
#include "album/album_controller.h"
#include "album/album_prefetch.h"
#include "catalog/album.h"
#include "gfx/path_text.h"

namespace {

constexpr const char* kIndexingText = "Indexing ";

}  // namespace

AlbumCanvas::AlbumCanvas(wxWindow* parent, GaugeControler* gauge, wxWindowID id, const wxPoint& position,
                         const wxSize& size)
    : wxWindow(parent, id, position, size, 0, "panel"), gauge_(gauge) {
    timer_ = new wxTimer(this, kTimerId);
    Bind(wxEVT_SIZE, &AlbumCanvas::onSize, this);
    bindPaintingEvents();
    bindInteractionEvents();
}

AlbumCanvas::~AlbumCanvas() {
    if (HasCapture()) ReleaseMouse();  // a knob drag may be going on
    if (shown_) shown_->removeObserver(*this);
    delete timer_;
    timer_ = nullptr;
    AlbumPrefetch::instance().dropAndWait();
    AlbumPrefetch::instance().stopPrefetch();
    destroyGroups();
    if (controller_) PopEventHandler(false);
}

void AlbumCanvas::setNotice(const wxString& notice) {
    notice_ = notice;
    Refresh(false);
}

void AlbumCanvas::setController(AlbumController* controller) {
    if (controller_) PopEventHandler(false);
    controller_ = controller;
    if (controller_) PushEventHandler(controller_);
}

FileEntry* AlbumCanvas::currentEntry() const {
    if (currentItem_) return currentItem_->entry;
    if (!selection_.empty()) return (*selection_.begin())->entry;
    return nullptr;
}

void AlbumCanvas::albumStarted(Album* album) {
    if (gauge_) gauge_->start(kIndexingText + album->path);
}

void AlbumCanvas::albumProgress(Album* album, uint32_t index) {
    if (!gauge_ || album->files.empty()) return;
    gauge_->progress(int(browser::albumPercent(index, uint32_t(album->files.size()))));
}

void AlbumCanvas::albumFinished(Album*) { Refresh(true); }

void AlbumCanvas::appendGroup(Album* album) {
    auto group = makeGroup(album);
    group->top = totalHeight_;
    totalHeight_ += group->height;
    groups_.push_back(std::move(group));
}

std::unique_ptr<AlbumGroup> AlbumCanvas::makeGroup(Album* album) const {
    auto group = std::make_unique<AlbumGroup>(const_cast<AlbumCanvas*>(this), album, clientWidth());
    group->catalogue = catalogue_;
    if (thumbnailSize_ != 0) group->applyThumbnailSize(thumbnailSize_, clientWidth());
    sortItems(*group);
    return group;
}

void AlbumCanvas::sortItems(AlbumGroup& group) const {
    if (!pictureOrder_) return;
    auto& items = group.items;
    // Stable, so that pictures equal in the order keep the album's order, as after indexing.
    std::stable_sort(items.begin(), items.end(),
                     [this](const auto& a, const auto& b) { return pictureOrder_(a->entry, b->entry); });
    for (size_t i = 0; i < items.size(); ++i) items[i]->index = uint32_t(i);
    itemsReordered(group);
}

void AlbumCanvas::setPictureOrder(PictureOrder order) {
    pictureOrder_ = std::move(order);
    // The prefetch thread holds the items of its row, which sorting only moves.
    for (auto& group : groups_) sortItems(*group);
    Refresh(true);
}

// The prefetch thread may be working on a group: it lets go of it before the groups go.
void AlbumCanvas::destroyGroups() {
    AlbumPrefetch::instance().dropAndWait();
    for (auto& group : groups_) releaseThumbnails(*group);
    clearSelectionState();
    groups_.clear();
}

void AlbumCanvas::rebuildGroups(const std::vector<Album*>& albums) {
    destroyGroups();
    AlbumPrefetch::instance().start();
    endAnimation();
    scrollPosition_ = 0;
    totalHeight_ = 0;
    for (Album* album : albums)
        if (!album->files.empty()) appendGroup(album);
    Refresh(true);
}

void AlbumCanvas::clearSelectionState() {
    selection_.clear();
    currentItem_ = nullptr;
    currentGroup_ = nullptr;
    navigationPosition_ = 0;
    hoveredItem_ = nullptr;
}

// An animated jump aims at a place in the old layout, where it would carry the new one.
void AlbumCanvas::endAnimation() {
    if (scrollMode_ != ScrollAnimating) return;
    timer_->Stop();
    scrollMode_ = ScrollIdle;
}

void AlbumCanvas::setThumbnailSize(uint32_t size) {
    thumbnailSize_ = size;
    endAnimation();
    const double fraction = scrollFraction();
    // The prefetch thread reads the thumb sizes, and every bitmap was scaled for the old one.
    AlbumPrefetch::instance().dropAndWait();
    for (auto& group : groups_) {
        releaseThumbnails(*group);
        group->applyThumbnailSize(size, clientWidth());
    }
    stackGroups();
    Refresh(true);
    setScrollPosition(int64_t(fraction * totalHeight_));
}

void AlbumCanvas::recomputeLayout() {
    const double fraction = scrollFraction();
    for (auto& group : groups_) group->layOut(clientWidth());
    stackGroups();
    setScrollPosition(int64_t(fraction * totalHeight_));
    Refresh(true);
}

double AlbumCanvas::scrollFraction() const {
    return totalHeight_ > 0 ? double(scrollPosition_) / double(totalHeight_) : 0.0;
}

void AlbumCanvas::stackGroups() {
    totalHeight_ = 0;
    for (auto& group : groups_) {
        group->top = totalHeight_;
        totalHeight_ += group->height;
    }
}

void AlbumCanvas::onSize(wxSizeEvent&) { recomputeLayout(); }

void AlbumCanvas::stepPicture(bool backward) {
    uint32_t position = navigationPosition_;
    if (AlbumItem* item = stepTarget(backward, position)) {
        currentItem_ = item;
        navigationPosition_ = position;
    }
}

FileEntry* AlbumCanvas::neighbourEntry(bool backward) const {
    uint32_t position = navigationPosition_;
    AlbumItem* item = currentEntry() ? stepTarget(backward, position) : nullptr;
    return item ? item->entry : nullptr;
}

AlbumItem* AlbumCanvas::stepTarget(bool backward, uint32_t& position) const {
    const size_t n = selection_.size();
    if (n > 1) {
        auto element = selection_.begin();
        std::advance(element, std::min<size_t>(position, n));
        const size_t step = backward ? n - 1 : 1;
        for (size_t i = 0; i < step; ++i) {
            if (element == selection_.end() || std::next(element) == selection_.end())
                element = selection_.begin();
            else
                ++element;
        }
        // The position follows the element reached: after a double-click it is the picture's
        // index in its group, which may lie past the selection, and a position kept there
        // would make the next step show the same picture again.
        position = uint32_t(std::distance(selection_.begin(), element));
        return *element;
    }
    if (!currentGroup_ || currentGroup_->items.empty()) return nullptr;
    const uint32_t k = uint32_t(currentGroup_->items.size());
    position = (position + (backward ? k - 1 : 1)) % k;
    return currentGroup_->items[position].get();
}

void AlbumCanvas::setScrollPosition(int64_t position) { scrollPosition_ = clampedScrollPosition(position); }

int32_t AlbumCanvas::clampedScrollPosition(int64_t position) const {
    // Upper bound first, so that content shorter than the window gives 0.
    position = std::min<int64_t>(position, int64_t(totalHeight_) - windowHeight());
    return int32_t(std::max<int64_t>(position, 0));
}

int32_t AlbumCanvas::windowHeight() const { return GetSize().GetHeight(); }

uint32_t AlbumCanvas::clientWidth() const { return uint32_t(std::max(GetClientSize().GetWidth(), 0)); }
