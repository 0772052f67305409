// Scope guard of a write sequence: begins on construction and rolls back on destruction
// unless Commit succeeded, so an early return, a failed step or a failed COMMIT never
// leaves half a write behind. Guards nest: an inner guard is a savepoint of the outer
// transaction, and only the outermost commit makes the writes durable.
#pragma once

namespace SQLite {

class Connection;

class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the transaction could not begin (closed connection, locked database).
    bool IsActive() const { return m_active; }
    // True when the writes are committed (or, for an inner guard, released into the outer
    // transaction); on failure everything since the begin is rolled back.
    bool Commit();

private:
    Connection& m_connection;
    bool m_active;
};

}  // namespace SQLite
