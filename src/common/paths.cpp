/*
 * Derives the program's folders from the environment and from the place of the running executable,
 * and creates folder chains. The catalogue and settings folders share one XDG lookup and are only
 * named here, so one that has to exist must be passed to makeFolders. The icon folder is tried
 * beside the executable first.
 */
#include "common/paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace {

constexpr const char* kProgramFolderName = "Lumavista";
constexpr const char* kInstalledIconFolder = "/../share/lumavista/icons";

bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

// The program's folder below the base folder an XDG variable names, or below its default in the
// home folder when the variable is unset, empty or not absolute.
std::string xdgFolder(const char* variable, const char* homeDefault) {
    const char* base = std::getenv(variable);
    return ((base && base[0] == '/') ? std::string(base) : homeFolder() + homeDefault) + "/" + kProgramFolderName;
}

}  // namespace

std::string catalogFolder() { return xdgFolder("XDG_DATA_HOME", "/.local/share"); }

std::string settingsFolder() { return xdgFolder("XDG_CONFIG_HOME", "/.config"); }

bool makeFolders(const std::string& path) {
    if (path.empty()) return false;
    // Each pass makes one more level: /a/b makes /a, then /a/b. The search starts at 1 to skip the
    // leading slash, and npos makes the last prefix the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        // EEXIST is also given for a plain file of that name, so isFolder decides at the end.
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return isFolder(path);
}

std::string executableFolder() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return ".";
    std::string exe(buffer, size_t(length));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

std::string iconFolder() {
    std::string exeFolder = executableFolder();
    std::string beside = exeFolder + "/icons";
    if (isFolder(beside)) return beside + "/";
    return exeFolder + kInstalledIconFolder + "/";
}

}  // namespace common
