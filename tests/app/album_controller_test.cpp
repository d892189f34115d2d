/*
 * Drives an album controller on a hidden frame and checks the canvas, the album tree and the popup
 * menu that it keeps in step. Menu commands enter through the canvas's event handlers and tree
 * selections through the tree control; the results are read back from the canvas's groups, the
 * tree's items and the recorded scrolls. Albums are built in memory. The tests that pass plain
 * pointers to the canvas or the controller keep owning the albums, while the library test hands
 * ownership to the library and watches the tree follow. The controller has to outlive the windows
 * that were given it, so teardown destroys the frame first.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>
#include <utility>
#include <vector>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "app/album_tree_panel.h"
#include "catalog/album.h"
#include "catalog/album_database.h"
#include "catalog/library.h"
#include "catalog/month_albums.h"
#include "support/gui_test_support.h"
#include "support/memory_albums.h"
#include "support/catalogue_capture.h"
#include "support/test_support.h"

using album::AlbumController;
using catalog::Album;

namespace {

// Notes where the canvas is asked to go, and which list it showed then.
class RecordingController : public AlbumController {
public:
    using AlbumController::AlbumController;
    // Entries stand in call order, so comparing the whole vector also proves that no further
    // scroll was asked for.
    std::vector<std::pair<Album*, bool>> scrolls;  // album, showing months

protected:
    void scrollCanvasToAlbum(Album* album) override {
        // Noted before the base class acts, so the flag tells which list was showing when the
        // request came, not what the scroll left behind.
        scrolls.emplace_back(album, showingMonths());
        AlbumController::scrollCanvasToAlbum(album);
    }
};

// A folder album of in-memory pictures.
struct PictureRow {
    const char* name;
    // Signed: a negative date sorts before 0, as the -5 in the sorting test does.
    int32_t pictureDate;
    // Signed here, but ordered as an unsigned number: -1 is the largest size, not the smallest.
    int32_t fileSize;
};
// Fills the fields directly, without a folder on disk. A parentId of 0 means no parent. The caller
// owns the album, and has to keep it alive while a canvas group or tree item points to it.
std::unique_ptr<Album> makeAlbum(int32_t albumId, int32_t parentId, const char* name,
                                 std::initializer_list<PictureRow> pictures = {}) {
    auto album = std::make_unique<Album>();
    album->albumId = albumId;
    album->parentId = parentId;
    album->name = name;
    for (const PictureRow& row : pictures)
        test_support::addPicture(*album, std::string("/photos/") + row.name, row.pictureDate, row.fileSize);
    return album;
}

// A canvas 1000 pixels wide with the controller pushed onto it and the album tree panel beside,
// kept hidden: the tests look at state, not at pixels.
class AlbumControllerTest : public testing::Test {
protected:
    void SetUp() override {
        // Wide enough for the canvas's left edge at 205 plus its 1000 pixels of client width.
        frame_ = new wxFrame(nullptr, wxID_ANY, "controller", wxDefaultPosition, wxSize(1300, 700));
        canvas_ = new album::AlbumCanvas(frame_, nullptr, wxID_ANY, wxPoint(205, 0), wxDefaultSize);
        // The column counts expected below are worked out from this width.
        canvas_->SetClientSize(1000, 600);
        controller_ = std::make_unique<RecordingController>(nullptr, canvas_);
        // The two need each other: the canvas is made without a controller, the controller is made
        // on the canvas, and this closes the circle.
        canvas_->setController(controller_.get());
        panel_ = app::buildAlbumTreePanel(*controller_, frame_);
    }
    void TearDown() override {
        canvas_->rebuildGroups({});  // the albums go before the view
        // Destroys the canvas along with the frame while the controller still exists, because the
        // canvas holds a plain pointer to it.
        gui_test::destroyNow(frame_);
        controller_.reset();
    }

    // A menu command as the popup menu sends it: through the canvas's handler chain.
    void choose(wxWindowID id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(canvas_);
        // ProcessEvent runs the handlers before it returns, so a test can check the effect on its
        // next line.
        canvas_->GetEventHandler()->ProcessEvent(event);
    }
    wxTreeCtrl& tree() const { return *controller_->tree(); }
    // Lists the direct children only, in tree order. The cookie carries the position between the
    // calls, so one cookie has to serve the whole walk.
    std::vector<wxTreeItemId> children(const wxTreeItemId& parent) const {
        std::vector<wxTreeItemId> items;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree().GetFirstChild(parent, cookie); item.IsOk();
             item = tree().GetNextChild(parent, cookie))
            items.push_back(item);
        return items;
    }
    Album* albumOf(const wxTreeItemId& item) const {
        // Gives null both for an item without data and for data of another type, so the root can
        // be asked like any other item.
        auto* data = dynamic_cast<album::AlbumTreeData*>(tree().GetItemData(item));
        return data ? data->album : nullptr;
    }

    // The frame owns its child windows, so these are plain pointers and only the frame is
    // destroyed explicitly.
    wxFrame* frame_ = nullptr;
    album::AlbumCanvas* canvas_ = nullptr;
    std::unique_ptr<RecordingController> controller_;
    wxWindow* panel_ = nullptr;
};

}  // namespace

// Names compare byte by byte: "IMG_10" precedes "IMG_9" because '1' is below '9', and "Zebra"
// precedes "apple" because capitals come before small letters. Dates run -5, 0, 100, 300 and sizes
// 10, 30, 200, 4294967295. The last sort id is expected to give the size order.
TEST_F(AlbumControllerTest, SortByOrdersEveryGroupAndRenumbersItsItems) {
    // IMG_10.JPG is 4 294 967 295 bytes as the catalogue's unsigned size.
    auto album = makeAlbum(
        1, 0, "mixed", {{"IMG_9.JPG", 300, 10}, {"IMG_10.JPG", -5, -1}, {"Zebra.jpg", 100, 200}, {"apple.jpg", 0, 30}});
    canvas_->rebuildGroups({album.get()});
    struct Case {
        wxWindowID id;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {AlbumController::kSortByName, {"IMG_10.JPG", "IMG_9.JPG", "Zebra.jpg", "apple.jpg"}},
        {AlbumController::kSortByDate, {"IMG_10.JPG", "apple.jpg", "Zebra.jpg", "IMG_9.JPG"}},
        {AlbumController::kSortBySize, {"IMG_9.JPG", "apple.jpg", "Zebra.jpg", "IMG_10.JPG"}},
        {AlbumController::kLastSortId, {"IMG_9.JPG", "apple.jpg", "Zebra.jpg", "IMG_10.JPG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // From another order first, so that every case has something to do.
        choose(AlbumController::kSortByName == c.id ? AlbumController::kSortByDate : AlbumController::kSortByName);
        choose(c.id);
        const auto& items = canvas_->groups().at(0)->items;
        std::vector<std::string> names;
        for (size_t i = 0; i < items.size(); ++i) {
            names.push_back(items[i]->entry->name);
            // The stored index has to match the new position after each sort, not the order in
            // which the pictures were added.
            EXPECT_EQ(items[i]->index, i);
        }
        EXPECT_EQ(names, c.names);
    }
}

// Only whole columns count: 1000 / 72 is 13.9 and gives 13, while 1000 / 248 is 4.03 and still
// gives 4.
TEST_F(AlbumControllerTest, ThumbnailSizesSetTheColumnsOfTheClientWidth) {
    auto album = makeAlbum(1, 0, "one", {{"a.jpg", 0, 1}});
    canvas_->rebuildGroups({album.get()});
    // With any other width the column counts in the table would not apply, so the test stops here.
    ASSERT_EQ(canvas_->GetClientSize().GetWidth(), 1000);
    struct Case {
        wxWindowID id;
        uint32_t size;
        uint32_t columns;
    };
    // 1000 / (size + 24) columns.
    const Case cases[] = {{1131, 48, 13}, {1132, 80, 9}, {1133, 112, 7}, {1134, 160, 5}, {1135, 224, 4}};
    for (const Case& c : cases) {
        choose(c.id);
        EXPECT_EQ(canvas_->groups().at(0)->thumbWidth, c.size) << c.id;
        EXPECT_EQ(canvas_->groups().at(0)->columns, c.columns) << c.id;
    }
}

// Parents are looked up by id, not by name. Rome names 11, which is already in the tree, and goes
// below it; 99 belongs to no album, so that one falls back to the root. The second "Holidays" has
// its own id and gets its own item.
TEST_F(AlbumControllerTest, AlbumsNestUnderTheirParentOrElseUnderTheRoot) {
    auto top = makeAlbum(11, 0, "Holidays");
    auto child = makeAlbum(12, 11, "Rome");
    auto orphan = makeAlbum(13, 99, "Lost parent");
    auto again = makeAlbum(14, 0, "Holidays");
    for (Album* album : {top.get(), child.get(), orphan.get(), again.get()}) controller_->addAlbum(album);

    const std::vector<wxTreeItemId> underRoot = children(tree().GetRootItem());
    ASSERT_EQ(underRoot.size(), 3u);
    EXPECT_EQ(albumOf(underRoot[0]), top.get());
    EXPECT_EQ(albumOf(underRoot[1]), orphan.get());
    EXPECT_EQ(albumOf(underRoot[2]), again.get()) << "the same folder twice gives two items";
    EXPECT_EQ(tree().GetItemText(underRoot[2]), "Holidays");
    const std::vector<wxTreeItemId> underTop = children(underRoot[0]);
    ASSERT_EQ(underTop.size(), 1u);
    EXPECT_EQ(albumOf(underTop[0]), child.get());
    EXPECT_EQ(tree().GetItemText(underTop[0]), "Rome");
    EXPECT_EQ(albumOf(tree().GetRootItem()), nullptr);
}

TEST_F(AlbumControllerTest, SelectingAnAlbumShowsTheFolderAlbumsFirst) {
    auto album = makeAlbum(21, 0, "Summer", {{"a.jpg", 0, 1}});
    controller_->addAlbum(album.get());
    const wxTreeItemId item = children(tree().GetRootItem()).at(0);

    tree().SelectItem(tree().GetRootItem());
    EXPECT_TRUE(controller_->scrolls.empty()) << "the root is no album";
    // Starts from the month albums, so that selecting a folder album has a list to switch back
    // from.
    controller_->toggleAlbumList();
    ASSERT_TRUE(controller_->showingMonths());
    tree().SelectItem(item);
    EXPECT_FALSE(controller_->showingMonths());
    // The false shows that the folder albums were back before the scroll was requested. The single
    // entry shows that neither the root nor the toggle caused one.
    EXPECT_EQ(controller_->scrolls, (std::vector<std::pair<Album*, bool>>{{album.get(), false}}));
}

TEST_F(AlbumControllerTest, TheMenuOffersSizesOrdersAndTheMonthAlbumsSwitch) {
    std::unique_ptr<wxMenu> menu = controller_->makePopupMenu();
    const wxMenuItemList& entries = menu->GetMenuItems();
    std::vector<std::string> labels;
    // Separators have an empty label and so appear as "" in the list; entries of submenus are not
    // included.
    for (const wxMenuItem* entry : entries) labels.push_back(entry->GetItemLabelText().ToStdString());
    EXPECT_EQ(labels, (std::vector<std::string>{"Batch Convert", "Correct Date", "", "Thumbnail Size", "Sort by",
                                                "Albums by Month", "", "Refresh All Albums"}));
    EXPECT_FALSE(menu->FindItemByPosition(0)->IsEnabled());
    EXPECT_FALSE(menu->FindItemByPosition(1)->IsEnabled());
    // Searching by label also goes into the submenus, which is how the size and sort entries are
    // reached from the top menu.
    EXPECT_EQ(menu->FindItem("Huge"), AlbumController::kSizeHuge);
    EXPECT_EQ(menu->FindItem("Name"), AlbumController::kSortByName);

    wxMenuItem* months = menu->FindItem(AlbumController::kAlbumsByMonth);
    ASSERT_NE(months, nullptr);
    EXPECT_TRUE(months->IsCheckable());
    EXPECT_FALSE(months->IsChecked());
    choose(AlbumController::kAlbumsByMonth);
    EXPECT_TRUE(controller_->showingMonths());
    // The mark is read from a newly made menu, since the earlier one was built before the switch.
    // The temporary menu lives until the end of this statement, long enough for the item it owns.
    EXPECT_TRUE(controller_->makePopupMenu()->FindItem(AlbumController::kAlbumsByMonth)->IsChecked());
    choose(AlbumController::kAlbumsByMonth);
    EXPECT_FALSE(controller_->showingMonths());
}

// Albums the library takes get their items; albums it lets go lose them, with the items below.
TEST_F(AlbumControllerTest, TheTreeFollowsTheLibrary) {
    // The order of these locals matters: they are destroyed in reverse, so the month albums and
    // the library go before the database they are built on, and the database before its folder.
    test_support::TempDir data;
    test_support::CatalogueCapture messages;
    catalog::AlbumDatabase database(data.path(), messages);
    catalog::Library library(database);
    catalog::MonthAlbums months(library);
    controller_->setLibrary(&library, &months);
    auto labels = [&](const wxTreeItemId& parent) {
        std::vector<std::string> texts;
        for (const wxTreeItemId& item : children(parent)) texts.push_back(tree().GetItemText(item).ToStdString());
        return texts;
    };
    // The library takes ownership; the references returned here serve as handles until the album
    // is removed.
    Album& holidays = library.addAlbum(makeAlbum(11, 0, "Holidays"));
    Album& rome = library.addAlbum(makeAlbum(12, 11, "Rome", {{"a.jpg", 0, 1}}));
    Album& work = library.addAlbum(makeAlbum(13, 0, "Work"));
    Album& office = library.addAlbum(makeAlbum(14, 13, "Office"));
    EXPECT_EQ(labels(tree().GetRootItem()), (std::vector<std::string>{"Holidays", "Work"}));
    ASSERT_EQ(labels(children(tree().GetRootItem())[0]), std::vector<std::string>{"Rome"});

    // An album found below another moves there, with what is below it.
    ASSERT_TRUE(library.setParent(work, holidays.albumId));
    EXPECT_EQ(labels(tree().GetRootItem()), std::vector<std::string>{"Holidays"});
    EXPECT_EQ(labels(children(tree().GetRootItem())[0]), (std::vector<std::string>{"Rome", "Work"}));
    EXPECT_EQ(labels(children(children(tree().GetRootItem())[0])[1]), std::vector<std::string>{"Office"});
    // Back under the root, so that removing Holidays next does not take Work's item with it.
    ASSERT_TRUE(library.setParent(work, 0));

    library.removeAlbums({&rome, &holidays});  // the sub-album first
    EXPECT_EQ(labels(tree().GetRootItem()), std::vector<std::string>{"Work"});
    library.removeAlbums({&work, &office});  // the parent first: its item took the child's along
    EXPECT_TRUE(children(tree().GetRootItem()).empty());
    // Uses id 14 again, whose earlier item went along with its parent's. The new album has to get
    // an item of its own under the root.
    library.addAlbum(makeAlbum(14, 0, "Office again"));
    EXPECT_EQ(labels(tree().GetRootItem()), std::vector<std::string>{"Office again"});
    // The library and the month albums end with this test body, but the controller lives on until
    // TearDown, so it has to let go of them here.
    controller_->setLibrary(nullptr, nullptr);
}
