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
// (the headless video drivers) the text goes to standard error instead. Over a shown game
// window the box stays above it. False when the system's end (SIGTERM, SIGINT, SIGHUP, a
// log-out) closed the box before the player did: nobody may have read it. The end then waits in
// the queue for the game's window (window.h).
bool ShowMessageBox(const std::string& title, const std::string& text, MessageBoxIcon icon);
// The same with the title and text in UTF-8, for texts that name files: a folder may be named
// with letters CP932 lacks, and the box shows them as they are.
void ShowMessageBoxUtf8(const std::string& title, const std::string& text, MessageBoxIcon icon);
// Asks a question in a box like ShowMessageBox's, with the buttons "はい" and "いいえ"; true
// for はい. Enter takes the button with the focus (はい at first); Escape, the window's close
// box and the system's end say いいえ. Without a display the question goes to standard error
// and is answered いいえ.
bool AskYesNo(const std::string& title, const std::string& text, MessageBoxIcon icon);
// Writes "title: text" (CP932) to standard error as a box without a display does: for what
// must be told when nobody may be there to close a box.
void WriteToStandardError(const std::string& title, const std::string& text);

// Replaces the message box for tests: the handler receives every box instead of the user, its
// strings as the caller gave them (CP932, or UTF-8 from ShowMessageBoxUtf8). The system's end
// that the handler queues (InjectTerminate, a hang-up) closes the box as it would the real
// one. An empty function restores the real box.
using MessageBoxHandler =
    std::function<void(const std::string& title, const std::string& text, MessageBoxIcon icon)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
// Replaces the question box for tests the same way: the handler gives the answer, true for はい.
using QuestionHandler = std::function<bool(const std::string& title, const std::string& text)>;
void SetQuestionHandler(QuestionHandler handler);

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

    // What became of holding a folder.
    struct FolderHold {
        enum class Outcome {
            kHeld,           // by this instance, until it ends
            kHeldElsewhere,  // by another process
            kUnguarded,      // by nobody: the lock cannot be taken
        };
        Outcome outcome = Outcome::kHeld;
        // In the system's words: kHeldElsewhere, why the holder could not be asked to come
        // forward (empty when it was); kUnguarded, why the lock cannot be taken.
        std::string reason;
    };

    // Where a later start looked for the running instance, and why it could not reach it
    // there, in the system's words (a cleaner of the temporary folder may remove the socket).
    struct Unreached {
        std::string address;
        std::string reason;
    };

    // The lock, or null when another process holds it; that process has then been sent
    // `title` as a request to raise its window, and when it could not be, `unreached` (when
    // given) says where and why; it is left empty otherwise. A lock that cannot be taken for
    // any other reason does not count as held by anyone.
    static std::unique_ptr<SingleInstance> Acquire(const std::string& name,
                                                   const std::string& title,
                                                   Unreached* unreached = nullptr);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Holds the folder (native) too, until the instance ends. When another process holds it,
    // that process is sent `title`, as by Acquire. A lock file this user may not open, or a
    // file system without locks, leaves the folder unguarded.
    FolderHold HoldFolder(const std::string& folderNative, const std::string& title);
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
