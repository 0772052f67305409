/*
 * Begins a transaction on construction and rolls it back on destruction unless Commit ran first
 * and cleared the active flag.
 */
#include "sqlite/Transaction.h"

#include "sqlite/Connection.h"

namespace SQLite {

Transaction::Transaction(Connection& connection)
    : m_connection(connection), m_active(connection.Begin()) {}

Transaction::~Transaction() {
    if (m_active) m_connection.Rollback();
}

bool Transaction::Commit() {
    if (!m_active) return false;
    m_active = false;
    return m_connection.Commit();
}

}  // namespace SQLite
