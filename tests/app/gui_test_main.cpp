// Starts the toolkit the way the program does (the application object and its OnInit), with
// the catalogue in a temporary folder, then runs the tests on the GUI thread.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

#include "app/lumavista_app.h"
#include "support/test_support.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display; the build lists them where there may be none.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    test_support::TempDir dataHome;
    test_support::ScopedEnv catalogue("XDG_DATA_HOME", dataHome.path().c_str());
    wxApp::SetInstance(new LumavistaApp);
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
