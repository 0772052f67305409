// One open SQLite database.
//
// File names are UTF-8 (callers convert engine paths with Utility::ToUtf8); ":memory:" opens
// an in-memory database. Statements made by Prepare stay tied to the connection: closing it
// finalises the ones still alive and leaves them inert, so a statement deleted after the
// close does no harm. Writes go through SQLite::Transaction, which nests with savepoints.
// Every connection waits a few seconds for a database that another connection or process
// holds locked before a statement fails; such a failure is remembered (TakeBusy), so that a
// failed save can say the file was in use rather than damaged. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

struct sqlite3;

namespace SQLite {

class PreparedStatement;

class Connection {
public:
    enum class Access {
        ReadWriteCreate,  // the library's usual open: a missing file becomes an empty database
        ReadWrite,        // an existing file only
        ReadOnly,         // an existing file only, never written
    };

    // How long a statement waits for a lock held elsewhere before it fails.
    static constexpr int kBusyTimeoutMs = 3000;
    // The wait of connections opened from now on (kBusyTimeoutMs until changed). The game
    // keeps its few seconds; tests shorten it so that a locked query fails at once.
    static void SetBusyTimeout(int milliseconds);
    // How a statement pauses while it waits for a lock (the library's sleep until changed);
    // the wait ends once the pauses add up to the connection's timeout. Tests count the
    // pauses instead of sleeping them; an empty function restores the library's sleep.
    using Sleeper = std::function<void(int milliseconds)>;
    static void SetSleeper(Sleeper sleeper);

    // While one lives on the main thread, a lock that a statement waited out makes every
    // later statement that meets a lock fail at once: one thing the player does, however
    // many stores it makes, holds the game for one wait. Scopes nest; the outermost ends it.
    class OneWait {
    public:
        OneWait();
        ~OneWait();
        OneWait(const OneWait&) = delete;
        OneWait& operator=(const OneWait&) = delete;
    };

    enum class Integrity { kSound, kDamaged, kBusy, kUnfinished };

    Connection() = default;
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database (closing any open one first); the library's message goes to the
    // debug log on failure, and the connection is then closed.
    bool Open(const std::string& utf8Name, Access access = Access::ReadWriteCreate);
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }

    // A compiled statement of the SQL text (CP932; only ASCII in practice), or null when the
    // connection is closed or the text does not compile. Nothing is logged: callers do.
    std::unique_ptr<PreparedStatement> Prepare(const std::string& sql);
    // Runs SQL text without parameters, passed as it is (ASCII, or UTF-8 where a tool builds
    // a database); true when every statement of it succeeded.
    bool Execute(const char* sql);

    // Transaction steps; use SQLite::Transaction, which pairs them on every path. The
    // outermost level is "BEGIN;"/"COMMIT;"/"ROLLBACK;", inner levels are savepoints.
    bool Begin();
    bool Commit();
    bool Rollback();
    int GetTransactionDepth() const { return m_depth; }

    // Rows changed by the last insert, update or delete.
    int GetChanges() const;
    std::int64_t GetLastInsertRowId() const;
    // True when the table exists in the main database.
    bool HasTable(const std::string& name);
    // Milliseconds from any fixed point, read while the integrity check runs.
    using MillisecondClock = std::function<std::int64_t()>;
    // The steady clock of the system.
    static std::int64_t SteadyMilliseconds();
    // The library's integrity check without its index comparisons ("PRAGMA quick_check"),
    // given up once `budgetMs` have passed on `clock` so that a large file cannot hold the
    // start: kUnfinished then.
    Integrity CheckIntegrity(int budgetMs, const MillisecondClock& clock = SteadyMilliseconds);

    // Whether a statement, prepare or execute has failed on a database locked elsewhere
    // since the last call; the call forgets it.
    bool TakeBusy();

    // For the library calls that users make directly (the online backup).
    sqlite3* GetHandle() const { return m_handle; }

private:
    friend class PreparedStatement;

    void FinalizeAll();
    // Remembers a result that says the database was locked elsewhere.
    void NoteResult(int result);
    // The library's busy callback: one pause more, or 0 once the wait is spent.
    static int WaitForLock(void* connection, int pauses);
    // Undoes what is left of the open transaction after a failed commit or rollback.
    void AbandonTransaction();

    sqlite3* m_handle = nullptr;
    int m_depth = 0;  // open Begin levels
    int m_busyTimeoutMs = kBusyTimeoutMs;
    bool m_busySeen = false;
    std::unordered_set<PreparedStatement*> m_statements;
};

}  // namespace SQLite
