// Indexing, refreshing and removing killed at every moment they report, right after every
// commit and every change of a row, and at moments in between: what the catalogue holds
// afterwards must stay whole, nothing it holds may be lost to later indexing, and the next
// refresh must end where an uninterrupted one ends.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>

#include "browser_test_support.h"

using catalog::Album;
using catalog::AlbumDatabase;
using catalog::Library;

namespace {

// In the indexing child: the pipe that tells the parent of each moment, and the moment at which
// the child waits there to be killed.
struct Moments {
    int pipe = -1;
    int stopAt = 0;
    int passed = 0;
};
Moments moments;

void passMoment() {
    if (moments.pipe < 0) return;
    char byte = 'm';
    if (write(moments.pipe, &byte, 1) != 1) _exit(3);
    if (++moments.passed == moments.stopAt) pause();
}

class ReportingCallback : public browser::BrowserCallback {
public:
    catalog::FileEntry* currentEntry() const override { return nullptr; }
    void albumStarted(Album*) override { passMoment(); }
    void albumProgress(Album*, uint32_t) override { passMoment(); }
    void albumFinished(Album*) override { passMoment(); }
};

enum class KillMode { AtTheMoment, RightAfterTheMoment };

}  // namespace

// The catalogue's one-shot statements pass here on their way to SQLite, so that the child can
// also be killed right after each COMMIT, before anything else is written.
extern "C" int sqlite3_exec(sqlite3* connection, const char* sql, int (*callback)(void*, int, char**, char**),
                            void* argument, char** error) {
    using Exec = int (*)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**);
    static const Exec real = reinterpret_cast<Exec>(dlsym(RTLD_NEXT, "sqlite3_exec"));
    int result = real(connection, sql, callback, argument, error);
    if (std::strcmp(sql, "COMMIT;") == 0) passMoment();
    return result;
}

// And so do the prepared statements: each delete and update is a moment too.
extern "C" int sqlite3_step(sqlite3_stmt* statement) {
    using Step = int (*)(sqlite3_stmt*);
    static const Step real = reinterpret_cast<Step>(dlsym(RTLD_NEXT, "sqlite3_step"));
    int result = real(statement);
    const char* sql = sqlite3_sql(statement);
    if (sql && (std::strncmp(sql, "DELETE", 6) == 0 || std::strncmp(sql, "UPDATE", 6) == 0)) passMoment();
    return result;
}

namespace {

// What a child does on the catalogue.
using Work = std::function<void(Library& library, browser::Browser& browser, browser::BrowserCallback& callback)>;

class InterruptedIndexingTest : public browser_test::IndexingTest {
protected:
    // Indexes the pictures folder with the workers in a child process that is killed at its
    // moment number killAt; true when it finished before that.
    bool indexKilledAt(int killAt, KillMode mode, uint32_t workers) {
        return killedAt(killAt, mode, workers,
                        [this](Library&, browser::Browser& browser, browser::BrowserCallback& callback) {
                            browser.browse(callback, photos_.path(), nullptr);
                        });
    }
    // Runs the work in a child process that is killed at its moment number killAt, 0 for never;
    // true when it finished before that.
    bool killedAt(int killAt, KillMode mode, uint32_t workers, const Work& work) {
        int pipes[2];
        if (pipe(pipes) != 0) throw std::runtime_error("no pipe");
        pid_t child = fork();
        if (child < 0) throw std::runtime_error("no fork");
        if (child == 0) {
            close(pipes[0]);
            moments = {pipes[1], mode == KillMode::AtTheMoment ? killAt : 0, 0};
            test_support::CatalogueCapture ignored;
            AlbumDatabase database(data_.path(), ignored);
            Library library(database);
            browser::Browser indexing(library, workers);
            ReportingCallback callback;
            library.load();
            work(library, indexing, callback);
            indexing.stopAndWait();
            _exit(0);
        }
        close(pipes[1]);
        int passed = 0;
        char byte;
        while ((killAt == 0 || passed < killAt) && read(pipes[0], &byte, 1) == 1) ++passed;
        bool finished = killAt == 0 || passed < killAt;
        if (!finished) kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipes[0]);
        if (finished) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        return finished;
    }

    // Every picture path that the catalogue shows in an album when it is opened afresh.
    std::set<std::string> picturesInAlbums() const {
        test_support::CatalogueCapture ignored;
        AlbumDatabase reopened(data_.path(), ignored);
        std::set<std::string> paths;
        for (const auto& album : reopened.loadAlbums())
            for (const catalog::FileEntry* entry : album->files) paths.insert(entry->path);
        return paths;
    }

    void makePictures() {
        makeFolder("a");
        makeFolder("a/b");
        makeFolder("empty");
        const char* names[] = {"1.jpg", "2.jpg", "a/3.jpg", "a/4.jpg", "a/5.jpg", "a/b/6.jpg", "a/b/7.jpg"};
        uint32_t seed = 0;
        for (const char* name : names) {
            writeJpeg(name, ++seed);
            allPictures_.insert(photo(name));
        }
    }

    // The catalogue as the user sees it: each album's folder with its parent's, each picture's
    // file with its album's, and the thumbnails, ids left aside.
    std::vector<std::string> catalogueState() const {
        std::vector<std::string> state = query(
            "SELECT a.path, IFNULL(p.path, '-') FROM albums a LEFT JOIN albums p ON p.albumId = a.parentId ORDER BY a.path");
        for (const std::string& row : query("SELECT f.path, a.path FROM fileEntries f JOIN albums a USING (albumId) "
                                            "ORDER BY f.path"))
            state.push_back(row);
        state.push_back("thumbnails " + query("SELECT COUNT(*) FROM thumbnails")[0]);
        return state;
    }
    // The catalogue file as it was saved, with no journal of a killed writer beside it.
    void restore(const std::string& saved) const {
        const std::string file = data_.file(AlbumDatabase::kFileName);
        std::filesystem::remove(file + "-journal");
        std::filesystem::copy_file(saved, file, std::filesystem::copy_options::overwrite_existing);
    }
    static void refreshAll(Library&, browser::Browser& browser, browser::BrowserCallback& callback) {
        browser.refresh(callback);
    }
    // The changes a refresh has to find: a new, a changed and a gone file, a new folder and a
    // folder gone with its pictures.
    void changePictures() {
        writeJpeg("a/new.jpg", 20);
        write("2.jpg", browser_test::makeJpeg(64, 48, 21, true));
        ASSERT_EQ(truncate(photo("1.jpg").c_str(), 4000), 0);
        ASSERT_EQ(unlink(photo("a/4.jpg").c_str()), 0);
        std::filesystem::remove_all(photo("a/b"));
        makeFolder("c");
        writeJpeg("c/8.jpg", 22);
    }

    std::set<std::string> allPictures_;
};

}  // namespace

// With one worker and with several, which are still decoding pictures ahead when the kill comes;
// each from an empty catalogue.
TEST_F(InterruptedIndexingTest, EveryPictureRowBelongsToAnAlbumAfterAKillAtAnyMoment) {
    makePictures();
    for (uint32_t workers : {1u, 8u}) {
        std::remove(data_.file(AlbumDatabase::kFileName).c_str());
        for (KillMode mode : {KillMode::AtTheMoment, KillMode::RightAfterTheMoment}) {
            for (int killAt = 1;; ++killAt) {
                SCOPED_TRACE(std::to_string(workers) + " workers, killed at moment " + std::to_string(killAt) +
                             (mode == KillMode::AtTheMoment ? "" : " while running on"));
                bool finished = indexKilledAt(killAt, mode, workers);
                expectConsistentCatalogue();
                // Whatever the catalogue knows it shows: a known picture is never indexed again.
                std::vector<std::string> indexed = indexedPaths();
                std::set<std::string> shown = picturesInAlbums();
                EXPECT_EQ(std::set<std::string>(indexed.begin(), indexed.end()), shown);
                if (finished) break;
                ASSERT_LT(killAt, 100) << "the indexing never finished";
            }
        }
        EXPECT_EQ(picturesInAlbums(), allPictures_);
    }
}

// Killed anywhere in a refresh that adds, changes and removes pictures and albums, the catalogue
// stays whole, and the next refresh ends where one that was never interrupted ends.
TEST_F(InterruptedIndexingTest, ARefreshKilledAtAnyMomentEndsAsAnUninterruptedOne) {
    makePictures();
    ASSERT_TRUE(indexKilledAt(0, KillMode::AtTheMoment, 4));
    changePictures();
    const std::string saved = data_.file("saved.db");
    std::filesystem::copy_file(data_.file(AlbumDatabase::kFileName), saved);
    ASSERT_TRUE(killedAt(0, KillMode::AtTheMoment, 4, refreshAll));
    const std::vector<std::string> uninterrupted = catalogueState();
    ASSERT_EQ(query("SELECT COUNT(*) FROM albums WHERE path LIKE '%/a/b'"), std::vector<std::string>{"0"});

    for (KillMode mode : {KillMode::AtTheMoment, KillMode::RightAfterTheMoment}) {
        for (int killAt = 1;; ++killAt) {
            SCOPED_TRACE("killed at moment " + std::to_string(killAt) +
                         (mode == KillMode::AtTheMoment ? "" : " while running on"));
            restore(saved);
            const bool finished = killedAt(killAt, mode, 4, refreshAll);
            expectConsistentCatalogue();
            // The gone folder's album leaves whole: its row with both pictures, or neither.
            const auto goneFolder = query("SELECT COUNT(*) FROM albums WHERE path LIKE '%/a/b'")[0] +
                                    query("SELECT COUNT(*) FROM fileEntries WHERE path LIKE '%/a/b/%'")[0];
            EXPECT_TRUE(goneFolder == "00" || goneFolder == "12") << goneFolder;
            ASSERT_TRUE(killedAt(0, KillMode::AtTheMoment, 4, refreshAll));
            EXPECT_EQ(catalogueState(), uninterrupted);
            if (finished) break;
            ASSERT_LT(killAt, 200) << "the refresh never finished";
        }
    }
}

// Killed anywhere in a removal, an album leaves with its sub-albums and their pictures, or not
// at all.
TEST_F(InterruptedIndexingTest, ARemovalKilledAtAnyMomentTakesAllOrNothing) {
    makePictures();
    ASSERT_TRUE(indexKilledAt(0, KillMode::AtTheMoment, 4));
    const std::vector<std::string> whole = catalogueState();
    const std::string saved = data_.file("saved.db");
    std::filesystem::copy_file(data_.file(AlbumDatabase::kFileName), saved);
    const Work removeA = [this](Library& library, browser::Browser&, browser::BrowserCallback&) {
        library.removeFromCatalogue(*library.albumAt(photo("a")));
    };
    ASSERT_TRUE(killedAt(0, KillMode::AtTheMoment, 1, removeA));
    const std::vector<std::string> removed = catalogueState();
    ASSERT_NE(removed, whole);

    for (KillMode mode : {KillMode::AtTheMoment, KillMode::RightAfterTheMoment}) {
        for (int killAt = 1;; ++killAt) {
            SCOPED_TRACE("killed at moment " + std::to_string(killAt));
            restore(saved);
            const bool finished = killedAt(killAt, mode, 1, removeA);
            expectConsistentCatalogue();
            const std::vector<std::string> state = catalogueState();
            EXPECT_TRUE(state == whole || state == removed);
            if (finished) break;
            ASSERT_LT(killAt, 50) << "the removal never finished";
        }
    }
    std::set<std::string> files;
    for (const std::string& path : allPictures_)
        if (std::filesystem::exists(path)) files.insert(path);
    EXPECT_EQ(files, allPictures_) << "no picture file is touched";
}
