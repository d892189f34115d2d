/*
 * Gives tests surroundings they can change freely, and small tools to make input and look at
 * results. The objects here change something in their constructor (a folder, an environment
 * variable, a file's protection, the console's sink) and undo it in their destructor, so their
 * scope is the time the change lasts. The functions find, make, read and write files and query
 * databases; queryRows reports trouble as a test failure, while makeJpeg throws.
 */
#include "support/test_support.h"

#include <sqlite3.h>
#include <turbojpeg.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace test_support {
namespace {

// Called by nftw for each entry; a result other than 0 stops the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// Takes the name by value because it lowers the case in place: "A.JPG" becomes "a.jpg" and
// matches.
bool endsWithJpeg(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    auto endsWith = [&](const std::string& suffix) {
        return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return endsWith(".jpg") || endsWith(".jpeg");
}

void collectJpegs(const std::string& folder, std::vector<std::string>& found) {
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened adds nothing, and neither does an entry whose stat fails.
    if (!dir) return;
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder + "/" + name;
        struct stat status;
        if (stat(path.c_str(), &status) != 0) continue;
        if (S_ISDIR(status.st_mode))
            collectJpegs(path, found);
        else if (S_ISREG(status.st_mode) && endsWithJpeg(name))
            found.push_back(path);
    }
    closedir(dir);
}

}  // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/lumavista-test-XXXXXX";
    // mkdtemp writes the name it chose over the X's, so the pattern must be a writable string and
    // is the path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

// FTW_DEPTH hands over a folder after its contents, as remove() needs it empty; FTW_PHYS removes
// symbolic links themselves instead of following them.
TempDir::~TempDir() { nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        hadValue_ = true;
        // Copied, since the setenv below may invalidate the pointer from getenv. hadValue_ keeps a
        // variable that was set but empty apart from one that was not set.
        oldValue_ = old;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (hadValue_)
        setenv(name_.c_str(), oldValue_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

namespace {

// Sets or clears the file's immutable attribute; false when the file system or the user cannot.
bool setImmutable(const std::string& path, bool immutable) {
    int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (file < 0) return false;
    int flags = 0;
    // The present flags are read first so that only the immutable bit changes and the file's other
    // attributes stay.
    bool done = ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(file);
    return done;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
    // Root may write whatever the permission bits say, so for root only the immutable attribute
    // makes the file read-only.
    if (geteuid() == 0) {
        immutable_ = setImmutable(path_, true);
        ok_ = immutable_;
    } else {
        ok_ = chmod(path_.c_str(), 0444) == 0;
    }
}

ReadOnlyFile::~ReadOnlyFile() {
    // The attribute has to be lifted, or the file could be neither changed nor deleted, not even
    // with its temporary folder.
    if (immutable_) setImmutable(path_, false);
    if (ok_ && !immutable_) chmod(path_.c_str(), 0644);
}

std::string fixturePhotosFolder() {
    std::string folder = std::string(LUMAVISTA_SOURCE_DIR) + "/../shared/fixtures/photos";
    struct stat status;
    return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? folder : std::string();
}

std::vector<std::string> fixturePhotos() {
    std::vector<std::string> found;
    std::string folder = fixturePhotosFolder();
    if (!folder.empty()) collectJpegs(folder, found);
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> queryRows(const std::string& file, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* connection = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error rather than a new empty database.
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite may hand out a connection even when opening fails, and it must be closed too.
        sqlite3_close(connection);
        ADD_FAILURE() << "cannot open " << file;
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(connection);
    // After a failed prepare the statement is null: the loop is skipped and finalizing it does
    // nothing.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const unsigned char* text = sqlite3_column_text(statement, column);
            // Columns are parted by tabs and a null is written out, so a row of 1 and null becomes
            // "1", a tab, "NULL".
            row += (column ? "\t" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return rows;
}

ConsoleCapture::ConsoleCapture() {
    // The sink holds this object's address, so the capture must stay where it is until its
    // destructor puts the previous sink back.
    previous_ = common::console().setSink([this](const std::string& line) { text_ += line + "\n"; });
}

ConsoleCapture::~ConsoleCapture() { common::console().setSink(previous_); }

std::vector<uint8_t> makeJpeg(int width, int height, uint32_t seed, bool grey) {
    int channels = grey ? 1 : 3;
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(size_t(width) * height * channels);
    // A ramp of 0 to 199 plus noise of 0 to 49 gives 248 at most, so no value wraps; the same seed
    // gives the same pixels.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i * 7 / size_t(channels)) % 200 + random() % 50);
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // With a null buffer TurboJPEG allocates the output itself, hence tjFree below; the pitch of 0
    // means rows without padding.
    int status = tjCompress2(handle, pixels.data(), width, 0, height, grey ? TJPF_GRAY : TJPF_BGR, &jpeg, &size,
                             grey ? TJSAMP_GRAY : TJSAMP_420, 75, 0);
    std::vector<uint8_t> bytes;
    if (status == 0) bytes.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    if (bytes.empty()) throw std::runtime_error("TurboJPEG made no picture");
    return bytes;
}

std::string folderNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* item = readdir(dir))
            if (std::string(item->d_name) != "." && std::string(item->d_name) != "..") names.push_back(item->d_name);
        closedir(dir);
    }
    // readdir gives no fixed order, so sorting makes the text comparable: files b and a give "a b
    // ".
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty result, the same as an empty file.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void writeFile(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace test_support
