#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "catalog/album_database.h"
#include "catalog/tag_tree.h"

namespace catalog {
class FileEntry;
class Library;
}  // namespace catalog

// The commands of lumavista-cli. Each gets the arguments after its name and returns the exit
// status: 0 success, 1 the work failed, 2 bad usage.
namespace cli {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

using Arguments = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;  // the arguments, as the usage line shows them
    int (*run)(const Arguments& arguments);
};

// The command of that name; null if none.
const Command* findCommand(const char* name);
// The usage of the program and every command.
void printUsage(std::FILE* stream);
// Prints "usage: lumavista-cli <name> <usage>" on standard error and returns kExitUsage.
int usageError(const char* name);

// The status, unless what the command printed did not reach standard output (a full disk, a
// closed pipe): then the command failed.
int checkedStandardOutput(int status);

// An EXIF text as one line of output: UTF-8, its line breaks, tabs and other control
// characters turned into spaces, so that each item keeps its own line and field.
std::string printable(const std::string& text);

// A file or folder as the catalogue keeps paths: absolute, without "." or ".." steps or a
// trailing separator, since every byte of a picture's path goes into its guid.
std::string cataloguePath(const std::string& argument);

// The companion's catalogue when it can serve the use; otherwise says why on standard error
// and returns null.
catalog::AlbumDatabase* usableCatalogue(catalog::AlbumDatabase::Use use);

// A decimal album id that fits 32 bits.
bool parseAlbumId(const std::string& text, int32_t& id);
// Every argument as an album id; false when one is not.
bool parseAlbumIds(const Arguments& arguments, std::vector<int32_t>& ids);
// Whether the library has an album of every id; says on standard error of each it lacks.
bool hasAlbums(const catalog::Library& library, const std::vector<int32_t>& ids);

int runAlbums(const Arguments& arguments);
int runPictures(const Arguments& arguments);
int runExif(const Arguments& arguments);
int runFilter(const Arguments& arguments);
int runThumb(const Arguments& arguments);
// The tags a picture carries as one field of a listing: their paths in tree order, joined by ','.
std::string tagsField(const catalog::TagTree& tree, const catalog::FileEntry& entry);

int runTags(const Arguments& arguments);
int runTag(const Arguments& arguments);
int runUntag(const Arguments& arguments);
int runRate(const Arguments& arguments);
int runRemove(const Arguments& arguments);
// The indexing and the refresh, in the indexer program: the only commands that need the
// toolkit's threads.
int runIndex(const Arguments& arguments);
int runRefresh(const Arguments& arguments);
// Run the indexer program in this process's place with the command and its arguments; return
// only on failure.
int startIndexer(const Arguments& arguments);
int startRefresh(const Arguments& arguments);

}  // namespace cli
