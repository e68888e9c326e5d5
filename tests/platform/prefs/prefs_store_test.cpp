/*
 * Checks the typed key-value store PrefsStore, which keeps its values in an SQLite file, and the
 * static Prefs facade in front of it. Tests write through a store in a temporary folder and look
 * at the result through that same store, through a raw SQLite connection, or through another
 * PrefsStore opened on the same path. The raw connection shows what is committed and in what form,
 * while the reopened store shows what loads again. The captured log and the installed store are
 * reached through static calls, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/PrefsWriteError.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Builds a float from an exact bit pattern, so that a case can name a NaN payload or a denormal;
// 0x3f800000 gives 1.0f.
float fromBits(uint32_t bits) { return std::bit_cast<float>(bits); }
// Floats are compared through their bits because a NaN never equals itself and -0.0f equals 0.0f:
// a plain comparison would reject a correctly kept NaN and miss a lost sign.
uint32_t bitsOf(float f) { return std::bit_cast<uint32_t>(f); }

// Reads in binary mode, so the bytes come back unchanged. A file that can't be opened gives an
// empty string, the same as an empty file, so comparing with non-empty content also proves that
// the file is there.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A fresh data folder per test, removed afterwards.
class PrefsStoreTest : public ::testing::Test {
protected:
    // Entries logged by an earlier test would otherwise count in this test's checks, both those
    // that expect a message and those that expect none.
    void SetUp() override {
        Log::setCapture(true);
        Log::clear();
    }
    // A test may end with its local store still installed, and that store is destroyed with the
    // test body, before this runs. Uninstalling it here keeps the next test's facade calls away
    // from a dead object.
    void TearDown() override {
        Prefs::install(nullptr);
        Log::setCapture(false);
        Log::clear();
    }
    // SQLite's side files lie next to this path under the same name plus "-wal" or "-shm", which
    // is how the tests find them.
    std::string dbPath() const { return (m_dir / PrefsStore::FileName).string(); }

    // A second, independent connection that reads the file as another program would.
    struct Reader {
        sqlite3* db = nullptr;
        // Opens without SQLITE_OPEN_CREATE, so a missing file fails the expectation instead of
        // becoming a new empty database. A PrefsStore must therefore have created the file before
        // a Reader is built.
        explicit Reader(const std::string& path) {
            EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        }
        // sqlite3_close refuses to close a connection that still has unfinalized statements, so
        // rows() finalizes its own before it returns.
        ~Reader() { sqlite3_close(db); }
        // Returns every column as text, whatever its stored type: the integer 5 comes back as "5"
        // and SQL NULL as "<null>". If the SQL doesn't compile, the statement stays null, the
        // first step gives no row and the result is empty, after a failed expectation that shows
        // SQLite's message.
        std::vector<std::vector<std::string>> rows(const char* sql) const {
            std::vector<std::vector<std::string>> result;
            sqlite3_stmt* st = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    // The text must be fetched before its byte count, since fetching it may
                    // convert the value and the count then refers to the converted form. Passing
                    // the count on keeps any NUL characters inside the text.
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    row.emplace_back(t ? std::string(t, sqlite3_column_bytes(st, c)) : "<null>");
                }
                result.push_back(std::move(row));
            }
            sqlite3_finalize(st);
            return result;
        }
        void exec(const char* sql) const {
            char* err = nullptr;
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
            // SQLite allocates the message, so it has to be released with sqlite3_free, which
            // accepts the null left by a successful call.
            sqlite3_free(err);
        }
    };

    TempDir m_temp{"prefs-test"};
    // Must stay declared after m_temp: members are initialised in order of declaration, and this
    // one reads the path of the other.
    const fs::path m_dir = m_temp.path();
};

using Stored = std::variant<int32_t, float, std::string>;

// The alternative held by the variant decides which setter stores the value and which single
// getter may return it.
struct TypedCase {
    const char* label;
    std::string key;
    Stored value;
};

// A variant holds one alternative at a time, so exactly one of the three setters runs.
void setValue(PrefsStore& store, const TypedCase& c) {
    if (auto* i = std::get_if<int32_t>(&c.value)) store.setInt(c.key, *i);
    if (auto* f = std::get_if<float>(&c.value)) store.setFloat(c.key, *f);
    if (auto* s = std::get_if<std::string>(&c.value)) store.setString(c.key, *s);
}

// The stored value reads back exactly through its own getter; the other getters give their
// defaults without converting.
void expectReadsBack(const PrefsStore& store, const TypedCase& c) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(store.hasKey(c.key));
    // None of the three defaults equals a value in the case table, so a returned default can't
    // pass for a stored value. The float default is itself a NaN with a payload, which also checks
    // that a default is handed back bit for bit.
    const int32_t intDefault = -424242;
    const float floatDefault = fromBits(0x7fa00001);
    const std::string stringDefault = "default!";
    if (auto* i = std::get_if<int32_t>(&c.value)) {
        EXPECT_EQ(store.getInt(c.key, intDefault), *i);
    } else {
        // The key exists here but holds another kind, and that has to look like a missing value:
        // asking for 0.1f as an int gives -424242, not 0.
        EXPECT_EQ(store.getInt(c.key, intDefault), intDefault);
    }
    if (auto* f = std::get_if<float>(&c.value)) {
        EXPECT_EQ(bitsOf(store.getFloat(c.key, floatDefault)), bitsOf(*f));
    } else {
        EXPECT_EQ(bitsOf(store.getFloat(c.key, floatDefault)), bitsOf(floatDefault));
    }
    if (auto* s = std::get_if<std::string>(&c.value)) {
        EXPECT_EQ(store.getString(c.key, stringDefault), *s);
    } else {
        EXPECT_EQ(store.getString(c.key, stringDefault), stringDefault);
    }
}

// Built once and shared, so the returned reference stays valid. Strings containing a NUL are given
// an explicit length, because construction from a bare literal would stop at the NUL. The two
// "usercoin" spellings hold different values, so a store that ignored case would overwrite one
// with the other.
const std::vector<TypedCase>& typedCases() {
    static const std::vector<TypedCase> cases = {
        {"int zero", "IntZero", int32_t{0}},
        {"int min", "IntMin", std::numeric_limits<int32_t>::min()},
        {"int max", "IntMax", std::numeric_limits<int32_t>::max()},
        {"int negative", "IntNeg", int32_t{-1}},
        {"float plain", "FloatPlain", 0.1f},
        {"float negative zero", "FloatNegZero", -0.0f},
        {"float smallest denormal", "FloatDenormal", fromBits(0x00000001)},
        {"float largest denormal", "FloatDenormalMax", fromBits(0x007fffff)},
        {"float quiet NaN with payload", "FloatQNaN", fromBits(0x7fc12345)},
        {"float negative NaN with payload", "FloatNegNaN", fromBits(0xffc00abc)},
        {"float signalling NaN", "FloatSNaN", fromBits(0x7f800001)},
        {"float infinity", "FloatInf", -std::numeric_limits<float>::infinity()},
        {"float max", "FloatMax", std::numeric_limits<float>::max()},
        {"string empty", "StrEmpty", std::string()},
        {"string utf-8", "StrUtf8", std::string("Grüße ✓ 日本")},
        {"string with NUL and newline", "StrNul", std::string("a\0b\nc", 5)},
        {"string that looks like SQL", "StrSql", std::string("x'); DROP TABLE prefs; --")},
        {"empty key", "", int32_t{77}},
        {"key differing only in case (lower)", "usercoin", int32_t{1}},
        {"key differing only in case (upper)", "UserCoin", int32_t{2}},
        {"key that looks like SQL", "k' OR '1'='1", std::string("v")},
        {"key with NUL", std::string("k\0z", 3), 0.5f},
    };
    return cases;
}

}  // namespace

TEST_F(PrefsStoreTest, TypedValuesReadBackExactlyAndSurviveReopen) {
    {
        PrefsStore store(dbPath());
        ASSERT_TRUE(store.persistent());
        for (const auto& c : typedCases()) setValue(store, c);
        // Reading starts only after all cases are written, so a write that disturbs an earlier key
        // is noticed as well.
        for (const auto& c : typedCases()) expectReadsBack(store, c);
        EXPECT_FALSE(store.hasKey("USERCOIN"));
        // The table holds a key "k", NUL, "z". If keys were cut at the NUL, that entry would be
        // found under plain "k".
        EXPECT_FALSE(store.hasKey(std::string("k", 1)));
    }
    PrefsStore reopened(dbPath());
    for (const auto& c : typedCases()) expectReadsBack(reopened, c);
    EXPECT_FALSE(Log::contains(LogLevel::Error, ""));
    EXPECT_FALSE(Log::contains(LogLevel::Warning, ""));
}

TEST_F(PrefsStoreTest, MissingKeysGiveDefaultsAndKindChangesOnOverwrite) {
    PrefsStore store(dbPath());
    EXPECT_FALSE(store.hasKey("absent"));
    EXPECT_EQ(store.getInt("absent"), 0);
    EXPECT_EQ(store.getInt("absent", 9), 9);
    EXPECT_EQ(bitsOf(store.getFloat("absent")), bitsOf(0.0f));
    EXPECT_EQ(store.getString("absent"), "");
    EXPECT_EQ(store.getString("absent", "d"), "d");

    // Text that would parse as a number is not converted, nor is an int read as a float.
    store.setString("k", "12");
    EXPECT_EQ(store.getInt("k", -1), -1);
    store.setInt("k", 12);
    EXPECT_EQ(store.getInt("k", -1), 12);
    EXPECT_EQ(store.getFloat("k", 3.5f), 3.5f);
    EXPECT_EQ(store.getString("k", "d"), "d");
    store.setFloat("k", 2.25f);
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getFloat("k"), 2.25f);

    // The first store is still open, so the new kind is read from what was already committed and
    // doesn't depend on work done at closing.
    PrefsStore reopened(dbPath());
    EXPECT_EQ(reopened.getInt("k", -1), -1);
    EXPECT_EQ(reopened.getFloat("k"), 2.25f);
}

TEST_F(PrefsStoreTest, EverySetIsCommittedBeforeItReturns) {
    PrefsStore store(dbPath());
    // A separate connection sees only committed data, so each query below proves that the
    // preceding call had finished its commit, with the store still open.
    Reader reader(dbPath());
    store.setInt("a", 5);
    EXPECT_EQ(reader.rows("SELECT kind, value FROM prefs WHERE key = 'a'"),
              (std::vector<std::vector<std::string>>{{"1", "5"}}));
    store.setInt("a", 6);
    store.save();
    EXPECT_EQ(reader.rows("SELECT value FROM prefs WHERE key = 'a'"),
              (std::vector<std::vector<std::string>>{{"6"}}));
    store.setString("b", "x");
    store.deleteKey("a");
    EXPECT_EQ(reader.rows("SELECT key FROM prefs ORDER BY key"), (std::vector<std::vector<std::string>>{{"b"}}));
    store.deleteAll();
    EXPECT_TRUE(reader.rows("SELECT key FROM prefs").empty());
}

TEST_F(PrefsStoreTest, DeletesSurviveReopen) {
    {
        PrefsStore store(dbPath());
        store.setInt("keep", 1);
        store.setInt("drop", 2);
        store.deleteKey("drop");
        // Deleting a key that was never stored must pass without an exception.
        store.deleteKey("never-there");
        EXPECT_FALSE(store.hasKey("drop"));
    }
    {
        PrefsStore store(dbPath());
        EXPECT_EQ(store.getInt("keep"), 1);
        EXPECT_FALSE(store.hasKey("drop"));
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("keep"));
    }
    PrefsStore store(dbPath());
    EXPECT_FALSE(store.hasKey("keep"));
}

TEST_F(PrefsStoreTest, SchemaIsReadableWithPlainSqlite) {
    {
        PrefsStore store(dbPath());
        store.setInt("i", -7);
        store.setFloat("f", 1.0f);
        store.setString("s", "text");
    }
    Reader reader(dbPath());
    // WAL mode is recorded in the database file itself, so a fresh connection reports it even
    // though the store is closed by now.
    EXPECT_EQ(reader.rows("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
    // name, declared type, primary-key flag of each column
    EXPECT_EQ(reader.rows("SELECT name, type, pk FROM pragma_table_info('prefs')"),
              (std::vector<std::vector<std::string>>{{"key", "TEXT", "1"}, {"kind", "INTEGER", "0"},
                                                     {"value", "", "0"}}));
    EXPECT_EQ(reader.rows("SELECT count(*) FROM sqlite_master WHERE type = 'table'"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    // Floats are kept as their bits (0x3f800000), never as a lossy real.
    EXPECT_EQ(reader.rows("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"f", "2", "integer", std::to_string(0x3f800000)},
                                                     {"i", "1", "integer", "-7"},
                                                     {"s", "3", "text", "text"}}));
}

TEST_F(PrefsStoreTest, InjectedWriteFailuresKeepTheOldValue) {
    {
        PrefsStore store(dbPath());
        store.setInt("coins", 100);
        store.setString("name", "old");
        // Each refused call uses up one of the four, and deletes count like sets: setInt,
        // setString, deleteKey and deleteAll throw, and the fifth write succeeds.
        store.failNextWrites(4);
        EXPECT_THROW(store.setInt("coins", 150), PrefsWriteError);
        EXPECT_THROW(store.setString("name", "new"), PrefsWriteError);
        EXPECT_THROW(store.deleteKey("coins"), PrefsWriteError);
        EXPECT_THROW(store.deleteAll(), PrefsWriteError);
        EXPECT_EQ(store.getInt("coins"), 100);
        EXPECT_EQ(store.getString("name"), "old");
        // The count is used up: the next write goes through.
        store.setFloat("fresh", 1.5f);
        EXPECT_EQ(store.getFloat("fresh"), 1.5f);
        // A pending failure can be cancelled.
        store.failNextWrites(3);
        // A new count replaces the pending one instead of adding to it, so zero clears the three
        // set just before.
        store.failNextWrites(0);
        store.setInt("coins", 120);
    }
    PrefsStore reopened(dbPath());
    EXPECT_EQ(reopened.getInt("coins"), 120);
    EXPECT_EQ(reopened.getString("name"), "old");
    EXPECT_EQ(reopened.getFloat("fresh"), 1.5f);
}

TEST_F(PrefsStoreTest, UnopenableFolderLogsAndWorksInMemory) {
    // A regular file where the folder should be: no user (root included) can create the store.
    fs::path blocker = m_dir / "not-a-folder";
    // The stream is a temporary that closes at the end of this statement, so the "x" is on disk
    // before the store tries the path.
    std::ofstream(blocker) << "x";
    PrefsStore store((blocker / PrefsStore::FileName).string());
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Stored preferences could not be opened"));
    EXPECT_EQ(store.getInt("a", 3), 3);
    store.setInt("a", 4);
    EXPECT_EQ(store.getInt("a", 3), 4);
    // Injected failures also apply to a store that works in memory: the set throws and the earlier
    // 4 stays.
    store.failNextWrites(1);
    EXPECT_THROW(store.setInt("a", 5), PrefsWriteError);
    EXPECT_EQ(store.getInt("a"), 4);
    EXPECT_EQ(readFile(blocker), "x");
}

TEST_F(PrefsStoreTest, CorruptedFileIsLoggedAndNeverTouched) {
    // The text stands where SQLite expects its own header, so the file is refused as a database.
    // The inner block below closes the stream, so all 5030 bytes are written before the store
    // opens.
    const std::string garbage = std::string("this is not a database at all\n") + std::string(5000, '\x5a');
    {
        std::ofstream out(dbPath(), std::ios::binary);
        out << garbage;
    }
    {
        PrefsStore store(dbPath());
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(Log::contains(LogLevel::Error, dbPath()));
        EXPECT_FALSE(store.hasKey("x"));
        store.setString("x", "kept in memory");
        EXPECT_EQ(store.getString("x"), "kept in memory");
        store.deleteAll();
    }
    // Compared after the store is destroyed, so that neither the set, the deleteAll nor the
    // closing can have changed a byte.
    EXPECT_EQ(readFile(dbPath()), garbage);
    EXPECT_FALSE(fs::exists(dbPath() + "-wal"));
}

TEST_F(PrefsStoreTest, UnreadableRowsAreSkippedAndTheRestLoads) {
    { PrefsStore create(dbPath()); create.setInt("good", 1); }
    {
        Reader reader(dbPath());
        // Each row breaks the rule of its kind: 9 is no known kind, kinds 1 and 2 need an integer,
        // and kind 3 needs text. 4294967296 is 2^32, which would turn into 0 if it were cut to 32
        // bits instead of rejected. The value column has no declared type, so SQLite keeps 'x' and
        // 1.5 as they are given.
        reader.exec(
            "INSERT INTO prefs VALUES ('unknown kind', 9, 1), ('int as text', 1, 'x'), "
            "('int too large', 1, 4294967296), ('float as real', 2, 1.5), ('string null', 3, NULL)");
    }
    PrefsStore store(dbPath());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("good"), 1);
    for (const char* key : {"unknown kind", "int as text", "int too large", "float as real", "string null"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.hasKey(key));
        EXPECT_TRUE(Log::contains(LogLevel::Warning, std::string("'") + key + "'"));
    }
    // The game can write the key again; that replaces the bad row.
    store.setInt("int as text", 2);
    PrefsStore reopened(dbPath());
    EXPECT_EQ(reopened.getInt("int as text"), 2);
}

TEST_F(PrefsStoreTest, MemoryOnlyStoresWriteNothingAndLogNothing) {
    std::vector<std::unique_ptr<PrefsStore>> stores;
    stores.push_back(std::make_unique<PrefsStore>());
    stores.push_back(std::make_unique<PrefsStore>(":memory:"));
    stores.push_back(std::make_unique<PrefsStore>(""));
    for (auto& store : stores) {
        EXPECT_FALSE(store->persistent());
        store->setFloat("f", fromBits(0x7fc00001));
        EXPECT_EQ(bitsOf(store->getFloat("f")), 0x7fc00001u);
        store->deleteKey("f");
        EXPECT_FALSE(store->hasKey("f"));
    }
    // The stores are destroyed first, so anything logged while closing would be caught too.
    stores.clear();
    EXPECT_TRUE(Log::entries().empty());
    EXPECT_FALSE(fs::exists(":memory:"));
}

TEST_F(PrefsStoreTest, FacadeUsesTheInstalledStoreElseMemory) {
    // The facade's fallback store outlives a single test, so it is emptied here and again at the
    // end.
    Prefs::store().deleteAll();
    Prefs::setInt("standalone", 1);
    EXPECT_EQ(Prefs::getInt("standalone"), 1);
    EXPECT_EQ(Prefs::installed(), nullptr);

    {
        PrefsStore store(dbPath());
        Prefs::install(&store);
        EXPECT_EQ(Prefs::installed(), &store);
        EXPECT_FALSE(Prefs::hasKey("standalone"));
        Prefs::setInt("i", 3);
        Prefs::setFloat("f", -0.0f);
        Prefs::setString("s", "v");
        Prefs::save();
        EXPECT_EQ(store.getInt("i"), 3);
        EXPECT_EQ(bitsOf(Prefs::getFloat("f", 1.0f)), bitsOf(-0.0f));
        EXPECT_EQ(Prefs::getString("s", "d"), "v");
        EXPECT_EQ(Prefs::getInt("s", 8), 8);
        Prefs::failNextWrites(1);
        EXPECT_THROW(Prefs::setInt("i", 4), PrefsWriteError);
        EXPECT_EQ(Prefs::getInt("i"), 3);
        Prefs::deleteKey("i");
        EXPECT_FALSE(store.hasKey("i"));
        Prefs::deleteAll();
        EXPECT_FALSE(store.hasKey("s"));
        // Uninstalled before the block ends, because the facade would otherwise point at a
        // destroyed store. The reads that follow go to the fallback store again, where
        // "standalone" was kept all along.
        Prefs::install(nullptr);
    }
    EXPECT_EQ(Prefs::getInt("standalone"), 1);
    Prefs::store().deleteAll();
}

// ---- groups of writes ----

TEST_F(PrefsStoreTest, AGroupIsStoredWhenItsOutermostBodyReturnsAndReadsInsideSeeIt) {
    using Rows = std::vector<std::vector<std::string>>;
    PrefsStore store(dbPath());
    Reader reader(dbPath());
    store.setInt("coins", 100);
    store.setString("name", "old");
    store.transact([&] {
        EXPECT_TRUE(store.inGroup());
        store.setInt("coins", 150);
        store.deleteKey("name");
        EXPECT_EQ(store.getInt("coins"), 150);
        EXPECT_FALSE(store.hasKey("name"));
        store.transact([&] {  // joins the outer group
            store.setFloat("ratio", 0.5f);
            store.setString("name", "new");
        });
        EXPECT_EQ(store.getString("name"), "new");
        // The inner group has already returned at this point, yet the other connection still sees
        // the old rows: joining a group doesn't commit early.
        EXPECT_EQ(reader.rows("SELECT key, value FROM prefs ORDER BY key"), (Rows{{"coins", "100"}, {"name", "old"}}))
            << "nothing of the group is stored before its outermost body returns";
    });
    EXPECT_FALSE(store.inGroup());
    EXPECT_EQ(reader.rows("SELECT key, value FROM prefs ORDER BY key"),
              (Rows{{"coins", "150"}, {"name", "new"}, {"ratio", std::to_string(bitsOf(0.5f))}}));

    // A group without writes, and the facade's group on the installed store.
    store.transact([] {});
    Prefs::install(&store);
    Prefs::transact([] {
        Prefs::setInt("coins", 1);
        Prefs::deleteAll();
        Prefs::setInt("fresh", 2);
    });
    // Order counts within a group: deleteAll also removes the "coins" written just before it, and
    // only the later "fresh" remains.
    EXPECT_EQ(reader.rows("SELECT key, value FROM prefs"), (Rows{{"fresh", "2"}}));
    PrefsStore reopened(dbPath());
    EXPECT_EQ(reopened.getInt("fresh"), 2);
    EXPECT_FALSE(reopened.hasKey("coins"));
}

// However a group fails, every value it touched is back as before and nothing of it is stored;
// the store then goes on as usual.
TEST_F(PrefsStoreTest, AFailedGroupPutsEveryValueBackAndStoresNothing) {
    // A group can fail in two ways. An exception that leaves the outermost body reaches the caller
    // as it is. If the body returns normally although a write or an inner group failed inside it,
    // transact itself throws PrefsWriteError.
    struct Case {
        const char* label;
        std::function<void(PrefsStore&)> body;
        bool writeError;  // transact throws PrefsWriteError, else the body's own exception
    };
    const std::vector<Case> cases = {
        {"the body throws",
         [](PrefsStore& s) {
             // Writes the same key twice and changes its kind, so the undo has to return to the
             // value from before the group, 100, and not to the 1 in between.
             s.setInt("coins", 1);
             s.setString("coins", "now text");
             s.deleteKey("name");
             s.setString("fresh", "x");
             throw std::runtime_error("boom");
         },
         false},
        {"a refused write the body catches; later writes are refused too",
         [](PrefsStore& s) {
             s.setInt("coins", 1);
             // The count covers only the setString. The two refusals after it come from the group
             // having already failed.
             s.failNextWrites(1);
             EXPECT_THROW(s.setString("name", "new"), PrefsWriteError);
             EXPECT_THROW(s.setInt("fresh", 2), PrefsWriteError);
             EXPECT_THROW(s.deleteKey("ratio"), PrefsWriteError);
         },
         true},
        {"an inner group throws and the outer body goes on",
         [](PrefsStore& s) {
             s.setFloat("ratio", 9.0f);
             try {
                 s.transact([&] {
                     // The body catches the inner exception, but the inner delete can't be undone
                     // alone: the outer group fails as a whole, its earlier "ratio" write
                     // included.
                     s.deleteKey("coins");
                     throw std::logic_error("inner");
                 });
             } catch (const std::logic_error&) {
             }
         },
         true},
        {"deleteAll, new values, then the body throws",
         [](PrefsStore& s) {
             // Deleted ahead of deleteAll, so "name" is already gone when everything is cleared
             // and must still come back.
             s.deleteKey("name");
             s.deleteAll();
             s.setInt("coins", 7);
             s.setInt("fresh", 1);
             throw std::runtime_error("boom");
         },
         false},
    };
    // Rows in key order, as the query below returns them; 0.25f appears as the integer 1048576000,
    // its bits 0x3e800000.
    const std::vector<std::vector<std::string>> before = {
        {"coins", "1", "100"}, {"name", "3", "old"}, {"ratio", "2", std::to_string(bitsOf(0.25f))}};
    for (bool persistent : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (persistent ? " (file)" : " (memory)"));
            // All cases reuse one path, so each must start without the files of the one before.
            // Removing a file that doesn't exist is no error.
            fs::remove(dbPath());
            fs::remove(dbPath() + "-wal");
            fs::remove(dbPath() + "-shm");
            fs::remove(dbPath() + ".last-good");  // else the missing file is restored from it
            {
                PrefsStore store(persistent ? dbPath() : std::string());
                store.setInt("coins", 100);
                store.setString("name", "old");
                store.setFloat("ratio", 0.25f);
                bool threwWriteError = false;
                bool threwOther = false;
                try {
                    store.transact([&] { c.body(store); });
                } catch (const PrefsWriteError&) {
                    threwWriteError = true;
                } catch (const std::exception&) {
                    threwOther = true;
                }
                EXPECT_EQ(threwWriteError, c.writeError);
                EXPECT_EQ(threwOther, !c.writeError);
                EXPECT_FALSE(store.inGroup());
                EXPECT_EQ(store.getInt("coins", -1), 100);
                EXPECT_EQ(store.getString("coins", "none"), "none") << "the kind is back too";
                EXPECT_EQ(store.getString("name"), "old");
                EXPECT_EQ(store.getFloat("ratio"), 0.25f);
                EXPECT_FALSE(store.hasKey("fresh"));
                if (persistent) {
                    Reader reader(dbPath());
                    EXPECT_EQ(reader.rows("SELECT key, kind, value FROM prefs ORDER BY key"), before);
                }
                // A failed group must not leave the store refusing writes, so a plain set
                // afterwards has to succeed and, with a file, survive the reopening below.
                store.setInt("after", 1);
                EXPECT_EQ(store.getInt("after"), 1);
            }
            if (persistent) {
                PrefsStore reopened(dbPath());
                EXPECT_EQ(reopened.getInt("coins"), 100);
                EXPECT_EQ(reopened.getInt("after"), 1);
                EXPECT_FALSE(reopened.hasKey("fresh"));
            }
        }
    }
    EXPECT_FALSE(Log::contains(LogLevel::Error, ""));
}
