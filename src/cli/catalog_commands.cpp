// albums and pictures: what the catalogue holds, one line per record, fields separated by tabs;
// remove: albums out of the catalogue.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "catalog/album_database.h"
#include "catalog/library.h"
#include "cli/commands.h"
#include "common/field_text.h"

namespace cli {
namespace {

// Reads the date as seconds since 1970 and gives it in the local time zone, so 0 is "1970-01-01
// 00:00:00" where that is UTC. The text stays empty when the conversion fails.
std::string localDateTime(int32_t date) {
    std::time_t time = date;
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&time, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// One line per picture, its fields in a fixed order. The strings made in the call live until
// printf returns, so their c_str() pointers hold that long.
void printPictures(const catalog::Album& album, const catalog::TagTree& tags) {
    for (const catalog::FileEntry* entry : album.files) {
        // The tags' field is escaped as tag paths are, so that each path reads back.
        std::printf("%d\t%dx%d\t%d\t%s\t%s\t%s\t%d\t%s\n", entry->guid, entry->width, entry->height,
                    entry->orientation, localDateTime(entry->pictureDate).c_str(),
                    printable(common::escapedField(entry->comment)).c_str(), common::escapedField(entry->path).c_str(),
                    entry->rating(), tagsField(tags, *entry).c_str());
    }
}

}  // namespace

// Reads the albums straight from the database, without building a Library.
int runAlbums(const Arguments& arguments) {
    if (!arguments.empty()) return usageError("albums");
    catalog::AlbumDatabase* database = usableCatalogue(catalog::AlbumDatabase::Use::Reading);
    if (!database) return kExitFailure;
    for (const auto& album : database->loadAlbums())
        std::printf("%d\t%d\t%zu\t%s\n", album->albumId, album->parentId, album->files.size(),
                    common::escapedField(album->path).c_str());
    return kExitSuccess;
}

int runPictures(const Arguments& arguments) {
    int32_t albumId = 0;
    // Zero or one argument is accepted. Without one albumId stays 0 and is not consulted: the
    // tests below ask whether there was an argument, not what the id is.
    if (arguments.size() > 1 || (arguments.size() == 1 && !parseAlbumId(arguments[0], albumId)))
        return usageError("pictures");
    catalog::AlbumDatabase* database = usableCatalogue(catalog::AlbumDatabase::Use::Reading);
    if (!database) return kExitFailure;
    catalog::Library library(*database);
    library.load();
    bool found = false;
    for (const catalog::Album* album : library.albums()) {
        if (!arguments.empty() && album->albumId != albumId) continue;
        found = true;
        printPictures(*album, library.tags());
    }
    // Only an id that was asked for can be missing; an empty catalogue listed without an id prints
    // nothing and succeeds.
    if (!arguments.empty() && !found) {
        std::fprintf(stderr, "lumavista-cli: no album with id %d\n", albumId);
        return kExitFailure;
    }
    return kExitSuccess;
}

int runRemove(const Arguments& arguments) {
    std::vector<int32_t> ids;
    if (arguments.empty() || !parseAlbumIds(arguments, ids)) return usageError("remove");
    catalog::AlbumDatabase* database = usableCatalogue(catalog::AlbumDatabase::Use::Writing);
    if (!database) return kExitFailure;
    catalog::Library library(*database);
    library.load();
    // Every id is checked before the first removal, so one unknown id leaves the catalogue as it
    // was.
    if (!hasAlbums(library, ids)) return kExitFailure;
    size_t albums = 0, pictures = 0;
    int status = kExitSuccess;
    for (int32_t id : ids) {
        // Looked up anew each round, because an earlier removal may have taken this album along.
        // With 5 below 3, "remove 3 5" takes both in the first round and skips the second; an id
        // given twice is skipped the same way.
        catalog::Album* album = library.album(id);
        if (!album) continue;  // below one removed before
        // Counted before the removal, while the albums can still be walked, and added to the
        // totals only once it has succeeded.
        size_t below = 0, shown = 0;
        for (const catalog::Album* going : library.withSubAlbums(*album)) {
            ++below;
            shown += going->files.size();
        }
        if (!library.removeFromCatalogue(*album)) {
            // Each album goes whole or not at all.
            std::fprintf(stderr, "lumavista-cli: album %d could not be removed from the catalogue: %s\n", id,
                         catalog::failureCause(database->lastFailure()).c_str());
            status = kExitFailure;
            // The remaining ids are not tried, but albums removed in earlier rounds stay removed.
            break;
        }
        albums += below;
        pictures += shown;
    }
    // Printed after a failure too, so the totals tell what did go before it.
    std::printf("Removed %zu album%s and %zu picture%s from the catalogue; no picture file was touched\n", albums,
                albums == 1 ? "" : "s", pictures, pictures == 1 ? "" : "s");
    return status;
}

}  // namespace cli
