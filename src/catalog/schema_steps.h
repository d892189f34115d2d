#pragma once

#include <cstdint>

namespace catalog {

class AlbumDatabase;

// The catalogue's own tables beside the three the file format starts with. PRAGMA user_version
// counts the steps a file has taken (0: the first three tables only); each step is idempotent
// and runs in one transaction with the new version number, so that a file is either before or
// after it, whatever stops the program.
namespace schema_steps {

// The version the catalogue reaches with every step of this program.
int32_t latestVersion();

// Runs the steps the catalogue has not taken yet. False, with the catalogue as it was, when one
// could not be written (a read-only file, a full disk); the tables of the file format still serve.
bool upgrade(AlbumDatabase& database);

}  // namespace schema_steps

}  // namespace catalog
