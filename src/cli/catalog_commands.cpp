// albums and pictures: what the catalogue holds, one line per record, fields separated by tabs.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "catalog/album_database.h"
#include "cli/commands.h"

namespace cli {
namespace {

std::string localDateTime(int32_t date) {
    std::time_t time = date;
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&time, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A field of a listing: a tab, line end or backslash in it written as \t, \n, \r or \\, so that
// each record stays one line of tab-separated fields and a path can be read back exactly.
std::string escapedField(const std::string& text) {
    std::string field;
    field.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\t': field += "\\t"; break;
            case '\n': field += "\\n"; break;
            case '\r': field += "\\r"; break;
            case '\\': field += "\\\\"; break;
            default: field += c;
        }
    }
    return field;
}

void printPictures(const Album& album) {
    for (const FileEntry* entry : album.files) {
        std::printf("%d\t%dx%d\t%d\t%s\t%s\t%s\n", entry->guid, entry->width, entry->height, entry->orientation,
                    localDateTime(entry->pictureDate).c_str(), printable(escapedField(entry->comment)).c_str(),
                    escapedField(entry->path).c_str());
    }
}

bool parseAlbumId(const std::string& text, int32_t& id) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
    id = int32_t(value);
    return true;
}

}  // namespace

int runAlbums(const Arguments& arguments) {
    if (!arguments.empty()) return usageError("albums");
    AlbumDatabase* database = usableCatalogue(AlbumDatabase::Use::Reading);
    if (!database) return kExitFailure;
    for (const auto& album : database->loadAlbums())
        std::printf("%d\t%d\t%zu\t%s\n", album->albumId, album->parentId, album->files.size(),
                    escapedField(album->path).c_str());
    return kExitSuccess;
}

int runPictures(const Arguments& arguments) {
    int32_t albumId = 0;
    if (arguments.size() > 1 || (arguments.size() == 1 && !parseAlbumId(arguments[0], albumId)))
        return usageError("pictures");
    AlbumDatabase* database = usableCatalogue(AlbumDatabase::Use::Reading);
    if (!database) return kExitFailure;
    bool found = false;
    for (const auto& album : database->loadAlbums()) {
        if (!arguments.empty() && album->albumId != albumId) continue;
        found = true;
        printPictures(*album);
    }
    if (!arguments.empty() && !found) {
        std::fprintf(stderr, "lumavista-cli: no album with id %d\n", albumId);
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace cli
