/*
 * Starts the built lumavista-cli as a separate process and checks what its caller can see: the
 * exit status, the two output streams, and the files and catalogue it leaves behind. A test's
 * commands share nothing but the disk: the child gets one folder as XDG_DATA_HOME for the
 * catalogue, and a second folder holds the pictures, so the order of runs within a test matters.
 * The exit codes expected throughout are 0 for success, 1 for work that failed and 2 for a command
 * line that makes no sense. Failures of the disk are staged with a file size limit set in the
 * child, or with /dev/full. Where pixels matter, the expected ones are computed in the test
 * process with the same filter code and compared with a PPM the command wrote.
 */
#include <fcntl.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "transform/filters.h"

namespace {

using test_support::TempDir;

// The status stays -1 when the child could not be started or waited for, or was ended by a signal,
// so such a run matches none of the expected codes 0, 1 and 2.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Built from both ends of the byte vector rather than from a C string, so zero bytes survive; the
// tests use it for pictures as well as for messages.
std::string fileText(const std::string& path) {
    std::vector<uint8_t> bytes = test_support::readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Doubles as the mark for "no limit wanted": execCli compares with it and then leaves the signal
// and the inherited limit alone.
constexpr rlim_t kNoFileSizeLimit = RLIM_INFINITY;

// In the child: the limit, the data folder and the output files, then the companion.
[[noreturn]] void execCli(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& dataHome, const TempDir& capture, rlim_t fileSizeLimit) {
    // Set after the fork, so the limit binds the child alone and the test process can still write
    // large pictures.
    if (fileSizeLimit != kNoFileSizeLimit) {
        // Ignored, the signal lets the write fail with EFBIG, as a program that checks it sees.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are equal, so an ordinary process cannot raise it again. It holds
        // for each file the child writes: the picture, the catalogue, its journal and also the two
        // capture files, so a limit must leave room for the messages a test reads.
        rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Changes the child's copy of the environment; the test process keeps its own XDG_DATA_HOME.
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    // A command that tried to read its input would meet the end of file at once instead of waiting
    // at a terminal.
    int in = open("/dev/null", O_RDONLY);
    int out = open(capture.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(capture.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // execv wants pointers to non-const characters but does not write to them, hence the casts.
    // The strings belong to the caller and outlive the call, and the array must end with a null
    // pointer.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied from
    // the test process, which would otherwise run or be written twice. 127 is the shell's code for
    // a command that cannot be run, and no test expects it.
    _exit(127);
}

// Runs lumavista-cli (or another program) with the arguments on the catalogue below dataHome,
// its files limited to fileSizeLimit bytes.
CliRun runCli(const std::vector<std::string>& arguments, const std::string& dataHome,
              rlim_t fileSizeLimit = kNoFileSizeLimit, const std::string& program = LUMAVISTA_CLI) {
    // Made before the fork, so parent and child agree on the path, and new for each run, so no
    // output of an earlier command can be mistaken for this one's.
    TempDir capture;
    CliRun run;
    pid_t child = fork();
    if (child == 0) execCli(program, arguments, dataHome, capture, fileSizeLimit);
    int result = 0;
    // Returns the untouched record, status -1 and empty texts, which fails the caller's first
    // check of the status.
    if (child < 0 || waitpid(child, &result, 0) != child) return run;
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    // Read after waitpid, when the child has ended and its output is complete. Files also spare
    // the test from draining two pipes at once, where a full one would block the child.
    run.out = fileText(capture.file("out"));
    run.err = fileText(capture.file("err"));
    return run;
}

// Any failure of stat counts as absent, not only a missing file. Links are followed, so a dangling
// one is absent too.
bool exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// GoogleTest builds a new fixture object for each test, so each starts without a catalogue and
// with a single 64 x 48 picture, a.jpg. A test that needs albums has to index first.
class CliTest : public ::testing::Test {
protected:
    CliTest() { test_support::writeFile(photos_.file("a.jpg"), test_support::makeJpeg(64, 48, 1)); }

    // Runs share data_, so what one command stores the next one finds.
    CliRun run(const std::vector<std::string>& arguments) { return runCli(arguments, data_.path()); }

    TempDir data_;
    TempDir photos_;
};

// The cases cover missing, surplus and non-numeric arguments. None of them may touch the
// catalogue: creating it would print a line on standard output, as a first "albums" does, so the
// empty output shows that the arguments are judged first.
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
        {"refresh", "first"},
        {"remove"},
        {"remove", "1", "two"},
        {"filter"},
        {"tags", "extra"},
        {"tag", "People/Alice"},
        {"untag"},
        {"rate", "3"},
    };
    for (const auto& arguments : cases) {
        CliRun result = run(arguments);
        // The first case has no arguments at all, so arguments[0] must not be read for it.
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
    EXPECT_NE(second.out.find("1 album, 0 pictures indexed, 1 known, 0 failed\nNothing changed\n"), std::string::npos)
        << second.out;
    // The leading line end and the two spaces pin this to the indented line of the album; the
    // summary, which starts with the number of albums, cannot match it.
    EXPECT_NE(second.out.find("\n  0 indexed, 1 known, 0 failed\n"), std::string::npos)
        << "the album's own line counts its known picture too: " << second.out;

    CliRun albums = run({"albums"});
    EXPECT_EQ(albums.status, 0);
    // Compared whole, so a second album for the same folder would show as an extra line. The
    // second field is 0 here and 1 for album 2 in the refresh test, whose folder lies inside album
    // 1's.
    EXPECT_EQ(albums.out, "1\t0\t1\t" + photos_.path() + "\n") << "the folder again is no second album";

    CliRun pictures = run({"pictures", "1"});
    EXPECT_EQ(pictures.status, 0);
    // The tabs on both sides make these searches match whole fields, not parts of a longer one.
    EXPECT_NE(pictures.out.find("\t64x48\t0\t"), std::string::npos) << pictures.out;
    EXPECT_NE(pictures.out.find("\t" + photos_.file("a.jpg") + "\t"), std::string::npos) << pictures.out;

    // A well-formed number that names no album is a failure, 1, while "seven" in the usage test is
    // a wrong command line, 2.
    CliRun missing = run({"pictures", "99"});
    EXPECT_EQ(missing.status, 1);
}

// Paths may hold tabs, line ends and backslashes, and a comment from the EXIF data too: each
// listing must keep one line per record, fields separated by tabs, and give the path back exactly.
TEST_F(CliTest, ListingsEscapeTabsLineEndsAndBackslashesInEveryField) {
    // Folder and file name together hold the four characters with an escape: the tab here, then
    // the line feed, the carriage return and the backslash in the picture's name.
    std::string folder = photos_.file("tab\there");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string picture = folder + "/line\nend\rback\\slash.jpg";
    test_support::writeFile(picture, test_support::makeJpeg(64, 48, 2));
    ASSERT_EQ(run({"index", folder}).status, 0);
    // Writes the comment straight into the database, which no process holds open between two runs.
    // SQL strings have no backslash escapes, so the control characters come from char(), and the
    // doubled backslash is a single one once the C++ literal is read.
    test_support::queryRows(data_.file("Lumavista/thumbnails.db"),
                            "UPDATE fileEntries SET comment = 'first line' || char(10) || 'second' || char(9) || "
                            "'part\\';");
    CliRun pictures = run({"pictures"});
    EXPECT_EQ(pictures.status, 0);
    // One record must give one line end and seven tabs, that is eight fields. A raw tab from the
    // folder's name alone would raise the second count to 8.
    EXPECT_EQ(std::count(pictures.out.begin(), pictures.out.end(), '\n'), 1) << pictures.out;
    EXPECT_EQ(std::count(pictures.out.begin(), pictures.out.end(), '\t'), 7) << pictures.out;
    // The comment ends in a backslash on purpose: it is listed as two, so the tab after it still
    // separates fields and is not taken for part of an escape.
    EXPECT_NE(pictures.out.find("\tfirst line\\nsecond\\tpart\\\\\t"), std::string::npos) << pictures.out;

    // Undoing the escapes of the sixth field gives the picture's path, byte for byte.
    std::string field = pictures.out;
    // Each round cuts one field with its tab, so after five the sixth stands first; the next
    // statement cuts what follows it. Both rely on the tabs counted above.
    for (int i = 0; i < 5; ++i) field.erase(0, field.find('\t') + 1);
    field.erase(field.find('\t'));
    std::string path;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            path += field[i];
            continue;
        }
        // Letters other than t, n and r stand for themselves, which turns a doubled backslash into
        // one. Should the field end in a lone backslash, the index equals the size, where
        // std::string yields a zero character, and the comparison below fails.
        char escaped = field[++i];
        path += escaped == 't' ? '\t' : escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
    }
    EXPECT_EQ(path, picture);

    CliRun albums = run({"albums"});
    EXPECT_EQ(albums.out, "1\t0\t1\t" + photos_.path() + "/tab\\there\n");
}

// The companion looks for the indexer relative to its own place, so a copy in a made-up prefix
// with bin and libexec tests the installed layout without installing anything.
TEST_F(CliTest, IndexStartsTheInstalledIndexerOrSaysItIsMissing) {
    namespace fs = std::filesystem;
    TempDir prefix;
    fs::create_directories(prefix.file("bin"));
    fs::create_directories(prefix.file("libexec/lumavista"));
    fs::copy_file(LUMAVISTA_CLI, prefix.file("bin/lumavista-cli"));
    const std::string cli = prefix.file("bin/lumavista-cli");
    const std::string installed = prefix.file("libexec/lumavista/lumavista-index");

    CliRun missing = runCli({"index", photos_.path()}, data_.path(), kNoFileSizeLimit, cli);
    EXPECT_EQ(missing.status, 1);
    // The path appears as the program puts it together, from its own folder and "../libexec", not
    // tidied up; expecting a normalised path here would fail.
    EXPECT_EQ(missing.err, "lumavista-cli: cannot start the indexer " + prefix.file("bin/../libexec/lumavista") +
                               "/lumavista-index: No such file or directory\n");

    // Added only after the first run, so one prefix serves both cases. The second run then reports
    // its picture as indexed, not known, which shows that the failed start recorded nothing.
    fs::copy_file(LUMAVISTA_INDEXER, installed);
    CliRun found = runCli({"index", photos_.path()}, data_.path(), kNoFileSizeLimit, cli);
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_NE(found.out.find("1 album, 1 picture indexed, 0 known, 0 failed\n"), std::string::npos) << found.out;
}

TEST_F(CliTest, ACatalogueThatCannotBeUsedFailsEveryCommandOnIt) {
    // The data folder is a plain file: the catalogue cannot be made below it.
    test_support::writeFile(data_.file("blocked"), std::string("not a folder"));
    TempDir notes;
    ASSERT_EQ(mkdir(notes.file("Lumavista").c_str(), 0755), 0);
    test_support::writeFile(notes.file("Lumavista/thumbnails.db"), std::string(4096, 'n'));
    // One unusable data folder with the reason the companion must give for it.
    struct Case {
        std::string dataHome;
        std::string reason;
        std::string out;  // what the catalogue itself says on opening
    };
    // The second catalogue is 4096 bytes of the letter n: its folder and file exist and can be
    // opened, and the failure comes from the contents. Its empty text matches whatever stands on
    // standard output, so the search for it passes for that case.
    const std::vector<Case> cases = {
        {data_.file("blocked"), "cannot make the folder " + data_.file("blocked/Lumavista") + ": Not a directory",
         "Can't open database : unable to open database file\n"},
        {notes.path(), "it is damaged, or it is not a database (file is not a database)", ""},
    };
    for (const Case& c : cases) {
        // The arguments added below complete each command line; without them "index", "tag" and
        // "remove" would end with status 2 before the catalogue was tried.
        for (std::string command : {"albums", "pictures", "index", "tags", "tag", "refresh", "remove"}) {
            std::vector<std::string> arguments{command};
            if (command == "tag") arguments.push_back("People");
            if (command == "index" || command == "tag") arguments.push_back(photos_.path());
            if (command == "remove") arguments.push_back("1");
            CliRun result = runCli(arguments, c.dataHome);
            EXPECT_EQ(result.status, 1) << command << " " << c.reason;
            // The diagnostic console, which has no folder either, may speak on standard error first.
            std::string message =
                "lumavista-cli: the catalogue " + c.dataHome + "/Lumavista/thumbnails.db cannot be used: " + c.reason;
            EXPECT_NE(result.err.find(message + "\n"), std::string::npos) << command << ": " << result.err;
            EXPECT_NE(result.out.find(c.out), std::string::npos) << command << ": " << result.out;
            // "index" announces albums as it goes, so this line would betray work begun on a
            // catalogue that cannot hold it.
            EXPECT_EQ(result.out.find("Album 1"), std::string::npos) << command << ": " << result.out;
        }
    }
}

// The companion walks the catalogue's albums again and takes them out, as the album tree's
// menu does; the picture files stay as they are.
TEST_F(CliTest, RefreshAndRemoveFollowTheFoldersAndLeaveTheFiles) {
    // Indexed before "sub" exists, so album 1 is known and unchanged while the refresh has exactly
    // one new folder to find.
    ASSERT_EQ(run({"index", photos_.path()}).status, 0);
    ASSERT_EQ(mkdir(photos_.file("sub").c_str(), 0755), 0);
    test_support::writeFile(photos_.file("sub/b.jpg"), test_support::makeJpeg(64, 48, 2));
    // Kept from before the refresh and the removal, to be compared byte for byte after both.
    const std::vector<uint8_t> files[] = {test_support::readFile(photos_.file("a.jpg")),
                                          test_support::readFile(photos_.file("sub/b.jpg"))};

    CliRun refresh = run({"refresh"});
    EXPECT_EQ(refresh.status, 0) << refresh.err;
    // "sub" was never named on a command line: the refresh finds it by walking the folder of album
    // 1, and counts it among the 2 refreshed albums as well as the 1 new one.
    EXPECT_NE(refresh.out.find("Album 2: " + photos_.file("sub") + ", 1 picture\n"), std::string::npos) << refresh.out;
    EXPECT_EQ(refresh.out.find("Album 1:"), std::string::npos) << "an album with nothing to index says nothing";
    EXPECT_NE(refresh.out.find("Refreshed 2 albums: 1 new, 0 changed, 0 gone\n"), std::string::npos) << refresh.out;
    EXPECT_EQ(run({"albums"}).out, "1\t0\t1\t" + photos_.path() + "\n2\t1\t1\t" + photos_.file("sub") + "\n");
    EXPECT_EQ(run({"refresh", "2"}).out, "Nothing changed\n");
    // One good id and one unknown: the command fails, and its message names the unknown one alone.
    CliRun unknown = run({"refresh", "2", "99"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "lumavista-cli: no album with id 99\n");

    // Removing album 1 takes album 2 along, whose folder lies below it; hence 2 albums and 2
    // pictures for a single id.
    CliRun remove = run({"remove", "1"});
    EXPECT_EQ(remove.status, 0) << remove.err;
    EXPECT_EQ(remove.out, "Removed 2 albums and 2 pictures from the catalogue; no picture file was touched\n");
    EXPECT_EQ(run({"albums"}).out, "");
    EXPECT_EQ(run({"pictures"}).out, "");
    EXPECT_EQ(test_support::readFile(photos_.file("a.jpg")), files[0]);
    EXPECT_EQ(test_support::readFile(photos_.file("sub/b.jpg")), files[1]);
    // An album already gone is an error like any unknown id, not a silent success.
    CliRun again = run({"remove", "1"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "lumavista-cli: no album with id 1\n");
}

// A removal the catalogue cannot write (a full disk: here a limit on file sizes, which its
// journal meets) leaves every album and says why in words, not only in console.log, which may
// not be writable either.
TEST_F(CliTest, ARemovalThatCannotBeWrittenKeepsTheAlbumAndSaysWhy) {
    ASSERT_EQ(run({"index", photos_.path()}).status, 0);
    const std::string albums = run({"albums"}).out;
    // The 4096 bytes apply to the captured message too, which is one short sentence and fits.
    CliRun full = runCli({"remove", "1"}, data_.path(), 4096);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "lumavista-cli: album 1 could not be removed from the catalogue: The catalogue could not be "
                        "written (disk I/O error)\n");
    // Run without the limit and compared with the listing from before, so it shows that the failed
    // removal was undone in the file, not merely reported.
    EXPECT_EQ(run({"albums"}).out, albums);
}

// Killed at any time, the companion's refresh and removal leave a whole catalogue, and the
// next refresh ends where an uninterrupted one does.
TEST_F(CliTest, RefreshAndRemoveKilledAnyTimeLeaveAWholeCatalogue) {
    // Four folders of six pictures, plus a.jpg in the folder above them, make five albums and 25
    // pictures: enough work for a kill to land in the middle of it.
    constexpr int kFolders = 4, kPictures = 6;
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::string path = photos_.file("f" + std::to_string(folder));
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        for (int i = 0; i < kPictures; ++i)
            test_support::writeFile(path + "/" + std::to_string(i) + ".jpg",
                                    test_support::makeJpeg(320, 240, uint32_t(folder * 10 + i)));
    }
    const std::string catalogue = data_.file("Lumavista/thumbnails.db");
    // Describes the catalogue by paths alone, sorted, because ids may differ after a removal and a
    // new index. The left join keeps an album without pictures as a row. Faults are added as rows
    // starting with "! ", so comparing two states, or asking whether one is empty, covers them
    // too.
    auto state = [&] {
        std::vector<std::string> rows = test_support::queryRows(
            catalogue, "SELECT a.path, f.path FROM albums a LEFT JOIN fileEntries f USING (albumId) ORDER BY 1, 2");
        // These look for the halves a torn removal would leave: pictures whose album is gone and
        // thumbnails whose picture is gone.
        for (const char* check : {"SELECT path FROM fileEntries WHERE albumId NOT IN (SELECT albumId FROM albums)",
                                  "SELECT guid FROM thumbnails WHERE guid NOT IN (SELECT guid FROM fileEntries)"})
            for (const std::string& row : test_support::queryRows(catalogue, check)) rows.push_back("! " + row);
        // SQLite answers this check with the single row "ok" for a sound file and with
        // descriptions of the damage otherwise.
        if (test_support::queryRows(catalogue, "PRAGMA integrity_check") != std::vector<std::string>{"ok"})
            rows.push_back("! damaged");
        return rows;
    };
    // The delay counts from the fork, so at 0 the child may not even have reached the program.
    // SIGKILL cannot be caught, so no cleanup of the companion's own can run.
    auto killedAfter = [&](std::vector<std::string> arguments, int microseconds) {
        TempDir capture;
        pid_t child = fork();
        if (child == 0) execCli(LUMAVISTA_CLI, arguments, data_.path(), capture, kNoFileSizeLimit);
        usleep(useconds_t(microseconds));
        kill(child, SIGKILL);
        // Waits until the child is really gone, and its file locks with it, before anyone reads
        // the catalogue. A child that finished earlier stays a zombie until this call, so the kill
        // cannot hit another process that got its number.
        waitpid(child, nullptr, 0);
    };
    // Every picture edited, as far as a refresh can tell: all of them are indexed again.
    time_t edited = 1500000000;
    auto editAll = [&] {
        // A second later on each call: round one stamps 1500000001, round two 1500000002. With a
        // fixed time the files indexed in round two would already carry it, and the refresh would
        // find nothing to do.
        ++edited;
        const timeval times[2] = {{edited, 0}, {edited, 0}};
        for (const auto& file : std::filesystem::recursive_directory_iterator(photos_.path()))
            if (file.is_regular_file()) utimes(file.path().c_str(), times);
    };
    ASSERT_EQ(run({"index", photos_.path()}).status, 0);
    const std::vector<std::string> indexed = state();
    // The steps from 0 to 80 milliseconds spread the kill over start, work and end. Where each one
    // lands depends on the machine, so the checks accept any moment.
    for (int microseconds : {0, 2000, 5000, 10000, 20000, 40000, 80000}) {
        SCOPED_TRACE(std::to_string(microseconds) + " microseconds");
        // A removal goes whole or not at all.
        killedAfter({"remove", "1"}, microseconds);
        const std::vector<std::string> afterRemove = state();
        // Two results are right, the full state or an empty one, so this cannot be a plain
        // comparison. A leftover row or a "! " line makes the state neither.
        EXPECT_TRUE(afterRemove == indexed || afterRemove.empty()) << afterRemove.size();
        // The refresh finds the folders again whatever is left.
        if (!afterRemove.empty()) {
            // Empties the catalogue so that the next index starts from nothing in either case. The
            // loop counts on the top folder getting id 1 again after that; otherwise this removal
            // would fail.
            ASSERT_EQ(run({"remove", "1"}).status, 0);
        }
        ASSERT_EQ(run({"index", photos_.path()}).status, 0);
        editAll();
        killedAfter({"refresh"}, microseconds);
        // The uninterrupted refresh has to finish what the killed one left, and the state must
        // equal the first index, whose rows hold no file times.
        ASSERT_EQ(run({"refresh"}).status, 0);
        EXPECT_EQ(state(), indexed);
    }
}

TEST_F(CliTest, AReadOnlyCatalogueCanBeListedButNotIndexedInto) {
    ASSERT_EQ(run({"index", photos_.path()}).status, 0);
    std::string catalogue = data_.file("Lumavista/thumbnails.db");
    test_support::ReadOnlyFile readOnly(catalogue);
    // A user who may write regardless of permissions, such as root, would make the refusal below
    // impossible to provoke.
    if (!readOnly.ok()) GTEST_SKIP() << "the file cannot be made read-only here";
    EXPECT_EQ(run({"albums"}).out, "1\t0\t1\t" + photos_.path() + "\n");
    // Refused on opening rather than at the first picture, with SQLite's own text in parentheses.
    // Listing needs no write and keeps working, as the line before shows.
    CliRun index = run({"index", photos_.path()});
    EXPECT_EQ(index.status, 1);
    EXPECT_EQ(index.err,
              "lumavista-cli: the catalogue " + catalogue +
                  " cannot be used: it cannot be written, only read (attempt to write a readonly database)\n");
}

// Even a listing makes the folder and the file when they are missing. The announcement is the
// whole output, so a new catalogue has no albums.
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
    // rfind from position 0 asks whether the text starts this way. The 64 x 48 picture has become
    // one of 8 x 6.
    EXPECT_EQ(fileText(photos_.file("out.ppm")).rfind("P6\n8 6\n255\n", 0), 0u);

    test_support::writeFile(photos_.file("locked.jpg"), test_support::makeJpeg(16, 16, 2));
    // Without any permission bit the open fails for an ordinary user but not for root; the cases
    // that depend on it carry needsPermissions and are skipped then.
    ASSERT_EQ(chmod(photos_.file("locked.jpg").c_str(), 0), 0);
    const std::string out = photos_.file("out.png");
    struct Case {
        std::vector<std::string> arguments;
        std::string reason;
        bool needsPermissions;  // root reads any file
    };
    const std::vector<Case> cases = {
        {{"exif", photos_.file("missing.jpg")}, "No such file or directory", false},
        {{"exif", "--raw", photos_.path()}, "Is a directory", false},
        {{"thumb", photos_.file("missing.jpg"), out}, "No such file or directory", false},
        {{"thumb", photos_.file("locked.jpg"), out}, "Permission denied", true},
        {{"filter", "Blur", photos_.file("notes.jpg"), out}, "not a JPEG, PNG or GIF picture", false},
        {{"filter", "Blur", photos_.file("missing.png"), out}, "No such file or directory", false},
        {{"filter", "Blur", photos_.file("locked.jpg"), out}, "Permission denied", true},
    };
    for (const Case& c : cases) {
        if (c.needsPermissions && geteuid() == 0) continue;
        CliRun result = run(c.arguments);
        // Finds the input among the arguments, since the message must name it: "exif" has it last,
        // the others just before the output. For "filter Blur locked.jpg out.png" that is index 4
        // - 2 = 2.
        const std::string& file = c.arguments[c.arguments.size() - (c.arguments[0] == "exif" ? 1 : 2)];
        EXPECT_EQ(result.status, 1) << c.arguments[0] << " " << c.reason;
        EXPECT_EQ(result.err, "lumavista-cli: cannot read " + file + ": " + c.reason + "\n");
    }
}

// Pictures are read only from regular files, and never past their size: a folder named like a
// picture, a pipe (which would wait for a writer) and a device (which never ends) are refused at
// once by every command that reads a picture.
TEST_F(CliTest, OnlyRegularFilesAreReadAsPictures) {
    // runCli waits without a time limit, so a command that opened the pipe or read the device to
    // its end would show up as a hanging test, not as a failed check.
    const std::string folder = photos_.file("folder.jpg"), pipe = photos_.file("pipe.jpg");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string out = photos_.file("out.png");
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {folder, "Is a directory"}, {pipe, "not a regular file"}, {"/dev/zero", "not a regular file"}};
    for (const auto& [input, reason] : inputs) {
        // The first entry spells out its type, and the bare braces of the other two are read as
        // that type.
        for (std::vector<std::string> arguments :
             {std::vector<std::string>{"filter", "Blur", input, out}, {"thumb", input, out}, {"exif", input}}) {
            CliRun result = run(arguments);
            EXPECT_EQ(result.status, 1) << arguments[0] << " " << input;
            EXPECT_EQ(result.err, "lumavista-cli: cannot read " + input + ": " + reason + "\n") << arguments[0];
        }
    }
    // Checked once at the end: it would catch an output file left by any of the runs above.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CliTest, HelpAndVersionAnswerOnStandardOutput) {
    // Help that was asked for goes to standard output with status 0; the same text after a mistake
    // goes to standard error with status 2, as the usage test checks.
    for (std::string word : {"--help", "-h", "help"}) {
        CliRun result = run({word});
        EXPECT_EQ(result.status, 0) << word;
        EXPECT_EQ(result.out.rfind("usage: lumavista-cli COMMAND", 0), 0u) << word << ": " << result.out;
        EXPECT_NE(result.out.find("  filter NAME IN OUT [VALUE...]\n"), std::string::npos) << word;
        EXPECT_EQ(result.err, "") << word;
    }
    CliRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("lumavista-cli ") + LUMAVISTA_VERSION + "\n");
}

TEST_F(CliTest, FilterNamesAreMatchedInAnyCase) {
    // The label "Blur" sets the reference. PPM holds plain pixels after a short header, so equal
    // files mean equal pictures.
    ASSERT_EQ(run({"filter", "Blur", photos_.file("a.jpg"), photos_.file("blur.ppm"), "40"}).status, 0);
    std::vector<uint8_t> expected = test_support::readFile(photos_.file("blur.ppm"));
    // The filter answers to its label and to its class name, with or without the namespace, each
    // in any case.
    for (std::string name : {"blur", "BLUR", "gaussianblur", "Transform::GaussianBlur", "TRANSFORM::GAUSSIANBLUR"}) {
        CliRun result = run({"filter", name, photos_.file("a.jpg"), photos_.file("other.ppm"), "40"});
        EXPECT_EQ(result.status, 0) << name << ": " << result.err;
        EXPECT_EQ(test_support::readFile(photos_.file("other.ppm")), expected) << name;
    }
    // A name with a space, matched in another case. The differing file shows that another filter
    // ran and that the blur was not simply repeated.
    CliRun noise = run({"filter", "remove NOISE", photos_.file("a.jpg"), photos_.file("susan.ppm")});
    EXPECT_EQ(noise.status, 0) << noise.err;
    EXPECT_NE(test_support::readFile(photos_.file("susan.ppm")), expected);
    // One letter too many is an unknown name: neither a near match nor a matching beginning is
    // accepted.
    EXPECT_EQ(run({"filter", "blurr", photos_.file("a.jpg"), photos_.file("none.ppm")}).status, 2);
}

// An unknown filter or a slider value out of range lists every filter's sliders as the panel
// builds them: default position and the algorithm input each one sets.
TEST_F(CliTest, ABadFilterNameOrValueListsTheSlidersWithTheirInputs) {
    const std::string noise = "  \"Remove Noise\" (transform::Susan)\n"
                              "    Radius 50: radius 1...13\n"
                              "    Luminance 60: luminance threshold 1...41\n"
                              "    Chroma 100: chroma threshold 1...51\n";
    // Three ways to go wrong: a name that is no filter, a value beyond the slider's range, and one
    // value more than the filter has sliders.
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"filter", "Sharpen", photos_.file("a.jpg"), photos_.file("out.png")},
          {"filter", "Blur", photos_.file("a.jpg"), photos_.file("out.png"), "201"},
          {"filter", "Blur", photos_.file("a.jpg"), photos_.file("out.png"), "50", "50"}}) {
        CliRun result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments[1];
        EXPECT_NE(result.err.find(noise), std::string::npos) << result.err;
        // A range can run downwards, here from 1 to 0, so its first number is not necessarily the
        // smaller one.
        EXPECT_NE(result.err.find("  \"Exposition\" (transform::Exposition)\n    Highlights 50: highlight threshold 1...0\n"),
                  std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(photos_.file("out.png"))) << "nothing is written";
}

// The leading bytes of each format the commands write.
const std::string kPngSignature = "\x89PNG\r\n\x1a\n";
// The start-of-image marker and the first byte of the next marker. Stopping there fits any JPEG,
// whichever segment follows.
const std::string kJpegStart = "\xFF\xD8\xFF";

TEST_F(CliTest, OutputsAreWrittenInTheFormatTheirNameAsksFor) {
    // The ending decides the format in upper, lower or mixed case, and a name without one gets
    // PNG.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"t.png", kPngSignature}, {"t.PNG", kPngSignature}, {"t.ppm", "P6\n"}, {"t.Ppm", "P6\n"},
        {"t.jpg", kJpegStart},    {"t.JPG", kJpegStart},    {"t.jpeg", kJpegStart}, {"t.JPEG", kJpegStart},
        {"t", kPngSignature},
    };
    for (const auto& name : names) {
        for (std::vector<std::string> arguments :
             {std::vector<std::string>{"thumb", photos_.file("a.jpg")}, {"filter", "AutoCorrect", photos_.file("a.jpg")}}) {
            // The command's name goes in front, as in "thumbt.png" and "filtert.png", so the two
            // commands never check each other's file.
            std::string out = photos_.file(arguments[0] + name.first);
            arguments.push_back(out);
            CliRun result = run(arguments);
            EXPECT_EQ(result.status, 0) << out << ": " << result.err;
            EXPECT_EQ(fileText(out).substr(0, name.second.size()), name.second) << out;
        }
    }
}

TEST_F(CliTest, AnOutputNameOfNoKnownFormatIsRefusedBeforeTheWork) {
    // The input is missing: a refusal before the work is a usage error, not a read failure.
    const std::string missing = photos_.file("missing.jpg");
    // A format that can be read but not written, a known ending that is not the last one, a near
    // miss, and a bare dot, which does not count as having no extension.
    for (std::string name : {"t.gif", "t.png.txt", "t.jpe", "t."}) {
        std::string out = photos_.file(name);
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"thumb", missing, out}, {"filter", "Blur", missing, out}}) {
            CliRun result = run(arguments);
            EXPECT_EQ(result.status, 2) << arguments[0] << " " << name;
            EXPECT_EQ(result.err, "lumavista-cli: cannot write " + out +
                                      ": the name must end in .png, .ppm, .jpg or .jpeg, or have no extension\n")
                << arguments[0] << " " << name;
            EXPECT_FALSE(exists(out)) << name;
        }
    }
}

TEST_F(CliTest, AWriteThatFailsLeavesNoPartialPictureAndSaysWhy) {
    // Big enough that no picture of it fits below the limit, whose messages still do.
    test_support::writeFile(photos_.file("large.jpg"), test_support::makeJpeg(640, 480, 3));
    // Low enough to stop each picture below and high enough for the one-line message, since
    // standard error is a file under the same limit.
    constexpr rlim_t kLimit = 4096;
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
    };
    const std::vector<Case> cases = {
        {{"thumb", photos_.file("large.jpg")}, "thumb.png"},
        {{"thumb", photos_.file("large.jpg")}, "thumb.ppm"},
        {{"filter", "Blur", photos_.file("large.jpg")}, "blurred.png"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back(photos_.file(c.output));
        CliRun limited = runCli(arguments, data_.path(), kLimit);
        EXPECT_EQ(limited.status, 1) << c.output;
        // The reason is the system's text for EFBIG. It can be reported only because execCli
        // ignores SIGXFSZ, which would otherwise end the program.
        EXPECT_NE(limited.err.find("cannot write " + photos_.file(c.output) + ": File too large"), std::string::npos)
            << c.output << ": " << limited.err;
        EXPECT_FALSE(exists(photos_.file(c.output))) << c.output;

        CliRun unlimited = run(arguments);
        EXPECT_EQ(unlimited.status, 0) << c.output << ": " << unlimited.err;
        // Guards the test itself: a result of 4096 bytes or less would have fitted under the
        // limit, and the limited run would have proved nothing.
        EXPECT_GT(test_support::readFile(photos_.file(c.output)).size(), kLimit) << c.output;
    }
}

// A picture written over an existing file (an earlier result, or the input itself) replaces it
// only once it is whole: a write that fails leaves the old file, and no half-written one beside it.
TEST_F(CliTest, AWriteThatFailsKeepsTheFileItWouldHaveReplaced) {
    test_support::writeFile(photos_.file("large.jpg"), test_support::makeJpeg(640, 480, 3));
    const std::string earlier = photos_.file("earlier.png");
    // One hundred bytes that are no picture: small enough to be written anywhere, and unlike
    // anything a command would produce, so any overwriting shows.
    const std::vector<uint8_t> old(100, 7);
    test_support::writeFile(earlier, old);
    const std::vector<std::vector<std::string>> cases = {
        {"filter", "Blur", photos_.file("large.jpg"), earlier},
        {"thumb", photos_.file("large.jpg"), earlier},
    };
    for (const auto& arguments : cases) {
        CliRun limited = runCli(arguments, data_.path(), 4096);
        EXPECT_EQ(limited.status, 1) << arguments[0];
        EXPECT_NE(limited.err.find("cannot write " + earlier + ": File too large"), std::string::npos) << limited.err;
        EXPECT_EQ(test_support::readFile(earlier), old) << arguments[0];
    }
    // Lists the whole folder to catch a temporary file under whatever name it may have. The names
    // are sorted because directory iteration has no fixed order.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(photos_.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "earlier.png", "large.jpg"}));

    // Written whole, the result takes the old file's place, and a picture can replace itself.
    chmod(earlier.c_str(), 0640);
    CliRun replaced = run({"thumb", photos_.file("large.jpg"), earlier});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_GT(test_support::readFile(earlier).size(), old.size());
    struct stat status;
    ASSERT_EQ(stat(earlier.c_str(), &status), 0);
    // The result is a new file put in the old one's place, so the old permissions have to be
    // carried over; 0640 differs from the common 0644 to make that visible.
    EXPECT_EQ(status.st_mode & 0777, 0640u) << "the old file's permissions stay";
    // Input and output are one path. It works because the input has been read before the finished
    // result replaces it.
    CliRun itself = run({"filter", "Blur", photos_.file("large.jpg"), photos_.file("large.jpg")});
    EXPECT_EQ(itself.status, 0) << itself.err;
}

// Writes to /dev/full fail with ENOSPC, which gives the message of a full disk without filling
// one.
TEST_F(CliTest, AFullDeviceFailsTheCommand) {
    const std::vector<std::vector<std::string>> cases = {
        {"thumb", photos_.file("a.jpg"), "/dev/full"},
        {"filter", "Blur", photos_.file("a.jpg"), "/dev/full"},
    };
    for (const auto& arguments : cases) {
        CliRun result = run(arguments);
        EXPECT_EQ(result.status, 1) << arguments[0];
        EXPECT_NE(result.err.find("cannot write /dev/full: No space left on device"), std::string::npos)
            << arguments[0] << ": " << result.err;
    }
    // A failed write clears away its partial output, but a device must stay. This matters when the
    // tests run as root, who could delete it.
    EXPECT_TRUE(exists("/dev/full"));
}

// The catalogue's file may not grow past a limit, as on a disk with little room: the album is
// kept whole or not at all, the command says so in words and fails, and once the limit is gone
// the next index stores the album. (A write beyond the limit is refused as an I/O error; a disk
// that fills says "The disk is full" in the same sentence.)
TEST_F(CliTest, IndexingThatCannotWriteTheCatalogueStoresNothingOfTheAlbumAndSaysSo) {
    // Gives the catalogue its tables and one album first, so the limit below strikes while an
    // album is being added and not while the file is being created.
    ASSERT_EQ(run({"index", photos_.path()}).status, 0);
    TempDir more;
    std::string album = more.file("b1");
    ASSERT_EQ(mkdir(album.c_str(), 0755), 0);
    for (int i = 0; i < 33; ++i)
        test_support::writeFile(album + "/" + std::to_string(i) + ".jpg", test_support::makeJpeg(512, 384, i + 1));
    struct stat catalogue;
    ASSERT_EQ(stat((data_.path() + "/Lumavista/thumbnails.db").c_str(), &catalogue), 0);
    // Room for a few thumbnails.
    CliRun full = runCli({"index", album}, data_.path(), rlim_t(catalogue.st_size) + 8 * 8192);
    EXPECT_EQ(full.status, 1) << full.out << full.err;
    EXPECT_NE(full.err.find("lumavista-cli: The catalogue could not be written (disk I/O error): 33 pictures of b1 "
                            "were not stored\n"),
              std::string::npos)
        << full.err;
    // The new album's own row must be gone too, not just its pictures.
    CliRun listed = run({"albums"});
    EXPECT_EQ(listed.out, "1\t0\t1\t" + photos_.path() + "\n");

    // 33 indexed and 0 known: nothing of the failed run had been kept, or some pictures would
    // count as known.
    CliRun room = run({"index", album});
    EXPECT_EQ(room.status, 0) << room.err;
    EXPECT_NE(room.out.find("1 album, 33 pictures indexed, 0 known, 0 failed\n"), std::string::npos) << room.out;
}

TEST_F(CliTest, AListingThatCannotBeWrittenFailsTheCommand) {
    ASSERT_EQ(run({"index", photos_.path()}).status, 0);
    TempDir capture;
    // Goes through the shell for its redirection, because runCli always sends standard output to a
    // file. A short listing may stay buffered until the program ends, so the error can appear as
    // late as the last flush.
    std::string command = std::string(LUMAVISTA_CLI) + " albums >/dev/full 2>" + capture.file("err");
    // Set in the test process this time, because the shell and the companion inherit its
    // environment.
    test_support::ScopedEnv dataHome("XDG_DATA_HOME", data_.path().c_str());
    int result = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it has to be taken apart first.
    EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 1) << result;
    EXPECT_NE(fileText(capture.file("err")).find("cannot write the standard output: No space left on device"),
              std::string::npos);
}

TEST_F(CliTest, ExifShowsManyFilesEachUnderItsName) {
    test_support::writeFile(photos_.file("b.jpg"), test_support::makeJpeg(32, 32, 2));
    const std::string a = photos_.file("a.jpg"), b = photos_.file("b.jpg"), missing = photos_.file("missing.jpg");
    const std::string none = "No EXIF Info available\n";
    struct Case {
        std::vector<std::string> files;
        std::string out;
        int status;
    };
    // A single file is shown bare; several get a heading each, with an empty line between them.
    // Missing files add neither heading nor empty line, so the third case prints what the second
    // does and differs in its status.
    const std::vector<Case> cases = {
        {{a}, none, 0},
        {{a, b}, "==> " + a + " <==\n" + none + "\n==> " + b + " <==\n" + none, 0},
        {{missing, a, missing, b}, "==> " + a + " <==\n" + none + "\n==> " + b + " <==\n" + none, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"exif"};
        arguments.insert(arguments.end(), c.files.begin(), c.files.end());
        CliRun result = run(arguments);
        EXPECT_EQ(result.status, c.status) << c.files.size();
        EXPECT_EQ(result.out, c.out) << c.files.size();
    }
}

TEST_F(CliTest, ExifOfManyPhotosIsEachPhotosOwnOutputUnderItsName) {
    REQUIRE_FIXTURE_PHOTOS();
    std::vector<std::string> photos = test_support::fixturePhotos();
    for (std::string option : {"", "--raw"}) {
        std::vector<std::string> arguments{"exif"};
        if (!option.empty()) arguments.push_back(option);
        // Put together from runs with one photo each, so anything carried over from one photo to
        // the next in the joint run would show as a difference.
        std::string expected;
        for (const std::string& photo : photos) {
            std::vector<std::string> single = arguments;
            single.push_back(photo);
            // The empty line goes before each photo but the first.
            expected += (expected.empty() ? "" : "\n") + ("==> " + photo + " <==\n") + run(single).out;
        }
        arguments.insert(arguments.end(), photos.begin(), photos.end());
        EXPECT_EQ(run(arguments).out, expected) << option;
    }
}

// A picture file's pixels as a binary PPM holds them; empty when it is no such file.
std::vector<uint8_t> ppmPixels(const std::string& path, int& width, int& height) {
    std::vector<uint8_t> bytes = test_support::readFile(path);
    std::string text(bytes.begin(), bytes.end());
    // sscanf does not count %n among its conversions, so a result of 2 does not prove that "255"
    // was matched. The length staying 0 reveals that it was not.
    int headerLength = 0;
    // Up to the maximum value only: a format's "\n" would also skip pixel bytes that look like spaces.
    if (std::sscanf(text.c_str(), "P6\n%d %d\n255%n", &width, &height, &headerLength) != 2 || headerLength == 0)
        return {};
    // Skips exactly the one white space after the maximum value. For "P6", "8 6" and "255" on
    // lines of their own the length is 10, so the pixels start at byte 11, even if the first one
    // has the value of a line end.
    return std::vector<uint8_t>(bytes.begin() + headerLength + 1, bytes.end());
}

// What the companion's filter at its default slider positions makes of these pixels.
std::vector<uint8_t> filtered(const char* label, std::vector<uint8_t> rgb, int width, int height) {
    // The label must name an existing filter, since the result is used unchecked. Running the same
    // filter code here leaves reading and writing of files as what the comparison really tests.
    auto filter = transform::findFilter(label)->make();
    // One value for each slider, in the order of parameters(), converted from the slider's
    // position to the input the algorithm takes.
    std::vector<float> values;
    for (const transform::ParameterDescriptor& parameter : filter->parameters())
        values.push_back(transform::ParameterDescriptor::valueAt(parameter.defaultPosition()));
    // rgb came by value, so whatever the filter does to this memory stays out of the caller's
    // pixels, and it lives until the function returns.
    common::PixelBuffer source(width, height, rgb.data(), false);
    common::PixelBuffer destination(width, height);
    EXPECT_TRUE(filter->apply(nullptr, source, destination, values));
    // Copied out while destination still exists.
    return std::vector<uint8_t>(destination.pixels, destination.pixels + destination.byteCount());
}

// A JPEG decoded with libjpeg-turbo's defaults, as red, green, blue.
std::vector<uint8_t> decodedWithDefaults(const std::string& path, int& width, int& height) {
    std::vector<uint8_t> jpeg = test_support::readFile(path);
    tjhandle handle = tjInitDecompress();
    int subsampling = 0, colourspace = 0;
    std::vector<uint8_t> rgb;
    // The header comes first because its size determines the buffer. If either step fails the
    // result is empty, which the callers take as "cannot be decoded".
    if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling, &colourspace) == 0) {
        rgb.resize(size_t(width) * size_t(height) * 3);
        // A pitch of 0 means rows without padding, as in a PPM, and flags of 0 ask for the
        // library's default decoding. RGB output also turns a grey picture into three equal bytes
        // a pixel.
        if (tjDecompress2(handle, jpeg.data(), jpeg.size(), rgb.data(), width, 0, height, TJPF_RGB, 0) != 0) rgb.clear();
    }
    tjDestroy(handle);
    return rgb;
}

// The tests of the readers see decoded pixels only through a filter, so they put their expected
// pixels through the same one with filtered() instead of comparing them raw.
constexpr const char* kToneFilter = "Brightness / Contrast";
// The marker of a baseline JPEG's frame header, where the picture's height and width are stored.
constexpr uint8_t kFrameMarker[] = {0xFF, 0xC0};

TEST_F(CliTest, TheFilterReadsAJpegAsLibjpegTurboDecodesItByDefault) {
    // 61 x 47 here and 33 rows below are no multiples of 8, so the last blocks are only partly
    // used and mistakes at the edges would show.
    test_support::writeFile(photos_.file("colour.jpg"), test_support::makeJpeg(61, 47, 5));
    test_support::writeFile(photos_.file("grey.jpg"), test_support::makeJpeg(40, 33, 6, true));
    std::vector<std::string> files = {photos_.file("colour.jpg"), photos_.file("grey.jpg")};
    // The shared camera photos, when they are there, bring the layouts cameras write.
    for (const std::string& photo : test_support::fixturePhotos()) {
        int width = 0, height = 0;
        // A photo the library itself cannot decode gives nothing to compare with and is left out.
        if (!decodedWithDefaults(photo, width, height).empty()) files.push_back(photo);
    }
    for (const std::string& file : files) {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb = decodedWithDefaults(file, width, height);
        ASSERT_FALSE(rgb.empty()) << file;
        CliRun result = run({"filter", kToneFilter, file, photos_.file("out.ppm")});
        ASSERT_EQ(result.status, 0) << file << ": " << result.err;
        int outWidth = 0, outHeight = 0;
        std::vector<uint8_t> out = ppmPixels(photos_.file("out.ppm"), outWidth, outHeight);
        EXPECT_EQ(outWidth, width) << file;
        EXPECT_EQ(outHeight, height) << file;
        EXPECT_TRUE(out == filtered(kToneFilter, rgb, width, height)) << file;
    }
}

TEST_F(CliTest, APngTheCompanionWroteIsReadBackWithItsPixels) {
    // The same blur is written twice. The PPM, read by the simple parser above, says which pixels
    // the PNG must give back when the companion reads it.
    ASSERT_EQ(run({"filter", "Blur", photos_.file("a.jpg"), photos_.file("blurred.png"), "60"}).status, 0);
    ASSERT_EQ(run({"filter", "Blur", photos_.file("a.jpg"), photos_.file("blurred.ppm"), "60"}).status, 0);
    int width = 0, height = 0;
    std::vector<uint8_t> blurred = ppmPixels(photos_.file("blurred.ppm"), width, height);
    // Also shows that the PPM was understood: the width stays 0 otherwise, and the fixed 64 x 48
    // handed to filtered() below would not fit the empty pixels.
    ASSERT_EQ(width, 64);
    CliRun result = run({"filter", kToneFilter, photos_.file("blurred.png"), photos_.file("out.ppm")});
    ASSERT_EQ(result.status, 0) << result.err;
    int outWidth = 0, outHeight = 0;
    EXPECT_TRUE(ppmPixels(photos_.file("out.ppm"), outWidth, outHeight) == filtered(kToneFilter, blurred, 64, 48));
}

// A GIF of four palette colours, rows of palette indices, one of them transparent (or none, -1).
void writeGif(const std::string& path, const GifColorType (&colours)[4], const std::vector<std::vector<GifPixelType>>& rows,
              int transparent) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    // A fatal assertion only returns from this helper, which is why it has to return void; the
    // caller carries on and fails at its own check of the command.
    ASSERT_NE(gif, nullptr);
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // The first row sets the width that is handed over for each row, so there must be at least one
    // row and they must be equally long.
    const int width = int(rows.front().size()), height = int(rows.size());
    // Has to precede the screen description, which writes the file's version. The control
    // extension for transparency belongs to GIF89.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    GraphicsControlBlock control{};
    // -1 is giflib's value for no transparent colour.
    control.TransparentColor = transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // A control extension applies to the image after it, so it must be written before the image
    // description.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    // Each row is a copy because giflib takes a pointer it may write through.
    for (std::vector<GifPixelType> row : rows) EGifPutLine(gif, row.data(), width);
    EGifCloseFile(gif, &error);
    // The library keeps a copy of its own, so the map made here is still this function's to free.
    GifFreeMapObject(map);
}

// The first colour is the one the reader gives transparent pixels.
TEST_F(CliTest, AGifIsReadWithItsPaletteAndTransparentPixelsInTheMaskColour) {
    // Entry 0 equals the mask colour to force a clash with an opaque pixel. Entry 3 is the
    // transparent one, and its 1, 2, 3 must not appear in the result: the second row begins with
    // it and is expected to begin with 255, 0, 255.
    const GifColorType colours[4] = {{255, 0, 255}, {10, 20, 30}, {200, 100, 50}, {1, 2, 3}};
    writeGif(photos_.file("small.gif"), colours, {{0, 1, 2}, {3, 2, 1}}, 3);
    CliRun result = run({"filter", kToneFilter, photos_.file("small.gif"), photos_.file("out.ppm")});
    ASSERT_EQ(result.status, 0) << result.err;
    // An opaque colour equal to the mask colour moves off it by one step of blue.
    const std::vector<uint8_t> expected = {255, 0, 254, 10, 20, 30, 200, 100, 50,
                                           255, 0, 255, 200, 100, 50, 10, 20, 30};
    int width = 0, height = 0;
    EXPECT_TRUE(ppmPixels(photos_.file("out.ppm"), width, height) == filtered(kToneFilter, expected, 3, 2));
}

// giflib has no text for a frame of no pixels, or of more than it can count: the reason is
// still a sentence, not a crash.
TEST_F(CliTest, AGifFrameOfNoSizeOrOfTooManyPixelsIsRefusedWithAReason) {
    // Written by hand, with the length given explicitly because the bytes contain zeros, at which
    // a plain C string would end.
    const std::string screen("GIF87a\x01\x00\x01\x00\x00\x00\x00", 13);
    const std::string rest("\x00\x02\x02\x44\x01\x00;", 7);
    // A frame's width and height are its last four bytes, low byte first. The first frame is 0 x
    // 1; the second is 65,535 x 65,535, or 4,294,836,225 pixels, more than a 32-bit int holds.
    for (const std::string& frame : {std::string("\x2c\0\0\0\0\0\0\x01\0", 9), std::string("\x2c\0\0\0\0\xff\xff\xff\xff", 9)}) {
        test_support::writeFile(photos_.file("frame.gif"), screen + frame + rest);
        CliRun result = run({"filter", kToneFilter, photos_.file("frame.gif"), photos_.file("out.ppm")});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "lumavista-cli: cannot read " + photos_.file("frame.gif") +
                                  ": not a readable GIF picture: damaged data\n");
    }
}

// A few bytes claiming a huge picture would cost its memory and decoding time for a grey field:
// every 8 x 8 block needs a bit of data at least. A small picture of few bytes is still read.
TEST_F(CliTest, AJpegOfFarTooLittleDataForItsSizeIsRefused) {
    std::vector<uint8_t> jpeg = test_support::makeJpeg(16, 16, 3);
    // The counterpart: a.jpg is small too but honest about its size, and must still be accepted.
    ASSERT_EQ(run({"filter", "Blur", photos_.file("a.jpg"), photos_.file("small.ppm")}).status, 0);
    // Finds the frame header instead of assuming its position, since the segments before it vary
    // in length.
    const auto frame = std::search(jpeg.begin(), jpeg.end(), std::begin(kFrameMarker), std::end(kFrameMarker));
    ASSERT_NE(frame, jpeg.end());
    const size_t at = size_t(frame - jpeg.begin()) + 5;  // after the marker, length and precision
    // JPEG stores these numbers high byte first. The claim makes 113 rows of 7,500 blocks, 847,500
    // in all, which need about 106,000 bytes at one bit each; the file still holds the data of a
    // 16 x 16 picture.
    jpeg[at] = 0x03, jpeg[at + 1] = 0x84;                  // 900 rows
    jpeg[at + 2] = 0xEA, jpeg[at + 3] = 0x60;              // of 60,000 pixels
    test_support::writeFile(photos_.file("claims.jpg"), jpeg);
    CliRun result = run({"filter", "Blur", photos_.file("claims.jpg"), photos_.file("out.ppm")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "lumavista-cli: cannot read " + photos_.file("claims.jpg") +
                              ": not a readable JPEG picture: far too little data for a picture of its size\n");
}

// Without saturation a pure colour keeps its share of the luma: red weighs 0.299, green 0.587
// and blue 0.114, whatever the order of the bytes in memory.
TEST_F(CliTest, ThePictureFiltersWeighEachColourAsItIsNamed) {
    const GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    writeGif(photos_.file("colours.gif"), colours, {{0, 1, 2, 3}}, -1);
    // The third value, 0, takes the saturation away; the other two sliders stand at 100.
    CliRun result = run({"filter", kToneFilter, photos_.file("colours.gif"), photos_.file("out.ppm"), "100", "100", "0"});
    ASSERT_EQ(result.status, 0) << result.err;
    int width = 0, height = 0;
    // The weights give 76.2, 149.7, 29.1 and 255; the filter's own arithmetic lands slightly lower
    // for green and white. With red and blue swapped, 29 would come first and 76 third.
    const std::vector<uint8_t> greys = {76, 76, 76, 148, 148, 148, 29, 29, 29, 253, 253, 253};
    EXPECT_EQ(ppmPixels(photos_.file("out.ppm"), width, height), greys);
}

}  // namespace

// Every warning names the picture it is about, and the pictures that failed are listed with
// the decoder's reason after the summary.
TEST_F(CliTest, IndexingNamesThePicturesOfWarningsAndFailures) {
    test_support::writeFile(photos_.file("notes.jpg"), std::string(600, 'x'));
    CliRun result = run({"index", photos_.path()});
    // A picture that cannot be decoded does not fail the command: the rest is indexed and the loss
    // is reported in the text.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("1 picture indexed, 0 known, 1 failed\nFailed:\n  " + photos_.file("notes.jpg") + ": "),
              std::string::npos)
        << result.out;

    REQUIRE_FIXTURE_PHOTOS();
    // Resolves links and ".." in the folder's path, so that it can be compared with the beginning
    // of the paths in the warnings.
    std::string folder = std::filesystem::weakly_canonical(test_support::fixturePhotosFolder()).string();
    CliRun cameras = run({"index", folder});
    EXPECT_EQ(cameras.status, 0) << cameras.err;
    std::istringstream lines(cameras.err);
    int warnings = 0;
    // Each line on standard error must have the form of a warning, so any other message fails the
    // test as well.
    for (std::string line; std::getline(lines, line); ++warnings) {
        EXPECT_EQ(line.rfind(folder + "/", 0), 0u) << line;
        EXPECT_NE(line.find(".jpg: exif: "), std::string::npos) << line;
    }
    // Without this the loop would pass on an empty standard error, having checked nothing.
    EXPECT_GT(warnings, 0) << "the camera photos' maker notes give warnings";
}

// The tags and ratings the companion sets are the catalogue's: listed with their counts and on
// each picture's line, and taken off again.
TEST_F(CliTest, TagsAndRatingsAreSetListedAndTakenOff) {
    test_support::writeFile(photos_.file("b.jpg"), test_support::makeJpeg(32, 32, 2));
    ASSERT_EQ(run({"index", photos_.path()}).status, 0);
    const std::string a = photos_.file("a.jpg"), b = photos_.file("b.jpg");
    struct Step {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    // The steps build on each other in one catalogue. A path with "/./" still finds a.jpg, and
    // taking off a tag that is already off is no error. Unknown pictures and tags end with 1,
    // malformed tags and ratings with 2.
    const std::vector<Step> steps = {
        {{"tag", "People/Alice", a, b}, 0, ""},
        {{"tag", "Places/Italy/Rome", photos_.path() + "/./a.jpg"}, 0, ""},
        {{"untag", "People/Alice", b}, 0, ""},
        {{"untag", "People/Alice", b}, 0, ""},
        {{"rate", "4", a}, 0, ""},
        {{"tag", "People/Bob", a, photos_.file("missing.jpg")}, 1,
         "lumavista-cli: " + photos_.file("missing.jpg") + " is not a picture of the catalogue\n"},
        {{"untag", "People/Carol", a}, 1, "lumavista-cli: there is no tag People/Carol\n"},
        {{"tag", "People//Alice", a}, 2, "lumavista-cli: \"People//Alice\" is no tag: Group/Tag, no name empty\n"},
        {{"rate", "6", a}, 2, "lumavista-cli: \"6\" is no rating: 0 (none) to 5 stars\n"},
    };
    for (const Step& step : steps) {
        CliRun result = run(step.arguments);
        EXPECT_EQ(result.status, step.status) << step.arguments[0] << " " << step.arguments[1] << ": " << result.err;
        EXPECT_EQ(result.err, step.err);
        EXPECT_EQ(result.out, "");
    }
    CliRun tags = run({"tags"});
    EXPECT_EQ(tags.status, 0);
    // A count covers a tag's own pictures and not those below it: Rome has 1 while Italy and
    // Places stay at 0. Alice has 1 because b.jpg was untagged again.
    EXPECT_EQ(tags.out,
              "People\t0\tgroup\nPeople/Alice\t1\ttag\nPlaces\t0\tgroup\nPlaces/Italy\t0\tgroup\n"
              "Places/Italy/Rome\t1\ttag\n")
        << "Bob was not made: a file was missing";
    CliRun pictures = run({"pictures"});
    EXPECT_NE(pictures.out.find("\t" + a + "\t4\tPeople/Alice,Places/Italy/Rome\n"), std::string::npos)
        << pictures.out;
    // Rating 0 and an empty last field: the tag field is there even when there is nothing to put
    // in it.
    EXPECT_NE(pictures.out.find("\t" + b + "\t0\t\n"), std::string::npos) << pictures.out;
}

// A name may hold anything the tags page lets the user type: its listing is one field that reads
// back as the same tag.
TEST_F(CliTest, ATagListedWithSlashesCommasAndTabsReadsBackAsTheSameTag) {
    ASSERT_EQ(run({"index", photos_.path()}).status, 0);
    const std::string a = photos_.file("a.jpg");
    // As typed, the escaped slash belongs to the group's name AC/DC, and the unescaped one
    // separates group and tag. The comma needs no escape here, though the listing writes one,
    // because commas separate the tags on a picture's line.
    ASSERT_EQ(run({"tag", "AC\\/DC/Smith, John\\tJr", a}).status, 0);
    // A tag may also stand at the top without a group. The command receives two backslashes, which
    // mean one in the name.
    ASSERT_EQ(run({"tag", "Back\\\\slash", a}).status, 0);
    CliRun tags = run({"tags"});
    EXPECT_NE(tags.out.find("AC\\/DC\t0\tgroup\nAC\\/DC/Smith\\, John\\tJr\t1\ttag\n"), std::string::npos)
        << tags.out;
    CliRun pictures = run({"pictures"});
    EXPECT_NE(pictures.out.find("\t0\tAC\\/DC/Smith\\, John\\tJr,Back\\\\slash\n"), std::string::npos)
        << pictures.out;
    // Uses the spelling of the listing, with the escaped comma, not the one the tag was made with,
    // so the two forms must lead to the same tag.
    for (const std::string tag : {"AC\\/DC/Smith\\, John\\tJr", "Back\\\\slash"})
        EXPECT_EQ(run({"untag", tag, a}).status, 0) << tag;
    // Both tags are gone from the picture, so each listed text was read back as the tag it came
    // from.
    EXPECT_NE(run({"pictures"}).out.find("\t" + a + "\t0\t\n"), std::string::npos);
}
