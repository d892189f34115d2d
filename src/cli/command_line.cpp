// What every program of the companion shares: the command table with its usage lines, the
// usage errors, the check of standard output, and the catalogue check.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "catalog/library.h"
#include "cli/commands.h"
#include "common/paths.h"

namespace cli {
namespace {

// Both the lookup and the usage text read this table, and the usage lists commands in this order.
// index and refresh point to the functions that start the indexer program, not to runIndex and
// runRefresh.
const Command kCommands[] = {
    {"albums", "", runAlbums},
    {"pictures", "[ALBUM_ID]", runPictures},
    {"exif", "[--raw] FILE...", runExif},
    {"filter", "NAME IN OUT [VALUE...]", runFilter},
    {"index", "FOLDER", startIndexer},
    {"refresh", "[ALBUM_ID...]", startRefresh},
    {"remove", "ALBUM_ID...", runRemove},
    {"thumb", "FILE OUT", runThumb},
    {"tags", "", runTags},
    {"tag", "TAG FILE...", runTag},
    {"untag", "TAG FILE...", runUntag},
    {"rate", "RATING FILE...", runRate},
};

}  // namespace

// The name must match exactly, case included. The result points into the static table and stays
// valid for the whole run.
const Command* findCommand(const char* name) {
    for (const Command& command : kCommands) {
        if (std::strcmp(command.name, name) == 0) return &command;
    }
    return nullptr;
}

void printUsage(std::FILE* stream) {
    std::fprintf(stream, "usage: lumavista-cli COMMAND [ARGUMENTS]\n       lumavista-cli --help | --version\ncommands:\n");
    for (const Command& command : kCommands) std::fprintf(stream, "  %s %s\n", command.name, command.usage);
}

// A name that is not in the table gets the usage of the whole program instead.
int usageError(const char* name) {
    if (const Command* command = findCommand(name))
        std::fprintf(stderr, "usage: lumavista-cli %s %s\n", command->name, command->usage);
    else
        printUsage(stderr);
    return kExitUsage;
}

int checkedStandardOutput(int status) {
    // Output is buffered, so a full disk may show only at the flush; ferror also catches a write
    // that failed earlier.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "lumavista-cli: cannot write the standard output: %s\n", std::strerror(errno));
    return kExitFailure;
}

std::string cataloguePath(const std::string& argument) {
    // Works on the text alone: links are not resolved and the file need not exist. From /home,
    // "a/../b/" becomes "/home/b"; the loop below leaves "/" itself whole.
    std::string path = std::filesystem::absolute(argument).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool parseAlbumId(const std::string& text, int32_t& id) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // An empty text needs its own test, since strtol stops at once on its end as if all was read.
    // "12a" is refused because it stops at the 'a'. id is written only on success.
    if (text.empty() || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
    id = int32_t(value);
    return true;
}

// Appends to ids; when one argument is refused, those before it are already in the list.
bool parseAlbumIds(const Arguments& arguments, std::vector<int32_t>& ids) {
    for (const std::string& argument : arguments) {
        int32_t id = 0;
        if (!parseAlbumId(argument, id)) return false;
        ids.push_back(id);
    }
    return true;
}

bool hasAlbums(const catalog::Library& library, const std::vector<int32_t>& ids) {
    bool all = true;
    for (int32_t id : ids) {
        // Goes on after a missing id, so that one run names them all.
        if (library.album(id)) continue;
        std::fprintf(stderr, "lumavista-cli: no album with id %d\n", id);
        all = false;
    }
    return all;
}

catalog::AlbumDatabase* usableCatalogue(catalog::AlbumDatabase::Use use) {
    // The companion's own connection to the catalogue, opened at first use, for the whole run.
    static catalog::AlbumDatabase database(common::catalogFolder());
    std::string reason;
    // Asked on each call, as the same connection may serve reading but not writing.
    if (database.usable(use, reason)) return &database;
    std::fprintf(stderr, "lumavista-cli: the catalogue %s cannot be used: %s\n", database.filePath().c_str(),
                 reason.c_str());
    return nullptr;
}

}  // namespace cli
