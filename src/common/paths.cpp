#include "common/paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace {

constexpr const char* kCatalogFolderName = "Lumavista";
constexpr const char* kInstalledIconFolder = "/../share/lumavista/icons";

bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

}  // namespace

std::string catalogFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base = (dataHome && dataHome[0] == '/') ? dataHome : homeFolder() + "/.local/share";
    return base + "/" + kCatalogFolderName;
}

bool makeFolders(const std::string& path) {
    if (path.empty()) return false;
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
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
