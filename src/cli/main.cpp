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

// The words that ask for the usage instead of a command.
const char* const kHelpWords[] = {"--help", "-h", "help"};
constexpr const char* kVersionWord = "--version";

void printUsage(std::FILE* stream) {
    std::fprintf(stream, "usage: lumavista-cli COMMAND [ARGUMENTS]\n       lumavista-cli --help | --version\ncommands:\n");
    for (const Command& command : kCommands) std::fprintf(stream, "  %s %s\n", command.name, command.usage);
}

bool asksForHelp(const char* word) {
    for (const char* help : kHelpWords) {
        if (std::strcmp(word, help) == 0) return true;
    }
    return false;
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
    printUsage(stderr);
    return kExitUsage;
}

}  // namespace cli

int main(int argc, char** argv) {
    if (argc < 2) {
        cli::printUsage(stderr);
        return cli::kExitUsage;
    }
    if (argc == 2 && cli::asksForHelp(argv[1])) {
        cli::printUsage(stdout);
        return cli::checkedStandardOutput(cli::kExitSuccess);
    }
    if (argc == 2 && std::strcmp(argv[1], cli::kVersionWord) == 0) {
        std::printf("lumavista-cli %s\n", LUMAVISTA_VERSION);
        return cli::checkedStandardOutput(cli::kExitSuccess);
    }
    for (const cli::Command& command : cli::kCommands) {
        if (std::strcmp(command.name, argv[1]) == 0)
            return cli::checkedStandardOutput(command.run(cli::Arguments(argv + 2, argv + argc)));
    }
    std::fprintf(stderr, "lumavista-cli: unknown command \"%s\"\n", argv[1]);
    cli::printUsage(stderr);
    return cli::kExitUsage;
}
