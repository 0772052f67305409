// Process-level services: message boxes, the single running instance and opening web links
// in the desktop's browser.
//
// Strings are CP932. Call from the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

enum class MessageBoxIcon { Stop, Warning, Information };

// Makes blocks of pictures and sound (256 KiB and more) come from the system and go back to
// it when freed, whatever sizes were freed before. The C library otherwise raises that bound
// as such blocks are freed and keeps later ones in its heap, where they stay resident after
// they are freed. Call at the start of the process.
void ReturnLargeBlocksToSystem();

// Shows a modal message box with an OK button, its text drawn with the game's own fonts, and
// returns when it is closed (OK, Enter, Escape or the window's close box). Without a display
// (the headless video drivers) the text goes to standard error instead.
void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxIcon icon);

// Replaces the message box for tests: the handler receives every box instead of the user.
// An empty function restores the real box.
using MessageBoxHandler =
    std::function<void(const std::string& title, const std::string& text, MessageBoxIcon icon)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

enum class LinkResult { Opened, Refused, Failed };

// Opens an http or https address (printable ASCII without blanks) in the desktop's browser:
// `xdg-open` is started with the address as its only argument, never through a shell, and
// is not waited for. Refused, with nothing started, for any other text; Failed when the
// program could not be started.
LinkResult OpenLink(const std::string& address);

// Starts a program from an argument vector (the first names the program, looked up on PATH)
// without waiting for it; false when it could not be started. Tests replace it to see what
// would be started; an empty function restores the real starter.
using ProgramStarter = std::function<bool(const std::vector<std::string>& arguments)>;
void SetProgramStarter(ProgramStarter starter);

// One running instance per name: an exclusive lock on a file of the runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder) named from `name`. The holder also listens on
// a local socket beside it, on which a later start asks it to bring its window forward.
// Starts with other runtime folders meet at the folder the instance holds as well (its save
// data): the lock file there names the holder's socket.
class SingleInstance {
public:
    // The name of the lock file in a held folder.
    static constexpr const char* kFolderLockName = "instance.lock";

    // The lock, or null when another process holds it; that process has then been sent
    // `title` as a request to raise its window.
    static std::unique_ptr<SingleInstance> Acquire(const std::string& name,
                                                   const std::string& title);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Holds the folder (native) too, until the instance ends. False when another process
    // holds it; that process has then been sent `title`, as by Acquire. A folder where the
    // lock file cannot be made does not count as held by anyone.
    bool HoldFolder(const std::string& folderNative, const std::string& title);
    // Titles sent by later starts since the last call. Never blocks on an idle socket.
    std::vector<std::string> TakeRaiseRequests();

private:
    SingleInstance(int lockFd, int listenFd, std::string lockPath, std::string socketPath);

    int m_lockFd;
    int m_listenFd;
    std::string m_lockPath;
    std::string m_socketPath;
    int m_folderLockFd = -1;
};

}  // namespace Platform
