#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "album/album_host.h"
#include "album/album_info_view.h"
#include "catalog/album.h"
#include "catalog/file_entry.h"
#include "support/gui_test_support.h"
#include "support/memory_albums.h"

namespace album_test {

// Reaches into the canvas's scroller and selection, so that a test can run ticks with
// the elapsed times it chooses.
class ProbeCanvas : public album::AlbumCanvas {
public:
    using album::AlbumCanvas::AlbumCanvas;
    void scrollTick(long elapsed) { scroller().tick(elapsed); }
    void setScrollPosition(int64_t position) { scroller().setPosition(position); }
    int32_t knobDelta() const { return scroller().knobDelta(); }
    int32_t animationDistance() const { return scroller().animationDistance(); }
    uint32_t navigationPosition() const { return selection().navigationPosition(); }
    wxTimer& timer() { return scroller().timer(); }
    // Ticks of the given length until the animation is over; how many it took.
    int runAnimation(long elapsed = 1, int limit = 100000) {
        int ticks = 0;
        while (scrollMode() == album::ScrollAnimating && ticks < limit) {
            scrollTick(elapsed);
            ++ticks;
        }
        return ticks;
    }
};

class FakeHost : public album::AlbumHost {
public:
    void switchToImageView() override { ++switches; }
    void selectionChanged() override { ++selectionChanges; }
    void showStatusText(const std::string&) override {}
    int switches = 0;
    int selectionChanges = 0;
};

// Records what the canvas hands the information book, as the book's pages take it, one word per
// page: the Infos page, the calendar with the current picture's date (only when there is one),
// the EXIF page.
class FakeBook : public album::AlbumInfoView {
public:
    void showSelection(const std::vector<catalog::FileEntry*>& pictures, catalog::FileEntry* current) override {
        selections.push_back(pictures);
        calls.push_back("infos");
        if (current) calls.push_back("date " + std::to_string(current->pictureDate));
        calls.push_back("exif");
    }
    std::vector<std::string> calls;
    std::vector<std::vector<catalog::FileEntry*>> selections;  // the pictures handed each time
};

using test_support::localDate;

// An album view of the given height, 600 pixels wide, in a frame of its own, served by a
// controller whose host and information book are fakes. Albums are made in memory.
class CanvasTest : public testing::Test {
protected:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    void SetUp() override { makeCanvas(kHeight); }
    void TearDown() override {
        if (frame_) gui_test::destroyNow(frame_);
        controller_.reset();
        albums_.clear();
    }

    void makeCanvas(int height) {
        if (frame_) gui_test::destroyNow(frame_);
        frame_ = new wxFrame(nullptr, wxID_ANY, "album view", wxPoint(0, 0), wxSize(kWidth + 100, height + 100));
        // A second child keeps the frame from stretching the canvas over its client area.
        new wxWindow(frame_, wxID_ANY, wxPoint(kWidth, 0), wxSize(1, 1));
        canvas_ = new ProbeCanvas(frame_, nullptr, wxID_ANY, wxPoint(0, 0), wxSize(kWidth, height));
        controller_ = std::make_unique<album::AlbumController>(&host_, canvas_);
        controller_->setInfoBook(&book_);
        canvas_->setController(controller_.get());
        frame_->Show();
        gui_test::settle();
        ASSERT_EQ(canvas_->GetSize(), wxSize(kWidth, height));
    }

    // An album of count pictures named IMG_0000.JPG, ... dated a day apart.
    catalog::Album* addAlbum(const std::string& name, int count) {
        auto album = std::make_unique<catalog::Album>("/pictures/" + name, nullptr);
        for (int i = 0; i < count; ++i) {
            char fileName[32];
            std::snprintf(fileName, sizeof fileName, "IMG_%04d.JPG", i);
            test_support::addPicture(*album, album->path + "/" + fileName, localDate(2005, 1, 1 + i % 28), 1000 + i);
        }
        albums_.push_back(std::move(album));
        return albums_.back().get();
    }
    // Groups for every album made so far.
    void showAlbums() {
        std::vector<catalog::Album*> list;
        for (auto& album : albums_) list.push_back(album.get());
        canvas_->rebuildGroups(list);
    }

    album::AlbumGroup& group(size_t index) const { return *canvas_->groups().at(index); }
    album::AlbumItem* item(size_t groupIndex, size_t index) const { return group(groupIndex).items.at(index).get(); }
    // The middle of an item's thumbnail box in window coordinates: on the picture whatever
    // its drawn size.
    wxPoint centreOf(size_t groupIndex, size_t index) const {
        const album::AlbumGroup& g = group(groupIndex);
        const uint32_t column = uint32_t(index) % g.columns, row = uint32_t(index) / g.columns;
        return wxPoint(int(8 + column * g.cellWidth + g.thumbWidth / 2),
                       g.top + g.headerHeight + int(row) * g.rowHeight + int(g.thumbHeight / 2) -
                           canvas_->scrollPosition());
    }

    void sendMouse(wxEventType type, const wxPoint& point, bool control = false, bool shift = false) {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetControlDown(control);
        event.SetShiftDown(shift);
        event.SetEventObject(canvas_);
        canvas_->GetEventHandler()->ProcessEvent(event);
    }
    void sendKey(int keyCode) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = keyCode;
        event.SetEventObject(canvas_);
        canvas_->GetEventHandler()->ProcessEvent(event);
    }
    void sendWheel(int rotation, int linesPerAction = 3) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_linesPerAction = linesPerAction;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        event.SetEventObject(canvas_);
        canvas_->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame_ = nullptr;
    ProbeCanvas* canvas_ = nullptr;
    FakeHost host_;
    FakeBook book_;
    std::unique_ptr<album::AlbumController> controller_;
    std::vector<std::unique_ptr<catalog::Album>> albums_;
};

}  // namespace album_test
