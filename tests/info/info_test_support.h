#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/album.h"
#include "info/album_info_book.h"
#include "support/gui_test_support.h"
#include "support/memory_albums.h"

namespace info_test {

// The album view as the pages see it, set by the tests: the month albums, the library of the
// tags (none unless a test gives one), and what the pages asked of it.
class FakeSource : public info::InfoSource {
public:
    std::map<int, catalog::Album*> months;
    std::vector<catalog::Album*> shownMonths;  // every showMonthAlbum, in order
    catalog::Library* tags = nullptr;
    std::string refusal;                 // what tagChangeRefusal answers
    std::vector<int32_t> shownTags;      // every showTaggedPictures, in order
    std::vector<std::string> reports;    // every report, in order

    catalog::Library* library() const override { return tags; }
    std::string tagChangeRefusal() const override { return refusal; }
    void showTaggedPictures(int32_t tagId) override { shownTags.push_back(tagId); }
    void report(const std::string& text) override { reports.push_back(text); }

    catalog::Album* monthAlbum(int key) const override {
        auto found = months.find(key);
        return found == months.end() ? nullptr : found->second;
    }
    void showMonthAlbum(catalog::Album* album) override { shownMonths.push_back(album); }
};

// A book of the album tree panel's size in a shown frame, on fake month albums; tags only when
// a test gives the book a library before it is made.
class BookTest : public testing::Test {
protected:
    void SetUp() override { makeBook(nullptr); }
    void makeBook(catalog::Library* library) {
        frame_ = new wxFrame(nullptr, wxID_ANY, "book", wxDefaultPosition, wxSize(400, 600));
        // The frame would stretch a single child over its client area; the panel does not.
        auto* panel = new wxPanel(frame_);
        auto source = std::make_unique<FakeSource>();
        source_ = source.get();
        source_->tags = library;
        book_ = new info::AlbumInfoBook(panel, std::move(source), wxID_ANY, wxPoint(0, 0), wxSize(197, 400),
                                  wxCLIP_CHILDREN | wxNO_BORDER);
        frame_->Show();
    }
    void TearDown() override { gui_test::destroyNow(frame_); }

    // A command as its tool or menu entry sends it.
    void sendCommand(wxWindow* window, wxWindowID id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame_ = nullptr;
    info::AlbumInfoBook* book_ = nullptr;
    FakeSource* source_ = nullptr;
};

using test_support::localDate;

using gui_test::DialogAnswers;

}  // namespace info_test
