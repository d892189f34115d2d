/*
 * Checks the folder lookup, folder creation, file status and message log against the real file
 * system. Scoped environment variables steer where the folders are looked for, and temporary
 * folders hold the files the tests write. The log test rests on the folder lookup: it redirects
 * XDG_DATA_HOME and then reads back the file that the console wrote beneath it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/console.h"
#include "common/file_status.h"
#include "common/paths.h"
#include "support/test_support.h"

namespace {

using test_support::ScopedEnv;
using test_support::TempDir;

TEST(ProgramFolders, FollowTheirXdgVariableOnlyWhenItIsAnAbsolutePath) {
    ScopedEnv home("HOME", "/home/anna");
    struct Case {
        const char* base;
        const char* catalogue;
        const char* settings;
    } cases[] = {
        {"/data/anna", "/data/anna/Lumavista", "/data/anna/Lumavista"},
        {nullptr, "/home/anna/.local/share/Lumavista", "/home/anna/.config/Lumavista"},
        {"", "/home/anna/.local/share/Lumavista", "/home/anna/.config/Lumavista"},
        {"relative/share", "/home/anna/.local/share/Lumavista", "/home/anna/.config/Lumavista"},
    };
    for (const Case& c : cases) {
        const char* shown = c.base ? c.base : "(unset)";
        {
            // The inner scope ends this override before the settings check, so each lookup is
            // judged by its own variable.
            ScopedEnv dataHome("XDG_DATA_HOME", c.base);
            EXPECT_EQ(common::catalogFolder(), c.catalogue) << shown;
        }
        ScopedEnv configHome("XDG_CONFIG_HOME", c.base);
        EXPECT_EQ(common::settingsFolder(), c.settings) << shown;
    }
}

TEST(MakeFolders, CreatesMissingParentsAndAcceptsExistingFolders) {
    TempDir temp;
    std::string deep = temp.path() + "/.local/share/Lumavista";
    EXPECT_TRUE(common::makeFolders(deep));
    common::FileStatus status;
    ASSERT_TRUE(common::fileStatus(deep, status));
    EXPECT_TRUE(status.isDirectory);
    // The second call finds the whole path in place and must still report success.
    EXPECT_TRUE(common::makeFolders(deep));

    test_support::writeFile(temp.file("plain"), std::string("x"));
    // A regular file stands where a parent folder would be needed, so the call must report
    // failure.
    EXPECT_FALSE(common::makeFolders(temp.file("plain") + "/below"));
}

TEST(FileStatus, ReportsKindSizeAndTimesOfTheFileItself) {
    TempDir temp;
    std::string path = temp.file("picture.jpg");
    test_support::writeFile(path, std::string(600, 'x'));
    // A direct stat gives independent values to compare the times, inode and device with.
    struct stat plain;
    ASSERT_EQ(stat(path.c_str(), &plain), 0);

    common::FileStatus status;
    ASSERT_TRUE(common::fileStatus(path, status));
    EXPECT_TRUE(status.isRegular);
    EXPECT_FALSE(status.isDirectory);
    EXPECT_EQ(status.size, 600);
    EXPECT_EQ(status.modificationTime, plain.st_mtime);
    EXPECT_EQ(status.inode, plain.st_ino);
    EXPECT_EQ(status.device, plain.st_dev);
    // The birth time cannot lie after the modification of a file just written.
    EXPECT_GT(status.creationTime, 0);
    EXPECT_LE(status.creationTime, status.modificationTime);

    // A change of mode moves the status-change time, never the creation time.
    int64_t created = status.creationTime;
    // The times are compared in whole seconds. Without the wait, a status-change time passed off
    // as the creation time could still be equal and go unnoticed.
    sleep(1);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(common::fileStatus(path, status));
    EXPECT_EQ(status.creationTime, created);

    EXPECT_FALSE(common::fileStatus(temp.file("missing.jpg"), status));
}

TEST(Console, WritesOneLinePerMessageIntoTheCatalogueFolder) {
    TempDir temp;
    ScopedEnv dataHome("XDG_DATA_HOME", (temp.path() + "/share").c_str());
    common::Console console;
    console.writeLine("SQL error: no such table");
    console.writeLine("SQL error on /p/a.jpg : 19\n");
    // The console is still alive here, so each line must have reached the file without waiting for
    // its destruction.
    auto bytes = test_support::readFile(temp.path() + "/share/Lumavista/console.log");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "SQL error: no such table\nSQL error on /p/a.jpg : 19\n");
}

TEST(Console, SinkCanBeSwappedAndRestored) {
    common::Console console;
    std::string captured;
    auto previous = console.setSink([&](const std::string& line) { captured += line + "|"; });
    EXPECT_FALSE(previous);
    console.writeLine("one");
    console.writeLine("two\n");
    // The second message came with a line end, yet the sink receives it without one.
    EXPECT_EQ(captured, "one|two|");
    // The call hands back the sink it replaces, here the capturing one, and puts the empty one in
    // its place.
    EXPECT_TRUE(console.setSink(previous));
}

}  // namespace
