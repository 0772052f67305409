// The keyless byte inversion that scrambles archives and the shipped copies of the settings
// file and the databases.
#pragma once

#include <cstddef>
#include <string>

namespace IO {

// Complements every byte of the buffer exactly once; twice restores it.
void InvertBytes(void* buffer, std::size_t length);

// Decodes the scrambled copy that the caller put at `path` + ".cpt" into `path` (engine
// paths) and deletes the copy. Returns whether `path` now holds the decoded bytes; a missing
// copy leaves everything as it was.
bool DecodeFile(const std::string& path);

}  // namespace IO
