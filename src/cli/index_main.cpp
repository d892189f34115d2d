// lumavista-index: the index command of lumavista-cli, which starts it in its place with the
// command's arguments. A program of its own because it alone needs the toolkit's base library,
// whose loading would slow every other command's start.
#include "cli/commands.h"

int main(int argc, char** argv) { return cli::checkedStandardOutput(cli::runIndex(cli::Arguments(argv + 1, argv + argc))); }
