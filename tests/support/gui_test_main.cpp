// The main of the GUI test programs: the toolkit started, the tests run on its GUI thread.

#include "support/gui_test_main.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>

#include "support/test_support.h"

namespace gui_test {

int runTests(int argc, char** argv, wxApp* app) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display; the build lists them where there may be none.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    test_support::TempDir dataHome;
    test_support::ScopedEnv catalogue("XDG_DATA_HOME", dataHome.path().c_str());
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
