// lumavista-cli: the headless companion of Lumavista, on the same libraries and catalogue.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/commands.h"

namespace cli {
namespace {

const Command kCommands[] = {
    {"albums", "", runAlbums},
    {"pictures", "[ALBUM_ID]", runPictures},
    {"exif", "[--raw] FILE", runExif},
    {"filter", "NAME IN OUT [VALUE...]", runFilter},
    {"index", "FOLDER", runIndex},
    {"thumb", "FILE OUT", runThumb},
};

void printUsage() {
    std::fprintf(stderr, "usage: lumavista-cli COMMAND [ARGUMENTS]\ncommands:\n");
    for (const Command& command : kCommands) std::fprintf(stderr, "  %s %s\n", command.name, command.usage);
}

// A listing that did not reach its reader (a full disk, a closed pipe) is a failed command.
int checkedStandardOutput(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "lumavista-cli: cannot write the standard output: %s\n", std::strerror(errno));
    return kExitFailure;
}

}  // namespace

int usageError(const char* name) {
    for (const Command& command : kCommands) {
        if (std::strcmp(command.name, name) == 0) {
            std::fprintf(stderr, "usage: lumavista-cli %s %s\n", command.name, command.usage);
            return kExitUsage;
        }
    }
    printUsage();
    return kExitUsage;
}

}  // namespace cli

int main(int argc, char** argv) {
    if (argc < 2) {
        cli::printUsage();
        return cli::kExitUsage;
    }
    for (const cli::Command& command : cli::kCommands) {
        if (std::strcmp(command.name, argv[1]) == 0)
            return cli::checkedStandardOutput(command.run(cli::Arguments(argv + 2, argv + argc)));
    }
    std::fprintf(stderr, "lumavista-cli: unknown command \"%s\"\n", argv[1]);
    cli::printUsage();
    return cli::kExitUsage;
}
