// The main of the GUI test programs: the toolkit started, the tests run on its GUI thread.

#include "support/gui_test_main.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <memory>

#include "support/test_support.h"

namespace gui_test {
namespace {

// Gives every test settings of its own, as a first start has them: what one test chose (a
// thumbnail size, albums by month) must not be where the next one starts.
class FreshSettings : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        folder_ = std::make_unique<test_support::TempDir>();
        setting_ = std::make_unique<test_support::ScopedEnv>("XDG_CONFIG_HOME", folder_->path().c_str());
    }
    void OnTestEnd(const testing::TestInfo&) override {
        setting_.reset();
        folder_.reset();
    }

    std::unique_ptr<test_support::TempDir> folder_;
    std::unique_ptr<test_support::ScopedEnv> setting_;
};

}  // namespace

int runTests(int argc, char** argv, wxApp* app) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display; the build lists them where there may be none.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    test_support::TempDir dataHome;
    test_support::ScopedEnv catalogue("XDG_DATA_HOME", dataHome.path().c_str());
    test_support::TempDir configHome;
    test_support::ScopedEnv settings("XDG_CONFIG_HOME", configHome.path().c_str());
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit: is there a display?\n");
        return 1;
    }
    if (!wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the application did not start\n");
        wxEntryCleanup();
        return 1;
    }
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

}  // namespace gui_test
