#pragma once

#include <sqlite3.h>

#include <string>

namespace catalog_test {

// The file format's three tables and nothing else, as every catalogue before the program's own
// tables was made: album 1 "rome" with the pictures a.jpg (guid 11) and b.jpg (guid 12, ranking
// 77), each with an empty thumbnail.
inline constexpr const char* kFileFormatSchema =
    "PRAGMA page_size = 8192;"
    "CREATE TABLE thumbnails (guid INTEGER UNIQUE, width INTEGER, height INTEGER, thumbSize INTEGER, thumbnail BLOB);"
    "CREATE TABLE fileEntries (guid INTEGER UNIQUE, albumId INTEGER, path TEXT, fileSize INTEGER, modificationDate "
    "INTEGER, pictureDate INTEGER, ranking INTEGER, comment TEXT, orientation INTEGER, width INTEGER, height INTEGER);"
    "CREATE TABLE albums (albumId INTEGER UNIQUE, parentId INTEGER, path TEXT, name TEXT, modificationDate INTEGER);"
    "INSERT INTO albums VALUES (1, 0, '/photos/rome', 'rome', 0);"
    "INSERT INTO fileEntries VALUES (11, 1, '/photos/rome/a.jpg', 600, 0, 100, 0, '', 1, 64, 48);"
    "INSERT INTO fileEntries VALUES (12, 1, '/photos/rome/b.jpg', 600, 0, 200, 77, '', 1, 64, 48);"
    "INSERT INTO thumbnails VALUES (11, 8, 6, 0, x'');"
    "INSERT INTO thumbnails VALUES (12, 8, 6, 0, x'');";

// Writes such a catalogue at path; whether it could.
inline bool writeFileFormatCatalogue(const std::string& path) {
    sqlite3* db = nullptr;
    const bool written = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                         sqlite3_exec(db, kFileFormatSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return written;
}

}  // namespace catalog_test
