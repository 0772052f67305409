// Files and folders.
//
// Engine paths are CP932 strings with "\" between folders, as the game's data was authored
// on Windows. A path built on a system folder (the install, data or temporary folder) starts
// with that folder in the platform's own bytes, "/" between its levels and at its end, so
// that a folder named with characters CP932 lacks still works; only the engine part after
// it is CP932. The system folder is the text up to the last "/" before the first "\" (a
// system folder never holds a "\"); an engine path that starts with "\" has none and is
// CP932 from its root. `ToNativePath` is the one door to the file system: it converts the
// engine part from CP932 to UTF-8 first and only then turns "\" into "/", because 0x5C is a
// valid second byte of a double-byte CP932 character.
// The data was authored case-insensitively, so a loose path that does not exist exactly is
// resolved case-insensitively, folder by folder (ASCII letters only).
//
// Native paths (the results of this header, and the arguments named `native`) are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// Engine path -> native path (UTF-8, "/"), resolving letter case when the exact path does
// not exist. Null when the engine part is not valid CP932, or when the path is relative
// (built on a system folder that could not be had).
std::optional<std::string> ToNativePath(const std::string& enginePath);
// Native path -> engine path, converted whole. Null when a name has no CP932 form.
std::optional<std::string> FromNativePath(const std::string& native);

// Full path of the running executable (/proc/self/exe), native.
std::string GetExecutablePath();

// While alive, `GetExecutablePath` answers this native path: for tests that start the engine
// as the executable of a built game tree does. One at a time.
class ManualExecutablePath {
public:
    explicit ManualExecutablePath(std::string native);
    ~ManualExecutablePath();
    ManualExecutablePath(const ManualExecutablePath&) = delete;
    ManualExecutablePath& operator=(const ManualExecutablePath&) = delete;
};
// Per-user data folder: $XDG_DATA_HOME, else ~/.local/share; native, no trailing "/".
std::string GetAppDataFolder();
// $TMPDIR, else /tmp; native, no trailing "/".
std::string GetTempFolder();

bool FileExists(const std::string& native);
bool FolderExists(const std::string& native);
// Why the file cannot be opened for reading and writing, in the system's words (ASCII), or
// empty when it can.
std::string GetReadWriteError(const std::string& native);
// Why the file cannot be opened for reading (a folder cannot), in the system's words (ASCII),
// or empty when it can.
std::string GetReadError(const std::string& native);
// Why files cannot be made or deleted in the folder, in the system's words (ASCII), or empty
// when they can.
std::string GetFolderWriteError(const std::string& native);
// The system's words for a path too long for it (ASCII), for a limit a library measures.
std::string GetNameTooLongError();
// Why the last call of CreateFolder(s), CopyFile, ReplaceFile or DeleteFile on this thread
// that failed did so, in the system's words (ASCII); empty before any failed.
std::string GetLastFileError();
// The names of the regular files in a folder (none when it cannot be read).
std::vector<std::string> ListFiles(const std::string& folderNative);
// Creates one folder level; true when it exists afterwards.
bool CreateFolder(const std::string& native);
// Creates every missing level of the path; true when it exists afterwards.
bool CreateFolders(const std::string& native);

// A new, empty file with a unique name starting with `prefix` (ASCII) in the temporary
// folder; its native path, or null when it cannot be created. The path holds no "\", so it
// is also the engine path of the file.
std::optional<std::string> CreateTempFile(const std::string& prefix);
// Copies a file, replacing the destination; false (destination untouched or removed) on error.
bool CopyFile(const std::string& fromNative, const std::string& toNative);
// Renames within one file system, replacing the destination atomically; the file is
// flushed to disk before the rename and its folder after it.
bool ReplaceFile(const std::string& fromNative, const std::string& toNative);
// Deletes a file; true when it is gone afterwards.
bool DeleteFile(const std::string& native);
// Size in bytes of a regular file, or null.
std::optional<std::uint64_t> GetFileSize(const std::string& native);

}  // namespace Platform
