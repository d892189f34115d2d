#pragma once

// Pictures, a recording callback and a catalogue in a temporary folder for the indexing tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "browser/browser.h"
#include "common/console.h"
#include "support/catalogue_capture.h"
#include "support/test_support.h"

namespace browser_test {

using Bytes = std::vector<uint8_t>;

// A baseline JPEG of width x height: a gradient with some noise (fixed per seed), in colour or
// grey.
using test_support::makeJpeg;
// The JPEG grown to exactly size bytes by a comment segment after its start marker.
Bytes padJpeg(const Bytes& jpeg, size_t size);
// The JPEG with an EXIF segment whose DateTime is date ("YYYY:MM:DD HH:MM:SS").
Bytes withExifDate(const Bytes& jpeg, const std::string& date);
// The JPEG with an EXIF segment whose Orientation holds two values, which the reader warns about.
Bytes withMiscountedOrientation(const Bytes& jpeg);
// Seconds since 1970 of a local "YYYY:MM:DD HH:MM:SS".
int32_t localTime(const std::string& date);

// Records what indexing reports, one text per call, and runs the hooks inside the calls.
class RecordingCallback : public browser::BrowserCallback {
public:
    catalog::FileEntry* currentEntry() const override { return nullptr; }
    void albumStarted(catalog::Album* album) override;
    void albumProgress(catalog::Album* album, uint32_t index) override;
    void albumFinished(catalog::Album* album) override;

    // "started PATH N" (N pictures listed), "progress I", "finished PATH N" (N pictures kept).
    std::vector<std::string> events;
    std::vector<catalog::Album*> finished;
    std::function<void(catalog::Album&)> onStarted;
    std::function<void(catalog::Album&, uint32_t)> onProgress;
};

// Counts the files a browser's reader reads, and notes on which threads.
class ReadLog {
public:
    // The browser's reads go through the log from now on.
    void watch(browser::Browser& browser);

    // The paths read so far, in the order they were read.
    std::vector<std::string> paths() const;
    size_t count() const;
    // Whether every file was read on another thread than the one that made the log.
    bool offTheBrowseThread() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    bool onBrowseThread_ = false;
    std::thread::id browseThread_ = std::this_thread::get_id();
};

// A fresh catalogue and a folder of pictures, both temporary, and a browser on the catalogue.
class IndexingTest : public testing::Test {
protected:
    void TearDown() override;

    catalog::AlbumDatabase& database();
    // The albums the browser hands over, on the catalogue.
    catalog::Library& library();
    // Made on first use with the workers of useWorkers, else one per core; its reads go
    // through reads_.
    browser::Browser& browser();
    // The workers of the browser to be made next.
    void useWorkers(uint32_t workers) { workers_ = workers; }
    // Closes the catalogue and its browser, as at the end of a run; the next use opens it again.
    void closeCatalogue();
    // Browses the folder (relative to the pictures folder; empty for itself) with the callback.
    void index(const std::string& folder = "");

    // Path below the pictures folder.
    std::string photo(const std::string& relative) const;
    void makeFolder(const std::string& relative) const;
    void writeJpeg(const std::string& relative, uint32_t seed = 1) const;
    void write(const std::string& relative, const Bytes& bytes) const;

    // Rows of a query on the catalogue file through a connection of its own, each row's
    // columns joined by tabs.
    std::vector<std::string> query(const std::string& sql) const;
    // The paths of every picture row, sorted.
    std::vector<std::string> indexedPaths() const;
    // Every picture row belongs to an album row, every thumbnail to a picture row, and back.
    void expectConsistentCatalogue() const;

    test_support::TempDir data_;
    test_support::TempDir photos_;
    test_support::CatalogueCapture messages_;
    test_support::ConsoleCapture console_;  // the other lines, kept off the user's console.log
    RecordingCallback callback_;
    ReadLog reads_;

private:
    std::unique_ptr<catalog::AlbumDatabase> database_;
    std::unique_ptr<catalog::Library> library_;
    std::unique_ptr<browser::Browser> browser_;
    uint32_t workers_ = browser::PicturePipeline::defaultWorkers();
};

// Skips a test that relies on file permissions, which do not stop the super-user.
#define SKIP_AS_ROOT()                                                                     \
    do {                                                                                   \
        if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the super-user";      \
    } while (0)

}  // namespace browser_test
