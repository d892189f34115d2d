#pragma once

#include <string>
#include <vector>

namespace common {

// Writes the bytes as a whole new file beside the one at path (in the same folder) and then
// puts it in its place, checking every write and the close, so that a write that fails (a full
// disk, a file-size limit) leaves no partial file and the old file, if there was one, as it was.
// A new file gets the permissions a file made now gets; a replaced one keeps its own. Devices
// and links are written directly, and a regular file begun there is removed when the write
// fails; a folder where no file can be made beside the old one refuses the write. False with
// the system's reason on failure.
bool replaceWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& reason);

}  // namespace common
