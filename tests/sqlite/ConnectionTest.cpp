/*
 * Tests the SQLite wrapper on an in-memory database that the fixture makes fresh for each test,
 * and on temporary files where a missing path or a second connection is needed. Connection opens
 * files, prepares statements and reports changes, busy state and transaction depth.
 * PreparedStatement binds, steps and reads columns, and its text is CP932 on both the binding and
 * the reading side. Transaction begins when it is constructed and rolls back unless Commit
 * succeeds; nested ones act as savepoints. Closing a connection leaves its statements failing but
 * still deletable, and OneWait scopes limit the waiting on a locked file to one timeout.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "sqlite/Connection.h"
#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"

namespace {

using TestSupport::Exec;
using TestSupport::Sjis;

class SQLiteTest : public TestSupport::DataBaseTest {
protected:
    void SetUp() override {
        // ":memory:" gives each test its own empty database, which is gone once m_db closes.
        ASSERT_TRUE(m_db.Open(":memory:"));
        Exec(m_db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, big INTEGER, real REAL)");
    }

    // Returns -1 when the query cannot be prepared or stepped, so a broken query cannot pass for
    // zero rows; the default condition "1" counts every row.
    int Count(const std::string& where = "1") {
        const auto query = m_db.Prepare("SELECT count(*) FROM t WHERE " + where);
        return query && query->Step() ? query->ColumnInt(0) : -1;
    }

    SQLite::Connection m_db;
};

TEST_F(SQLiteTest, MissingFilesAreReportedAndNeverCreatedUnlessAsked) {
    StartLog();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tessel-sqlite-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string missing = (folder / "missing.db").string();

    SQLite::Connection db;
    // Neither explicit access mode creates a missing file; only the default access does, as
    // checked below.
    for (const auto access :
         {SQLite::Connection::Access::ReadOnly, SQLite::Connection::Access::ReadWrite}) {
        EXPECT_FALSE(db.Open(missing, access));
        EXPECT_FALSE(db.IsOpen());
        EXPECT_FALSE(std::filesystem::exists(missing));
    }
    EXPECT_TRUE(Logged("unable to open database file"));
    // A path whose folder does not exist fails even with the default access, and an empty path is
    // refused rather than opened.
    EXPECT_FALSE(db.Open((folder / "no" / "such.db").string()));
    EXPECT_FALSE(db.Open(""));
    EXPECT_TRUE(db.Open(missing));  // the default access creates it
    EXPECT_TRUE(std::filesystem::exists(missing));
    db.Close();
    std::filesystem::remove_all(folder);
}

TEST_F(SQLiteTest, ValuesRoundTripWithJapaneseText) {
    const std::string name = Sjis("灯籠流し・ソ表示");  // "ソ" and "表" end in 0x5C
    auto insert = m_db.Prepare("INSERT INTO t (name, big, real) VALUES (?, ?, ?)");
    ASSERT_TRUE(insert);
    ASSERT_TRUE(insert->BindText(1, name));
    // 1 << 40 does not fit in 32 bits, so it survives only a 64-bit bind and a 64-bit read.
    ASSERT_TRUE(insert->BindInt64(2, 1LL << 40));
    ASSERT_TRUE(insert->BindDouble(3, 2.5));
    EXPECT_TRUE(insert->Execute());
    // Bindings stay across a reset; a null text reads as empty and succeeds.
    ASSERT_TRUE(insert->Reset());
    // Only parameter 1 is rebound, so the second row repeats the big and real values of the first;
    // it is row 2 because the table started empty.
    ASSERT_TRUE(insert->BindText(1, ""));
    EXPECT_TRUE(insert->Execute());
    EXPECT_EQ(m_db.GetLastInsertRowId(), 2);
    // A third row whose name is SQL NULL.
    Exec(m_db, "INSERT INTO t (name) VALUES (NULL)");

    const auto query = m_db.Prepare("SELECT name, big, real FROM t ORDER BY id");
    std::string text;
    ASSERT_TRUE(query->Step());
    EXPECT_TRUE(query->ColumnText(0, text));
    EXPECT_EQ(text, name);
    EXPECT_EQ(query->ColumnInt64(1), 1LL << 40);
    EXPECT_EQ(query->ColumnDouble(2), 2.5);
    ASSERT_TRUE(query->Step());
    EXPECT_EQ(query->ColumnInt64(1), 1LL << 40);
    ASSERT_TRUE(query->Step());
    // The output is preset so the check shows the NULL overwrote it with an empty string instead
    // of leaving it alone.
    text = "stale";
    EXPECT_TRUE(query->ColumnText(0, text));
    EXPECT_EQ(text, "");
    // Once the rows are exhausted Step returns false and IsDone becomes true, while ColumnCount
    // still reports the three selected columns.
    EXPECT_FALSE(query->Step());
    EXPECT_TRUE(query->IsDone());
    EXPECT_EQ(query->ColumnCount(), 3);

    // Statement text is CP932 too, and a literal in it matches the bound value.
    EXPECT_EQ(Count(Sjis("name = '灯籠流し・ソ表示'")), 1);
}

TEST_F(SQLiteTest, TextThatIsNotCp932IsRefusedOnBindAndReplacedOnRead) {
    auto insert = m_db.Prepare("INSERT INTO t (name) VALUES (?)");
    EXPECT_FALSE(insert->BindText(1, "ab\x81"));  // a lead byte without its trail byte
    // A stored character without a CP932 form reads as "?", never as a shorter text; a name
    // that must find its row again is refused.
    Exec(m_db, "INSERT INTO t (name) VALUES ('a😀bé灯')");
    const auto query = m_db.Prepare("SELECT name FROM t");
    std::string text;
    ASSERT_TRUE(query->Step());
    EXPECT_TRUE(query->ColumnText(0, text));
    // The emoji and the accented letter have no CP932 form and become one "?" each, so the
    // character count is kept; the kanji comes back as its CP932 bytes.
    EXPECT_EQ(text, "a?b?\x93\x94");
    EXPECT_FALSE(query->ColumnName(0, text));
}

TEST_F(SQLiteTest, WritesSucceedOnDoneAndFailOnErrors) {
    Exec(m_db, "INSERT INTO t (id, name) VALUES (1, 'a')");
    auto erase = m_db.Prepare("DELETE FROM t WHERE id = ?");
    ASSERT_TRUE(erase->BindInt(1, 1));
    EXPECT_TRUE(erase->Execute());  // a completed delete is a success
    EXPECT_TRUE(erase->IsDone());
    // GetChanges reports the one row the delete removed.
    EXPECT_EQ(m_db.GetChanges(), 1);

    Exec(m_db, "INSERT INTO t (id, name) VALUES (1, 'a')");
    auto duplicate = m_db.Prepare("INSERT INTO t (id) VALUES (1)");
    // A primary key conflict makes Execute return false and leaves the statement not done, so a
    // failure is never mistaken for completion.
    EXPECT_FALSE(duplicate->Execute());
    EXPECT_FALSE(duplicate->IsDone());
    // An unknown column and a statement of only blanks both give nullptr rather than a statement.
    EXPECT_EQ(m_db.Prepare("SELECT nothing FROM t"), nullptr);
    EXPECT_EQ(m_db.Prepare("   "), nullptr);
}

TEST_F(SQLiteTest, ClosingFinalisesLiveStatementsAndLeavesThemInert) {
    auto query = m_db.Prepare("SELECT id FROM t");
    ASSERT_TRUE(query);
    // Closing finalises the statement that query still owns; every later call on it fails instead
    // of touching the closed database.
    m_db.Close();
    EXPECT_FALSE(m_db.IsOpen());
    EXPECT_FALSE(query->Step());
    EXPECT_FALSE(query->BindInt(1, 0));
    std::string text;
    EXPECT_FALSE(query->ColumnText(0, text));
    // A closed connection prepares nothing.
    EXPECT_EQ(m_db.Prepare("SELECT 1"), nullptr);
    query.reset();  // deleting it after the close touches nothing
}

TEST_F(SQLiteTest, TransactionCommitsWholeOrRollsBackOnEveryPath) {
    {
        SQLite::Transaction transaction(m_db);
        Exec(m_db, "INSERT INTO t (name) VALUES ('kept')");
        EXPECT_TRUE(transaction.Commit());
    }
    {
        // The destructor rolls back whatever was not committed, so only 'kept' remains.
        SQLite::Transaction transaction(m_db);  // left without a commit: an early return
        Exec(m_db, "INSERT INTO t (name) VALUES ('dropped')");
    }
    EXPECT_EQ(Count(), 1);
    // Both scopes have ended, so no transaction level is left open.
    EXPECT_EQ(m_db.GetTransactionDepth(), 0);
}

TEST_F(SQLiteTest, NestedTransactionsAreSavepointsOfTheOuterOne) {
    {
        SQLite::Transaction outer(m_db);
        Exec(m_db, "INSERT INTO t (name) VALUES ('outer')");
        {
            // An inner Transaction is a savepoint: leaving it without a commit undoes only its own
            // insert.
            SQLite::Transaction inner(m_db);
            Exec(m_db, "INSERT INTO t (name) VALUES ('inner rolled back')");
        }
        {
            SQLite::Transaction inner(m_db);
            Exec(m_db, "INSERT INTO t (name) VALUES ('inner released')");
            EXPECT_TRUE(inner.Commit());
            // Committing the inner savepoint releases it while the outer one stays open at depth
            // 1.
            EXPECT_EQ(m_db.GetTransactionDepth(), 1);
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("name = 'inner rolled back'"), 0);

    {
        SQLite::Transaction outer(m_db);
        // The inner commit is undone when the outer one rolls back, so the count stays at 2.
        SQLite::Transaction inner(m_db);
        Exec(m_db, "INSERT INTO t (name) VALUES ('undone with the outer')");
        EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(Count(), 2);
}

TEST_F(SQLiteTest, AFailedCommitRollsBackAndLeavesNoTransactionOpen) {
    // A deferred foreign key is checked at COMMIT, which then fails with the transaction open.
    Exec(m_db, "PRAGMA foreign_keys = ON");
    Exec(m_db,
         "CREATE TABLE child (parent INTEGER REFERENCES t (id) DEFERRABLE INITIALLY DEFERRED)");
    {
        SQLite::Transaction transaction(m_db);
        Exec(m_db, "INSERT INTO t (id, name) VALUES (7, 'half')");
        Exec(m_db, "INSERT INTO child VALUES (99)");
        // Commit reports the deferred key failure, and the destructor then rolls back both
        // inserts.
        EXPECT_FALSE(transaction.Commit());
    }
    EXPECT_EQ(m_db.GetTransactionDepth(), 0);
    // Autocommit mode on the raw handle shows that SQLite itself has no transaction open.
    EXPECT_TRUE(sqlite3_get_autocommit(m_db.GetHandle()));  // nothing left open
    EXPECT_EQ(Count(), 0);
}

// The integrity check ends when its budget has passed on the clock it is given, and a file
// locked elsewhere is busy, not damaged.
TEST_F(SQLiteTest, TheIntegrityCheckKeepsItsBudgetAndTellsABusyFile) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tessel-check-" + std::to_string(getpid()));
    std::filesystem::remove(file);
    {
        SQLite::Connection maker;
        ASSERT_TRUE(maker.Open(file.string()));
        // 3000 rows of 200 characters give the check enough pages for it to read the clock more
        // than once.
        Exec(maker,
             "CREATE TABLE rows (text TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
             "i + 1 FROM n WHERE i < 3000) INSERT INTO rows SELECT printf('%0200d', i) FROM n;");
    }
    const TestSupport::ShortBusyTimeout shortWait;
    std::int64_t now = 0;
    int asked = 0;
    const struct {
        const char* what;
        int stepMs;   // how far the clock moves at each reading
        bool locked;  // another connection holds the file
        SQLite::Connection::Integrity verdict;
    } cases[] = {
        {"a clock that stands", 0, false, SQLite::Connection::Integrity::kSound},
        {"within the budget", 1, false, SQLite::Connection::Integrity::kSound},
        {"past the budget", 1000, false, SQLite::Connection::Integrity::kUnfinished},
        {"locked elsewhere", 0, true, SQLite::Connection::Integrity::kBusy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // other is made again on every pass and closes at its end, so the exclusive lock lasts
        // only for the locked case.
        SQLite::Connection other;
        if (c.locked) {
            ASSERT_TRUE(other.Open(file.string()));
            ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE;"));
        }
        SQLite::Connection checked;
        ASSERT_TRUE(checked.Open(file.string(), SQLite::Connection::Access::ReadOnly));
        asked = 0;
        // Each reading moves now forward by stepMs and counts the call; with a step of 1000 the
        // second reading is already 1000 ms after the first, past the 500 ms budget.
        const auto clock = [&] {
            ++asked;
            return now += c.stepMs;
        };
        EXPECT_EQ(checked.CheckIntegrity(500, clock), c.verdict);
        // TakeBusy reports whether the check met the file locked, which is expected only in the
        // locked case.
        EXPECT_EQ(checked.TakeBusy(), c.locked);
        if (!c.locked) {
            EXPECT_GT(asked, 1) << "the check reads the clock as it runs";
        }
    }
    std::filesystem::remove(file);
}

// A file locked elsewhere: each write waits for it, but within one thing the player does
// the first wait that runs out is the only one.
TEST_F(SQLiteTest, ALockedFileIsWaitedForOncePerThingThePlayerDoes) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tessel-wait-" + std::to_string(getpid()));
    std::filesystem::remove(file);
    SQLite::Connection writer;
    ASSERT_TRUE(writer.Open(file.string()));
    Exec(writer, "CREATE TABLE rows (n INTEGER);");
    SQLite::Connection other;
    ASSERT_TRUE(other.Open(file.string()));
    // The exclusive lock makes every write from writer fail until the rollback below.
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE;"));
    TestSupport::CountedLockWaits waits;
    // Each write fails on the lock, so any time waited shows up in waits.
    const auto threeWrites = [&] {
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(writer.Execute("INSERT INTO rows VALUES (1);"));
    };
    constexpr int kWait = SQLite::Connection::kBusyTimeoutMs;

    threeWrites();
    // Without a OneWait scope each of the three failed writes waits the full timeout, 3 × kWait in
    // all.
    EXPECT_EQ(waits.Take(), 3 * kWait) << "outside a scope each statement waits";
    {
        const SQLite::Connection::OneWait one;
        threeWrites();
        {
            // A nested OneWait joins the scope around it instead of opening a new wait: all nine
            // writes in the outer scope cost one kWait together.
            const SQLite::Connection::OneWait nested;
            threeWrites();
        }
        threeWrites();
    }
    EXPECT_EQ(waits.Take(), kWait) << "one thing, one wait";
    {
        // A scope opened after the earlier one has closed may wait once again.
        const SQLite::Connection::OneWait next;
        threeWrites();
    }
    EXPECT_EQ(waits.Take(), kWait) << "the next thing waits again";

    // Once the lock is released the write succeeds at once and nothing is waited.
    ASSERT_TRUE(other.Execute("ROLLBACK;"));
    {
        const SQLite::Connection::OneWait freed;
        EXPECT_TRUE(writer.Execute("INSERT INTO rows VALUES (1);"));
    }
    EXPECT_EQ(waits.Take(), 0);
    writer.Close();
    other.Close();
    std::filesystem::remove(file);
}

TEST_F(SQLiteTest, TransactionsOnAClosedConnectionNeverBegin) {
    SQLite::Connection closed;
    // A Transaction on a connection that was never opened does not begin, its Commit fails, and
    // HasTable finds nothing.
    SQLite::Transaction transaction(closed);
    EXPECT_FALSE(transaction.IsActive());
    EXPECT_FALSE(transaction.Commit());
    EXPECT_FALSE(closed.HasTable("t"));
}

}  // namespace
