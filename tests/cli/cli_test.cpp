#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using test_support::TempDir;

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

std::string fileText(const std::string& path) {
    std::vector<uint8_t> bytes = test_support::readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Runs lumavista-cli with the arguments on the catalogue below dataHome.
CliRun runCli(const std::vector<std::string>& arguments, const std::string& dataHome) {
    TempDir capture;
    std::string command = "XDG_DATA_HOME=" + quoted(dataHome) + " " + quoted(LUMAVISTA_CLI);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " >" + quoted(capture.file("out")) + " 2>" + quoted(capture.file("err")) + " </dev/null";
    CliRun run;
    int result = std::system(command.c_str());
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.out = fileText(capture.file("out"));
    run.err = fileText(capture.file("err"));
    return run;
}

class CliTest : public ::testing::Test {
protected:
    CliTest() { test_support::writeFile(photos_.file("a.jpg"), test_support::makeJpeg(64, 48, 1)); }

    CliRun run(const std::vector<std::string>& arguments) { return runCli(arguments, data_.path()); }

    TempDir data_;
    TempDir photos_;
};

TEST_F(CliTest, BadUsageExitsWithTwoAndSaysHow) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"nonsense"},
        {"albums", "extra"},
        {"pictures", "seven"},
        {"pictures", "1", "2"},
        {"exif"},
        {"exif", "--raw"},
        {"thumb", "in.jpg"},
        {"index"},
        {"index", "a", "b"},
        {"filter"},
    };
    for (const auto& arguments : cases) {
        CliRun result = run(arguments);
        std::string shown = arguments.empty() ? "(none)" : arguments[0];
        EXPECT_EQ(result.status, 2) << shown;
        EXPECT_NE(result.err.find("usage: lumavista-cli"), std::string::npos) << shown << ": " << result.err;
        EXPECT_EQ(result.out, "") << shown;
    }
}

TEST_F(CliTest, IndexingFillsTheCatalogueAndASecondRunFindsItKnown) {
    CliRun first = run({"index", photos_.path()});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("1 album, 1 picture indexed, 0 known, 0 failed\n"), std::string::npos) << first.out;

    CliRun second = run({"index", photos_.path()});
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.out.find("1 album, 0 pictures indexed, 1 known, 0 failed\n"), std::string::npos) << second.out;

    CliRun albums = run({"albums"});
    EXPECT_EQ(albums.status, 0);
    EXPECT_EQ(albums.out, "1\t0\t1\t" + photos_.path() + "\n2\t0\t0\t" + photos_.path() + "\n");

    CliRun pictures = run({"pictures", "1"});
    EXPECT_EQ(pictures.status, 0);
    EXPECT_NE(pictures.out.find("\t64x48\t0\t"), std::string::npos) << pictures.out;
    EXPECT_NE(pictures.out.find("\t" + photos_.file("a.jpg") + "\n"), std::string::npos) << pictures.out;

    CliRun missing = run({"pictures", "99"});
    EXPECT_EQ(missing.status, 1);
}

TEST_F(CliTest, ACatalogueThatCannotKeepThePicturesFailsTheIndexing) {
    // The data folder is a plain file: the catalogue cannot be made below it.
    test_support::writeFile(data_.file("blocked"), std::string("not a folder"));
    CliRun result = runCli({"index", photos_.path()}, data_.file("blocked"));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("Can't open database : "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("0 pictures indexed, 0 known, 0 failed, 1 not stored in the catalogue\n"),
              std::string::npos)
        << result.out;
}

TEST_F(CliTest, AFirstStartCreatesTheCatalogueAndListsNoAlbum) {
    CliRun result = run({"albums"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Creating the Album DataBase in " + data_.path() + "/Lumavista\n");
    EXPECT_FALSE(test_support::readFile(data_.file("Lumavista/thumbnails.db")).empty());
}

TEST_F(CliTest, FilesThatAreNoPicturesFailWithTheirReason) {
    test_support::writeFile(photos_.file("notes.jpg"), std::string(600, 'x'));
    CliRun thumb = run({"thumb", photos_.file("notes.jpg"), photos_.file("out.png")});
    EXPECT_EQ(thumb.status, 1);
    EXPECT_NE(thumb.err.find("JPEG decoder error -217"), std::string::npos) << thumb.err;

    CliRun made = run({"thumb", photos_.file("a.jpg"), photos_.file("out.ppm")});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(fileText(photos_.file("out.ppm")).rfind("P6\n8 6\n255\n", 0), 0u);

    CliRun exif = run({"exif", photos_.file("missing.jpg")});
    EXPECT_EQ(exif.status, 1);
}

}  // namespace

// Every warning names the picture it is about, and the pictures that failed are listed with
// the decoder's reason after the summary.
TEST_F(CliTest, IndexingNamesThePicturesOfWarningsAndFailures) {
    test_support::writeFile(photos_.file("notes.jpg"), std::string(600, 'x'));
    CliRun result = run({"index", photos_.path()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("1 picture indexed, 0 known, 1 failed\nFailed:\n  " + photos_.file("notes.jpg") + ": "),
              std::string::npos)
        << result.out;

    REQUIRE_FIXTURE_PHOTOS();
    std::string folder = std::filesystem::weakly_canonical(test_support::fixturePhotosFolder()).string();
    CliRun cameras = run({"index", folder});
    EXPECT_EQ(cameras.status, 0) << cameras.err;
    std::istringstream lines(cameras.err);
    int warnings = 0;
    for (std::string line; std::getline(lines, line); ++warnings) {
        EXPECT_EQ(line.rfind(folder + "/", 0), 0u) << line;
        EXPECT_NE(line.find(".jpg: exif: "), std::string::npos) << line;
    }
    EXPECT_GT(warnings, 0) << "the camera photos' maker notes give warnings";
}
