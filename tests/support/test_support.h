#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/console.h"

namespace test_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sets (or, with null, unsets) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string oldValue_;
    bool hadValue_ = false;
};

// Makes a file that this process cannot write for the life of the object: read-only by its
// permissions, and for the super-user, whom permissions do not stop, immutable (as a file on a
// read-only mount is). ok() is false when neither could be done; the test should then skip.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    bool ok() const { return ok_; }

private:
    std::string path_;
    bool immutable_ = false;
    bool ok_ = false;
};

// The shared folder of real camera photos, or empty when it is not beside the source tree.
std::string fixturePhotosFolder();
// Every .jpg/.jpeg below the fixture folder, sorted; empty without the folder.
std::vector<std::string> fixturePhotos();

// The rows a query gives on an SQLite file, each row's columns joined by tabs (NULL as "NULL").
// Opens the file for writing, so that a journal left by a killed writer is rolled back first.
std::vector<std::string> queryRows(const std::string& file, const std::string& sql);

// Collects the diagnostic console's lines while it lives, each ended by a line end.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    const std::string& text() const { return text_; }

private:
    common::Console::Sink previous_;
    std::string text_;
};

// A small JPEG made with libjpeg-turbo (4:2:0, or grey), its pixels fixed by the seed.
std::vector<uint8_t> makeJpeg(int width, int height, uint32_t seed = 1, bool grey = false);

std::vector<uint8_t> readFile(const std::string& path);
// The names in a folder, sorted, each followed by a space: "a.jpg b.png ".
std::string folderNames(const std::string& folder);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
void writeFile(const std::string& path, const std::string& text);

}  // namespace test_support

// Skips the test when the shared camera photos are not there.
#define REQUIRE_FIXTURE_PHOTOS()                                                          \
    do {                                                                                  \
        if (test_support::fixturePhotosFolder().empty())                                  \
            GTEST_SKIP() << "shared fixture photos not found beside the source tree";     \
    } while (0)
