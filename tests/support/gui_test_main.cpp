// The main of the GUI test programs: the toolkit started, the tests run on its GUI thread.

#include "support/gui_test_main.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/uiaction.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/gui_test_support.h"
#include "support/test_support.h"

namespace gui_test {
namespace {

// Sets the variable to a temporary folder of the test's own while each test runs.
class FreshFolder : public testing::EmptyTestEventListener {
public:
    explicit FreshFolder(const char* variable) : variable_(variable) {}

private:
    void OnTestStart(const testing::TestInfo&) override {
        folder_ = std::make_unique<test_support::TempDir>();
        value_ = std::make_unique<test_support::ScopedEnv>(variable_, folder_->path().c_str());
    }
    void OnTestEnd(const testing::TestInfo&) override {
        value_.reset();
        folder_.reset();
    }

    const char* variable_;
    std::unique_ptr<test_support::TempDir> folder_;
    std::unique_ptr<test_support::ScopedEnv> value_;
};

// Takes the pointer out of the way after a test that moved it: left over the tool bar of the
// next test's frame, it would make the tool bar put its (empty) help in the status bar.
class PointerAside : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& test) override {
        const std::string suite = test.test_suite_name();
        const std::string marker = "PointerTest";
        if (suite.size() < marker.size() || suite.compare(suite.size() - marker.size(), marker.size(), marker) != 0)
            return;
        const wxSize screen = wxGetDisplaySize();
        wxUIActionSimulator simulator;
        movePointer(simulator, wxPoint(screen.GetWidth() - 1, screen.GetHeight() - 1));
    }
};

// The X server takes new connections between the requests it handles: under the load of many
// tests run at once its queue of them can be full for a moment, and the toolkit cannot connect
// then. The program starts again after a pause, a few times, in a process of its own, as the
// toolkit cannot be started twice in one.
constexpr int kStartTries = 10;
constexpr unsigned kPauseBeforeTryMicroseconds = 200 * 1000;
constexpr const char* kTryVariable = "LUMAVISTA_GUI_TEST_TRY";

// Runs the program again in this process's place; returns only when it may not or cannot.
void startAgain(const std::vector<std::string>& arguments) {
    const char* tried = std::getenv(kTryVariable);
    const int tries = tried ? std::atoi(tried) + 1 : 1;
    if (tries >= kStartTries) {
        std::fprintf(stderr, "cannot start the toolkit after %d tries: is there a display?\n", tries);
        return;
    }
    std::fprintf(stderr, "cannot start the toolkit: the display refused; trying again\n");
    setenv(kTryVariable, std::to_string(tries).c_str(), 1);
    usleep(kPauseBeforeTryMicroseconds);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    std::perror("cannot start the test program again");
}

int runStartedTests() {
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

}  // namespace

testing::TestEventListener* freshFolderPerTest(const char* variable) { return new FreshFolder(variable); }

int runTests(int argc, char** argv, wxApp* app) {
    const std::vector<std::string> arguments(argv, argv + argc);
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display; the build lists them where there may be none.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    int result = 1;
    bool started = false;
    {
        test_support::TempDir dataHome;
        test_support::ScopedEnv catalogue("XDG_DATA_HOME", dataHome.path().c_str());
        test_support::TempDir configHome;
        test_support::ScopedEnv settings("XDG_CONFIG_HOME", configHome.path().c_str());
        // Every test starts on settings of its own, as a first start has them: what one test
        // chose (a thumbnail size, albums by month) must not be where the next one starts.
        testing::UnitTest::GetInstance()->listeners().Append(freshFolderPerTest("XDG_CONFIG_HOME"));
        testing::UnitTest::GetInstance()->listeners().Append(new PointerAside);
        wxApp::SetInstance(app);
        started = wxEntryStart(argc, argv);
        if (started) result = runStartedTests();
    }
    if (!started) startAgain(arguments);
    return result;
}

}  // namespace gui_test
