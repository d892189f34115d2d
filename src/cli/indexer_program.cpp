// Starting the indexer program: beside this program in the build tree, in libexec when installed.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/commands.h"
#include "common/paths.h"

namespace cli {
namespace {

constexpr const char* kIndexerName = "lumavista-index";
constexpr const char* kInstalledIndexerFolder = "/../" LUMAVISTA_LIBEXEC_FOLDER;

std::string indexerPath() {
    std::string beside = common::executableFolder() + "/" + kIndexerName;
    if (access(beside.c_str(), X_OK) == 0) return beside;
    return common::executableFolder() + kInstalledIndexerFolder + "/" + kIndexerName;
}

// The indexer program's first argument names the command it runs.
int startIndexerProgram(const char* command, const Arguments& arguments) {
    std::string path = indexerPath();
    std::vector<char*> argv{const_cast<char*>(path.c_str()), const_cast<char*>(command)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    execv(path.c_str(), argv.data());
    std::fprintf(stderr, "lumavista-cli: cannot start the indexer %s: %s\n", path.c_str(), std::strerror(errno));
    return kExitFailure;
}

}  // namespace

int startIndexer(const Arguments& arguments) { return startIndexerProgram("index", arguments); }

int startRefresh(const Arguments& arguments) { return startIndexerProgram("refresh", arguments); }

}  // namespace cli
