// Starts the toolkit the way the program does (the application object and its OnInit).

#include <gtest/gtest.h>

#include <memory>

#include "app/lumavista_app.h"
#include "support/gui_test_main.h"
#include "support/test_support.h"

namespace {

// Gives every test a catalogue of its own, as a first start has it: the frame shows what the
// catalogue holds, and what one test indexed must not be where the next one starts, also when
// one program runs them all.
class FreshCatalogue : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        folder_ = std::make_unique<test_support::TempDir>();
        catalogue_ = std::make_unique<test_support::ScopedEnv>("XDG_DATA_HOME", folder_->path().c_str());
    }
    void OnTestEnd(const testing::TestInfo&) override {
        catalogue_.reset();
        folder_.reset();
    }

    std::unique_ptr<test_support::TempDir> folder_;
    std::unique_ptr<test_support::ScopedEnv> catalogue_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshCatalogue);
    return gui_test::runTests(argc, argv, new LumavistaApp);
}
