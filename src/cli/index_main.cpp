// lumavista-index: the index and refresh commands of lumavista-cli, which starts it in its place
// with the command's name and arguments. A program of its own because they alone need the
// toolkit's base library, whose loading would slow every other command's start.
#include <cstdio>

#include "cli/commands.h"

int main(int argc, char** argv) {
    const cli::Arguments arguments(argv + 1, argv + argc);
    const cli::Arguments rest(arguments.empty() ? arguments.end() : arguments.begin() + 1, arguments.end());
    if (!arguments.empty() && arguments[0] == "index") return cli::checkedStandardOutput(cli::runIndex(rest));
    if (!arguments.empty() && arguments[0] == "refresh") return cli::checkedStandardOutput(cli::runRefresh(rest));
    std::fprintf(stderr, "usage: lumavista-index index FOLDER | refresh [ALBUM_ID...]\n");
    return cli::kExitUsage;
}
