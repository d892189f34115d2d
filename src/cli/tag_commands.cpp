// tags, tag, untag and rate: the tags tree with its counts, the tags pictures carry and their
// ratings.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "catalog/library.h"
#include "cli/commands.h"

namespace cli {
namespace {

// The catalogue's pictures by the path the catalogue keeps.
std::unordered_map<std::string, catalog::FileEntry*> picturesByPath(catalog::Library& library) {
    std::unordered_map<std::string, catalog::FileEntry*> byPath;
    for (const catalog::Album* album : library.albums())
        for (catalog::FileEntry* entry : album->files) byPath.emplace(entry->path, entry);
    return byPath;
}

// The picture a FILE argument names: by the path as given, else through its links.
catalog::FileEntry* findPicture(const std::unordered_map<std::string, catalog::FileEntry*>& byPath,
                                const std::string& argument) {
    auto found = byPath.find(cataloguePath(argument));
    if (found != byPath.end()) return found->second;
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(argument.c_str(), nullptr), &std::free);
    if (resolved) found = byPath.find(resolved.get());
    return found != byPath.end() ? found->second : nullptr;
}

// The catalogue's library for a change of the pictures that the arguments after the first name;
// null, after saying why, when the catalogue cannot be changed or a file is not one of its
// pictures (each named on standard error).
std::unique_ptr<catalog::Library> libraryToChange(const Arguments& arguments,
                                                  std::vector<catalog::FileEntry*>& pictures) {
    catalog::AlbumDatabase* database = usableCatalogue(catalog::AlbumDatabase::Use::Writing);
    if (!database) return nullptr;
    auto library = std::make_unique<catalog::Library>(*database);
    library->load();
    const auto byPath = picturesByPath(*library);
    bool allFound = true;
    for (auto file = arguments.begin() + 1; file != arguments.end(); ++file) {
        if (catalog::FileEntry* entry = findPicture(byPath, *file)) {
            pictures.push_back(entry);
        } else {
            std::fprintf(stderr, "lumavista-cli: %s is not a picture of the catalogue\n", file->c_str());
            allFound = false;
        }
    }
    return allFound ? std::move(library) : nullptr;
}

int changeFailed(const catalog::Library& library, const char* what) {
    std::fprintf(stderr, "lumavista-cli: %s: %s\n", catalog::failureCause(library.database().lastFailure()).c_str(),
                 what);
    return kExitFailure;
}

// tag and untag: every picture or none changes.
int changeTags(const char* command, const Arguments& arguments, bool put) {
    if (arguments.size() < 2) return usageError(command);
    std::vector<std::string> names;
    if (!catalog::parseTagPath(arguments[0], names)) {
        std::fprintf(stderr, "lumavista-cli: \"%s\" is no tag: Group/Tag, no name empty\n", arguments[0].c_str());
        return kExitUsage;
    }
    std::vector<catalog::FileEntry*> pictures;
    std::unique_ptr<catalog::Library> library = libraryToChange(arguments, pictures);
    if (!library) return kExitFailure;
    const catalog::Tag* existing = library->tags().findPath(names);
    if (!put && !existing) {
        std::fprintf(stderr, "lumavista-cli: there is no tag %s\n", arguments[0].c_str());
        return kExitFailure;
    }
    const int32_t tagId = existing ? existing->id : library->makeTagPath(names);
    if (tagId == 0) return changeFailed(*library, "the tag was not made");
    if (!(put ? library->tagPictures(tagId, pictures) : library->untagPictures(tagId, pictures)))
        return changeFailed(*library, "no picture was changed");
    return kExitSuccess;
}

}  // namespace

std::string tagsField(const catalog::TagTree& tree, const catalog::FileEntry& entry) {
    std::string field;
    for (int32_t id : tree.sortedInTreeOrder(entry.tags))
        field += (field.empty() ? "" : ",") + catalog::tagPathText(tree.path(id));
    return field;
}

int runTags(const Arguments& arguments) {
    if (!arguments.empty()) return usageError("tags");
    catalog::AlbumDatabase* database = usableCatalogue(catalog::AlbumDatabase::Use::Reading);
    if (!database) return kExitFailure;
    catalog::Library library(*database);
    library.load();
    std::unordered_map<int32_t, size_t> counts;
    for (const catalog::Album* album : library.albums())
        for (const catalog::FileEntry* entry : album->files)
            for (int32_t id : entry->tags) ++counts[id];
    for (const catalog::Tag* tag : library.tags().inTreeOrder())
        // Path and count first, as scripts read them; the kind after them.
        std::printf("%s\t%zu\t%s\n", catalog::tagPathText(library.tags().path(tag->id)).c_str(), counts[tag->id],
                    tag->group ? "group" : "tag");
    return kExitSuccess;
}

int runRate(const Arguments& arguments) {
    if (arguments.size() < 2) return usageError("rate");
    const std::string& text = arguments[0];
    if (text.size() != 1 || text[0] < '0' || text[0] > '0' + catalog::FileEntry::kMaxRating) {
        std::fprintf(stderr, "lumavista-cli: \"%s\" is no rating: 0 (none) to %d stars\n", text.c_str(),
                     catalog::FileEntry::kMaxRating);
        return kExitUsage;
    }
    std::vector<catalog::FileEntry*> pictures;
    std::unique_ptr<catalog::Library> library = libraryToChange(arguments, pictures);
    if (!library) return kExitFailure;
    if (!library->ratePictures(pictures, text[0] - '0')) return changeFailed(*library, "no picture was changed");
    return kExitSuccess;
}

int runTag(const Arguments& arguments) { return changeTags("tag", arguments, true); }

int runUntag(const Arguments& arguments) { return changeTags("untag", arguments, false); }

}  // namespace cli
