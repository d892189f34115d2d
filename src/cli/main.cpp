// lumavista-cli: the headless companion of Lumavista, on the same libraries and catalogue.
#include <cstdio>
#include <cstring>

#include "cli/commands.h"

namespace {

// The words that ask for the usage instead of a command.
const char* const kHelpWords[] = {"--help", "-h", "help"};
constexpr const char* kVersionWord = "--version";

bool asksForHelp(const char* word) {
    for (const char* help : kHelpWords) {
        if (std::strcmp(word, help) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        cli::printUsage(stderr);
        return cli::kExitUsage;
    }
    if (argc == 2 && asksForHelp(argv[1])) {
        cli::printUsage(stdout);
        return cli::checkedStandardOutput(cli::kExitSuccess);
    }
    if (argc == 2 && std::strcmp(argv[1], kVersionWord) == 0) {
        std::printf("lumavista-cli %s\n", LUMAVISTA_VERSION);
        return cli::checkedStandardOutput(cli::kExitSuccess);
    }
    if (const cli::Command* command = cli::findCommand(argv[1]))
        return cli::checkedStandardOutput(command->run(cli::Arguments(argv + 2, argv + argc)));
    std::fprintf(stderr, "lumavista-cli: unknown command \"%s\"\n", argv[1]);
    cli::printUsage(stderr);
    return cli::kExitUsage;
}
