#include "sqlite/Connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

#include "debug/DebugManager.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"

namespace SQLite {
namespace {

// One name serves every level: RELEASE and ROLLBACK TO act on the innermost savepoint of
// that name, which is the level being closed.
constexpr const char* kSavepoint = "SAVEPOINT tessel_nested;";
constexpr const char* kRelease = "RELEASE tessel_nested;";
constexpr const char* kRollbackSavepoint = "ROLLBACK TO tessel_nested; RELEASE tessel_nested;";

std::atomic<int> g_busyTimeoutMs = Connection::kBusyTimeoutMs;

// The length of one pause while a statement waits for a lock.
constexpr int kPauseMs = 10;

Connection::Sleeper& PauseFunction() {
    static Connection::Sleeper sleeper;
    return sleeper;
}

void Pause(int milliseconds) {
    if (const Connection::Sleeper& sleeper = PauseFunction())
        sleeper(milliseconds);
    else
        sqlite3_sleep(milliseconds);
}

// The open OneWait scopes of this thread, and whether a wait ran out inside them.
thread_local int t_oneWaitScopes = 0;
thread_local bool t_waitSpent = false;

int ToFlags(Connection::Access access) {
    switch (access) {
        case Connection::Access::ReadOnly:
            return SQLITE_OPEN_READONLY;
        case Connection::Access::ReadWrite:
            return SQLITE_OPEN_READWRITE;
        case Connection::Access::ReadWriteCreate:
            break;
    }
    return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
}

}  // namespace

Connection::~Connection() { Close(); }

void Connection::SetBusyTimeout(int milliseconds) { g_busyTimeoutMs = milliseconds; }

void Connection::SetSleeper(Sleeper sleeper) { PauseFunction() = std::move(sleeper); }

Connection::OneWait::OneWait() { ++t_oneWaitScopes; }

Connection::OneWait::~OneWait() {
    if (--t_oneWaitScopes == 0) t_waitSpent = false;
}

int Connection::WaitForLock(void* connection, int pauses) {
    if (t_waitSpent) return 0;
    const int timeout = static_cast<const Connection*>(connection)->m_busyTimeoutMs;
    // The pauses are counted rather than timed, as the library's own busy wait does.
    const int waited = pauses * kPauseMs;
    if (waited >= timeout) {
        if (t_oneWaitScopes > 0) t_waitSpent = true;
        return 0;
    }
    Pause(std::min(kPauseMs, timeout - waited));
    return 1;
}

bool Connection::Open(const std::string& utf8Name, Access access) {
    Close();
    if (utf8Name.empty()) return false;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(utf8Name.c_str(), &handle, ToFlags(access), nullptr) != SQLITE_OK) {
        Debug::DebugManager::Log(std::string(handle ? sqlite3_errmsg(handle) : "out of memory") +
                                 "\n");
        sqlite3_close(handle);
        return false;
    }
    m_handle = handle;
    m_busyTimeoutMs = g_busyTimeoutMs;
    sqlite3_busy_handler(m_handle, &Connection::WaitForLock, this);
    return true;
}

void Connection::Close() {
    if (!m_handle) return;
    FinalizeAll();
    if (sqlite3_close(m_handle) != SQLITE_OK) {
        // Something outside this wrapper (a backup) still holds the database: let the
        // library free it when that ends rather than leak it.
        Debug::DebugManager::Log(std::string(sqlite3_errmsg(m_handle)) + "\n");
        sqlite3_close_v2(m_handle);
    }
    m_handle = nullptr;
    m_depth = 0;
    m_busySeen = false;
}

void Connection::FinalizeAll() {
    while (!m_statements.empty()) {
        PreparedStatement* statement = *m_statements.begin();
        statement->Finalize();
    }
}

std::unique_ptr<PreparedStatement> Connection::Prepare(const std::string& sql) {
    if (!m_handle) return nullptr;
    const std::string text = Utility::ToUtf8(sql);
    sqlite3_stmt* handle = nullptr;
    const int result =
        sqlite3_prepare_v2(m_handle, text.c_str(), static_cast<int>(text.size()), &handle, nullptr);
    if (result != SQLITE_OK || !handle) {
        NoteResult(result);
        sqlite3_finalize(handle);
        return nullptr;
    }
    return std::make_unique<PreparedStatement>(*this, handle);
}

bool Connection::Execute(const char* sql) {
    if (!m_handle) return false;
    const int result = sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr);
    NoteResult(result);
    return result == SQLITE_OK;
}

void Connection::NoteResult(int result) {
    const int primary = result & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) m_busySeen = true;
}

bool Connection::TakeBusy() { return std::exchange(m_busySeen, false); }

bool Connection::Begin() {
    if (!m_handle) return false;
    if (m_depth == 0) {
        if (!Execute("BEGIN;")) return false;
    } else {
        // The library ends a transaction by itself after some errors (a full disk); a
        // savepoint then would start a new transaction outside the caller's.
        if (sqlite3_get_autocommit(m_handle) || !Execute(kSavepoint)) return false;
    }
    ++m_depth;
    return true;
}

bool Connection::Commit() {
    if (!m_handle || m_depth == 0) return false;
    if (sqlite3_get_autocommit(m_handle)) {
        // Already rolled back by the library: nothing of it can be committed.
        --m_depth;
        return false;
    }
    if (Execute(m_depth == 1 ? "COMMIT;" : kRelease)) {
        --m_depth;
        return true;
    }
    AbandonTransaction();
    return false;
}

bool Connection::Rollback() {
    if (!m_handle || m_depth == 0) return false;
    if (sqlite3_get_autocommit(m_handle)) {
        --m_depth;
        return true;
    }
    const bool undone = Execute(m_depth == 1 ? "ROLLBACK;" : kRollbackSavepoint);
    --m_depth;
    return undone;
}

void Connection::AbandonTransaction() {
    // A failed COMMIT can leave the transaction open (a locked database): undo it so that
    // nothing half-written becomes durable with a later statement.
    if (!sqlite3_get_autocommit(m_handle)) Execute(m_depth == 1 ? "ROLLBACK;" : kRollbackSavepoint);
    --m_depth;
}

int Connection::GetChanges() const { return m_handle ? sqlite3_changes(m_handle) : 0; }

std::int64_t Connection::GetLastInsertRowId() const {
    return m_handle ? sqlite3_last_insert_rowid(m_handle) : 0;
}

bool Connection::HasTable(const std::string& name) {
    const auto statement = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    return statement && statement->BindText(1, name) && statement->Step();
}

std::int64_t Connection::SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Connection::Integrity Connection::CheckIntegrity(int budgetMs, const MillisecondClock& clock) {
    if (!m_handle) return Integrity::kDamaged;
    struct Budget {
        const MillisecondClock& clock;
        std::int64_t deadline;
    } budget{clock, clock() + budgetMs};
    // Asked every few thousand steps of the check; a true answer interrupts it.
    sqlite3_progress_handler(
        m_handle, 4096,
        [](void* data) {
            const auto* budget = static_cast<const Budget*>(data);
            return budget->clock() > budget->deadline ? 1 : 0;
        },
        &budget);
    Integrity verdict = Integrity::kSound;
    const auto check = Prepare("PRAGMA quick_check(1)");
    std::string answer;
    if (check && check->Step() && check->ColumnText(0, answer)) {
        if (answer != "ok") verdict = Integrity::kDamaged;
    } else {
        const int result = check ? check->GetLastResult() : sqlite3_errcode(m_handle);
        NoteResult(result);
        const int primary = result & 0xff;
        verdict = primary == SQLITE_INTERRUPT                          ? Integrity::kUnfinished
                  : primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Integrity::kBusy
                                                                       : Integrity::kDamaged;
    }
    sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    return verdict;
}

}  // namespace SQLite
