// exif: the EXIF groups of one picture file as the EXIF page shows them, or with --raw every
// property of the parse.
#include <cstdint>
#include <cstdio>
#include <string>

#include "catalog/file_entry.h"
#include "cli/commands.h"
#include "cli/picture_files.h"
#include "common/console.h"
#include "decode/exif/exif_reader.h"
#include "decode/exif/read_exif.h"

namespace cli {

std::string printable(const std::string& text) {
    std::string line = exif::exifTextToUtf8(text);
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return line;
}

namespace {

void printGroups(const catalog::FileEntry& entry) {
    if (entry.exifProperties.empty()) {
        std::printf("No EXIF Info available\n");
        return;
    }
    for (const catalog::ExifGroup& group : entry.exifProperties) {
        std::printf("%s\n", group.label.c_str());
        for (const auto& item : group.items)
            std::printf("  %s : %s\n", printable(item.first).c_str(), printable(item.second).c_str());
    }
}

void printProperties(const exif::ExifData& data) {
    for (const exif::ExifProperty* property = data.properties; property; property = property->next) {
        std::string value = property->text ? printable(property->text) : std::to_string(property->value);
        std::printf("0x%04X\t%d\t%u\t%s\t%s\n", property->tag, property->level, property->directory, property->name,
                    value.c_str());
    }
}

// One file's EXIF data; false when the file cannot be read.
bool printExif(const std::string& path, bool raw, bool header, bool first) {
    catalog::FileEntry entry;
    if (!loadPictureFileOrReport(path, entry)) return false;
    // As tail shows several files: a header line before each, a blank line between them.
    if (header) std::printf("%s==> %s <==\n", first ? "" : "\n", path.c_str());
    if (raw) {
        exif::ReadExif(entry, printProperties);
    } else {
        exif::ReadExif(entry);
        printGroups(entry);
    }
    // The read errors on standard error follow the lines of their own file.
    std::fflush(stdout);
    return true;
}

}  // namespace

int runExif(const Arguments& arguments) {
    bool raw = !arguments.empty() && arguments[0] == "--raw";
    Arguments files(arguments.begin() + (raw ? 1 : 0), arguments.end());
    if (files.empty()) return usageError("exif");
    // Read errors of the file belong to this command's user, not to the catalogue's log.
    common::console().setSink([](const std::string& line) { std::fprintf(stderr, "lumavista-cli: %s\n", line.c_str()); });
    bool allRead = true;
    bool first = true;
    for (const std::string& path : files) {
        bool read = printExif(path, raw, files.size() > 1, first);
        first = first && !read;
        allRead = allRead && read;
    }
    return allRead ? kExitSuccess : kExitFailure;
}

}  // namespace cli
