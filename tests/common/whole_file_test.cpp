// Whole-file writing: a file replaced is whole or as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "common/whole_file.h"
#include "support/test_support.h"

namespace {

constexpr uid_t kNobody = 65534;
// Far below the bytes written: the write fails part-way.
constexpr rlim_t kSmallFileLimit = 8;

// What the child's write ended in: 0 refused with "Permission denied", 1 written, 2 refused
// otherwise, 3 the child could not become another user.
int replaceAsAnotherUser(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        // Root passes every permission; the user nobody is held to the folder's.
        if (geteuid() == 0 && setuid(kNobody) != 0) _exit(3);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{kSmallFileLimit, kSmallFileLimit};
        setrlimit(RLIMIT_FSIZE, &small);
        std::string reason;
        if (common::replaceWholeFile(path, std::vector<unsigned char>(64, 'x'), reason)) _exit(1);
        _exit(reason == std::strerror(EACCES) ? 0 : 2);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

// A file that may be written in a folder that takes no new file: writing it in place would leave
// it half-written when the write fails, and the folder would not let it be removed either.
TEST(WholeFile, AFolderThatTakesNoNewFileRefusesAndKeepsTheOldFile) {
    test_support::TempDir folder;
    const std::string path = folder.file("result.png");
    test_support::writeFile(path, std::string("the earlier result"));
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
    const int outcome = replaceAsAnotherUser(path);
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    EXPECT_EQ(outcome, 0) << "refused with the folder's reason";
    const std::vector<uint8_t> kept = test_support::readFile(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the earlier result");
    EXPECT_EQ(test_support::folderNames(folder.path()), "result.png ");
}
