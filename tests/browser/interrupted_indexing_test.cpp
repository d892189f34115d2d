// Indexing killed at every moment it reports and right after every commit, and at moments in
// between: what the catalogue holds afterwards must stay whole, and nothing it holds may be
// lost to later indexing.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>

#include "browser_test_support.h"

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
    FileEntry* currentEntry() const override { return nullptr; }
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

namespace {

class InterruptedIndexingTest : public browser_test::IndexingTest {
protected:
    // Indexes the pictures folder with the workers in a child process that is killed at its
    // moment number killAt; true when it finished before that.
    bool indexKilledAt(int killAt, KillMode mode, uint32_t workers) {
        int pipes[2];
        if (pipe(pipes) != 0) throw std::runtime_error("no pipe");
        pid_t child = fork();
        if (child < 0) throw std::runtime_error("no fork");
        if (child == 0) {
            close(pipes[0]);
            moments = {pipes[1], mode == KillMode::AtTheMoment ? killAt : 0, 0};
            std::ostringstream ignored;
            AlbumDatabase database(data_.path(), ignored, ignored);
            Library library(database);
            browser::Browser indexing(library, workers);
            ReportingCallback callback;
            indexing.browse(callback, photos_.path(), nullptr);
            indexing.stopAndWait();
            _exit(0);
        }
        close(pipes[1]);
        int passed = 0;
        char byte;
        while (passed < killAt && read(pipes[0], &byte, 1) == 1) ++passed;
        bool finished = passed < killAt;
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
        std::ostringstream ignored;
        AlbumDatabase reopened(data_.path(), ignored, ignored);
        std::set<std::string> paths;
        for (const auto& album : reopened.loadAlbums())
            for (const FileEntry* entry : album->files) paths.insert(entry->path);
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
