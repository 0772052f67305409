// Whether a file name taken from a script or a save stays inside the resource folder it is
// joined to: scripts are data, and a name must not reach files elsewhere on the machine.
#pragma once

#include <string>

namespace IO {

// False for an absolute name ("\..." or "/..."), a drive ("C:..."), and a name with a ".."
// component between separators ("\" or "/"). Walks CP932 characters, so the second byte of a
// double-byte character ("ソ" is 83 5C) is never taken for a separator.
bool IsNameInsideFolder(const std::string& name);

}  // namespace IO
