// Files and folders.
//
// Engine paths are CP932 strings with "\" between folders, as the game's data was authored
// on Windows; an absolute engine path starts with "\" (the Linux root). `ToNativePath` is the
// one door to the file system: it converts CP932 to UTF-8 first and only then turns "\"
// into "/", because 0x5C is a valid second byte of a double-byte CP932 character.
// The data was authored case-insensitively, so a loose path that does not exist exactly is
// resolved case-insensitively, folder by folder (ASCII letters only).
//
// Native paths (the results of this header, and the arguments named `native`) are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// Engine path (CP932, "\") -> native path (UTF-8, "/"), resolving letter case when the
// exact path does not exist. Null when the text is not valid CP932.
std::optional<std::string> ToNativePath(const std::string& enginePath);
// Native path -> engine path. Null when the name has no CP932 form.
std::optional<std::string> FromNativePath(const std::string& native);

// Full path of the running executable (/proc/self/exe), native.
std::string GetExecutablePath();
// Per-user data folder: $XDG_DATA_HOME, else ~/.local/share; native, no trailing "/".
std::string GetAppDataFolder();
// $TMPDIR, else /tmp; native, no trailing "/".
std::string GetTempFolder();

bool FileExists(const std::string& native);
bool FolderExists(const std::string& native);
// Creates one folder level; true when it exists afterwards.
bool CreateFolder(const std::string& native);
// Creates every missing level of the path; true when it exists afterwards.
bool CreateFolders(const std::string& native);

// A new, empty file with a unique name starting with `prefix` in the temporary folder;
// its native path, or null when it cannot be created.
std::optional<std::string> CreateTempFile(const std::string& prefix);
// Copies a file, replacing the destination; false (destination untouched or removed) on error.
bool CopyFile(const std::string& fromNative, const std::string& toNative);
// Renames within one file system, replacing the destination atomically.
bool ReplaceFile(const std::string& fromNative, const std::string& toNative);
// Deletes a file; true when it is gone afterwards.
bool DeleteFile(const std::string& native);
// Size in bytes of a regular file, or null.
std::optional<std::uint64_t> GetFileSize(const std::string& native);

}  // namespace Platform
