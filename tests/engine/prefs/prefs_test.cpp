/*
 * Tests the Prefs key-value store, which keeps ints and floats in memory and saves them to the
 * SQLite file settings.db. Setters change memory at once and mark the key as pending; Tick, Flush,
 * FlushDurable or Close then write the pending keys in one transaction. The tests look at the file
 * through separate SQLite connections, or fork a child process to kill it, drop its rights or
 * limit its file size. Prefs is one static store per process, so the fixture closes it around each
 * test and gives each test its own folder. Damaged, unwritable and locked files are covered as
 * well as normal use.
 */
#include "engine/prefs/prefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"

namespace k9 {
namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;

using Value = std::variant<int, float>;

// The variant's type decides which setter Apply calls. The key is a std::string so that it can
// hold a zero byte.
struct Write {
    std::string key;
    Value value;
};

// Applied in order; the second half lands in a later transaction, so "Switch"
// changes type in a row that is already on disk.
const std::vector<Write> kWritesFirst = {
    {"Lives", 3},
    {"Volume", 0.75f},
    {"volume", 7},
    {"Switch", 1},
    {"Min", INT_MIN},
    {"Max", INT_MAX},
    {"NegZero", -0.0f},
    {"Infinite", std::numeric_limits<float>::infinity()},
    {"Tiny", std::numeric_limits<float>::denorm_min()},
};
// Besides changing existing rows, these keys check that names are bound as data: one contains SQL,
// one is UTF-8 and one has a zero byte in the middle.
const std::vector<Write> kWritesSecond = {
    {"Switch", 2.5f},
    {"Lives", 4},
    {"Lautst\xc3\xa4rke", 0.5f},
    {"'); DROP TABLE prefs; --", 11},
    {"a\0b"s, 12},
    {"Biggest", std::numeric_limits<float>::max()},
};

struct Expected {
    std::string key;
    std::optional<Value> value;  // nullopt: absent
};

// The state after both lists, with later writes winning. The absent keys are near misses: "VOLUME"
// would be found if case were ignored, "a" if a key were cut at its zero byte, and "Lives " if
// spaces were trimmed.
const std::vector<Expected> kExpected = {
    {"Lives", 4},
    {"Volume", 0.75f},
    {"volume", 7},
    {"VOLUME", std::nullopt},
    {"Switch", 2.5f},
    {"Min", INT_MIN},
    {"Max", INT_MAX},
    {"NegZero", -0.0f},
    {"Infinite", std::numeric_limits<float>::infinity()},
    {"Tiny", std::numeric_limits<float>::denorm_min()},
    {"Lautst\xc3\xa4rke", 0.5f},
    {"'); DROP TABLE prefs; --", 11},
    {"a\0b"s, 12},
    {"a", std::nullopt},
    {"Biggest", std::numeric_limits<float>::max()},
    {"Missing", std::nullopt},
    {"", std::nullopt},
    {"Lives ", std::nullopt},
};

void Apply(const std::vector<Write>& writes) {
    for (const Write& w : writes) {
        if (const int* i = std::get_if<int>(&w.value)) Prefs::SetInt(w.key, *i);
        else Prefs::SetFloat(w.key, std::get<float>(w.value));
    }
}

// Comparing bit patterns tells -0.0 from 0.0, which == treats as equal.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Reads each key as both types. A value is visible only through its own type: "Switch" ends as
// 2.5, so GetFloat gives 2.5 and GetInt gives 0, the same as for a missing key.
void ExpectReads(const std::vector<Expected>& table) {
    for (const Expected& e : table) {
        SCOPED_TRACE("key \"" + e.key + "\"");
        EXPECT_EQ(Prefs::HasKey(e.key), e.value.has_value());
        const int* i = e.value ? std::get_if<int>(&*e.value) : nullptr;
        const float* f = e.value ? std::get_if<float>(&*e.value) : nullptr;
        EXPECT_EQ(Prefs::GetInt(e.key), i ? *i : 0);
        // Bitwise, so -0.0 must come back as -0.0.
        EXPECT_EQ(Bits(Prefs::GetFloat(e.key)), Bits(f ? *f : 0.0f)) << Prefs::GetFloat(e.key);
    }
}

// Runs body in a forked child; returns its exit code, or minus the signal.
// The child leaves with _exit so the parent's gtest and ASan state stay out.
int RunInChild(const std::function<int()>& body) {
    // Output still buffered here would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Stays 99 if body throws, so an exception is told apart from the codes the tests return
        // themselves.
        int code = 99;
        try {
            code = body();
        } catch (...) {}
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // For a child ended by SIGKILL this gives -9, which no exit code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string ReadBytes(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, so callers that care must check for
    // its existence.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// For setting up files behind the back of Prefs. The ASSERT only returns from this function; a
// caller has to check HasFatalFailure to stop as well.
void Sql(const fs::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.string().c_str(), &handle), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(handle);
}

// What another reader of the file sees for a key, without going through Prefs.
std::optional<double> ValueOnDisk(const fs::path& db, const std::string& key) {
    sqlite3* handle = nullptr;
    std::optional<double> result;
    if (sqlite3_open_v2(db.string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        // The length is passed explicitly, so a key with a zero byte in it is matched whole.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        // No row, or no prefs table, leaves the result empty. Both stored types come back as
        // double, which holds every int and float exactly.
        if (sqlite3_step(stmt) == SQLITE_ROW) result = sqlite3_column_double(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Needed even when opening failed, because SQLite normally hands out a handle in that case
    // too.
    sqlite3_close(handle);
    return result;
}

// Sees the commits other connections make to the file, as any other reader would.
class CommitWatcher {
public:
    explicit CommitWatcher(const fs::path& db) {
        EXPECT_EQ(sqlite3_open_v2(db.string().c_str(), &handle_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // The baseline, so commits made before the watcher was created are not reported.
        last_ = Version();
    }
    ~CommitWatcher() { sqlite3_close(handle_); }
    // Two copies would close the same connection twice.
    CommitWatcher(const CommitWatcher&) = delete;
    CommitWatcher& operator=(const CommitWatcher&) = delete;

    // Whether a commit landed since the last call.
    bool Committed() {
        const long long now = Version();
        const bool changed = now != last_;
        last_ = now;
        return changed;
    }

private:
    // SQLite's data_version changes on a connection when a different connection has committed to
    // the file. The number means something only against an earlier one from the same connection,
    // which is why the handle stays open.
    long long Version() {
        sqlite3_stmt* stmt = nullptr;
        long long v = -1;
        sqlite3_prepare_v2(handle_, "PRAGMA data_version", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) v = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return v;
    }
    sqlite3* handle_ = nullptr;
    long long last_ = -1;
};

// settings.db.damaged-20261223T110102Z
bool IsDamagedName(const std::string& name) {
    const std::string prefix = "settings.db.damaged-";
    const std::string shape = "ddddddddTddddddZ";
    // The length check keeps the indexing below in range, and also excludes the moved -wal and
    // -shm companions, whose names are longer.
    if (name.size() != prefix.size() + shape.size() || !name.starts_with(prefix)) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const char c = name[prefix.size() + i];
        // In the shape, d stands for any digit, while T and Z must match literally.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
    }
    return true;
}

// Counts one entry per rescued database, however many companion files were moved with it.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (IsDamagedName(entry.path().filename().string())) found.push_back(entry.path());
    return found;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A store left open by an earlier test would otherwise still hold its values.
        Prefs::Close();
        std::string pattern = (fs::temp_directory_path() / "k9-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so pattern then holds the real
        // path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Closing comes first, so a last write cannot meet a folder that is already gone.
        Prefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path Db() const { return dir_ / "settings.db"; }

    fs::path dir_;
};

TEST_F(PrefsTest, ReadsAreTypedAndCaseSensitive) {
    Prefs::OpenInMemory();
    // Before any write the store must answer absent and zero for all of these keys, so the later
    // reads cannot be leftovers.
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.key);
        EXPECT_FALSE(Prefs::HasKey(e.key));
        EXPECT_EQ(Prefs::GetInt(e.key), 0);
        EXPECT_EQ(Bits(Prefs::GetFloat(e.key)), Bits(0.0f));
    }
    Apply(kWritesFirst);
    Apply(kWritesSecond);
    ExpectReads(kExpected);
}

TEST_F(PrefsTest, SettingsSurviveIntoAnotherProcess) {
    // The writer is a separate process, so nothing the parent reads afterwards can come from
    // memory; it must have been on disk.
    const int child = RunInChild([&] {
        if (!Prefs::Open(dir_)) return 1;
        Apply(kWritesFirst);
        // Splits the writes into two transactions, so the second one has to update rows that
        // already exist.
        Prefs::Flush();
        Apply(kWritesSecond);
        Prefs::Close();
        return 0;
    });
    ASSERT_EQ(child, 0);

    LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_FALSE(Prefs::InMemory());
    EXPECT_EQ(Prefs::Path(), Db());
    ExpectReads(kExpected);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << testing::PrintToString(log.Texts());
}

TEST_F(PrefsTest, NaNIsRefusedWithOneWarning) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetFloat("Volume", 0.5f);
    LogCapture log;
    Prefs::SetFloat("Volume", std::nanf(""));
    // NaN with either sign is refused, but the warning is given only once.
    Prefs::SetFloat("Volume", -std::nanf(""));
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Prefs::Close();

    // A NaN on disk would become NULL and an unusable row next launch.
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    // Still the single warning from above, so loading the file again found nothing to complain
    // about.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(PrefsTest, WritesCoalesceBetweenTicks) {
    constexpr double kFrame = 1.0 / 60.0;
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("Difficulty", 2);
    Prefs::Flush();
    EXPECT_EQ(Prefs::PendingWrites(), 0);
    // Created after the flush, which has also put Difficulty = 2 on disk.
    CommitWatcher disk(Db());

    // A slider dragged for 14 frames, a few writes per frame: nothing on disk yet.
    float volume = 0.0f;
    // 14 frames are 14/60, about 0.233 s, just short of the quarter second; the next Tick makes
    // 15/60 = 0.25.
    for (int frame = 0; frame < 14; ++frame) {
        for (int i = 0; i < 50; ++i) {
            volume += 0.001f;
            Prefs::SetFloat("Volume", volume);
            Prefs::SetFloat("Music", volume / 2);
            Prefs::SetInt("Difficulty", 2);
        }
        Prefs::Tick(kFrame);
    }
    EXPECT_FALSE(disk.Committed());
    // Volume and Music wait as one entry each despite 700 writes, since pending is tracked by key
    // and not by call. Difficulty was set to its stored value.
    EXPECT_EQ(Prefs::PendingWrites(), 2) << "the unchanged key does not wait";
    EXPECT_FALSE(ValueOnDisk(Db(), "Volume").has_value());

    // The quarter second is up: one transaction with the two changed keys.
    Prefs::Tick(kFrame);
    EXPECT_TRUE(disk.Committed());
    EXPECT_EQ(Prefs::PendingWrites(), 0);
    // Exact comparison is right here, because turning a float into a double loses nothing.
    EXPECT_EQ(ValueOnDisk(Db(), "Volume"), static_cast<double>(volume));
    EXPECT_EQ(ValueOnDisk(Db(), "Music"), static_cast<double>(volume / 2));

    // Writing the values already stored is not a change.
    for (int frame = 0; frame < 120; ++frame) {
        Prefs::SetFloat("Volume", volume);
        Prefs::SetFloat("Music", volume / 2);
        Prefs::SetInt("Difficulty", 2);
        EXPECT_EQ(Prefs::PendingWrites(), 0);
        Prefs::Tick(kFrame);
    }
    EXPECT_FALSE(disk.Committed());
    Prefs::Flush();
    EXPECT_FALSE(disk.Committed());

    // Ten seconds of a value changing every frame stays at about four writes a second.
    int writes = 0;
    // 600 frames with a write every 15 make 40 commits; the bounds leave room for rounding in the
    // timer.
    for (int frame = 0; frame < 600; ++frame) {
        Prefs::SetFloat("Volume", static_cast<float>(frame));
        // Stays at one because the same key is overwritten in memory until its turn comes.
        EXPECT_EQ(Prefs::PendingWrites(), 1);
        Prefs::Tick(kFrame);
        writes += disk.Committed();
    }
    EXPECT_LE(writes, 41);
    EXPECT_GE(writes, 35);
}

TEST_F(PrefsTest, BlockedFlushKeepsWritesAndRetriesLater) {
    ASSERT_TRUE(Prefs::Open(dir_));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().string().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so Prefs can still read but cannot commit
    // until this connection is done.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    Prefs::SetInt("Lives", 3);
    Prefs::Tick(1.0);
    EXPECT_EQ(Prefs::PendingWrites(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << testing::PrintToString(log.Texts());
    // Still locked: no retry every frame, and no new error line per try.
    for (int frame = 0; frame < 60; ++frame) Prefs::Tick(1.0 / 60.0);
    Prefs::SetInt("Lives", 4);
    // An explicit Flush against the lock fails too, without losing the newer value or logging
    // again.
    Prefs::Flush();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Prefs::PendingWrites(), 1);

    // Free again, but the next try waits out its delay.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // One second is less than the retry delay, so the change is still waiting although the lock is
    // gone; five more seconds are enough.
    Prefs::Tick(1.0);
    EXPECT_EQ(Prefs::PendingWrites(), 1);
    EXPECT_FALSE(ValueOnDisk(Db(), "Lives").has_value());
    Prefs::Tick(5.0);
    EXPECT_EQ(Prefs::PendingWrites(), 0);
    // The value set while the lock was held is the one that lands, not the 3 from the first failed
    // attempt.
    EXPECT_EQ(ValueOnDisk(Db(), "Lives"), 4.0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

struct KillCase {
    const char* name;
    bool flushEveryFrame;  // many more transactions, so the kill often lands inside one
    // Lets gtest print the case by name instead of dumping its bytes.
    friend void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }
};

class PrefsKillTest : public PrefsTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(PrefsKillTest, KillDuringWritesLeavesAValidStore) {
    constexpr int kSlots = 20;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::fflush(nullptr);
    // Forks directly instead of using RunInChild, which would wait for the child; here the parent
    // has to listen while the child writes and then kill it.
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        if (!Prefs::Open(dir_)) _exit(1);
        auto last = std::chrono::steady_clock::now();
        for (int counter = 1;; ++counter) {
            // One frame puts the same counter into Counter, the 20 slots and, halved, into Half.
            // If a transaction were only partly saved, the values would disagree after the
            // restart.
            Prefs::SetInt("Counter", counter);
            for (int slot = 0; slot < kSlots; ++slot) Prefs::SetInt("Slot" + std::to_string(slot), counter);
            Prefs::SetFloat("Half", static_cast<float>(counter) / 2);
            // With Tick the store decides when to commit, using real elapsed time; with Flush
            // there is one transaction per frame.
            if (GetParam().flushEveryFrame) {
                Prefs::Flush();
            } else {
                const auto now = std::chrono::steady_clock::now();
                Prefs::Tick(std::chrono::duration<double>(now - last).count());
                last = now;
            }
            // Tell the parent which value is committed.
            if (Prefs::PendingWrites() == 0 && write(pipeFds[1], &counter, sizeof counter) < 0) _exit(2);
        }
    }
    // Once the parent's copy of the write end is closed, a child that dies early makes read return
    // 0 instead of blocking.
    close(pipeFds[1]);
    int lastCommitted = 0, reports = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
    // Runs for at least 300 ms and until two commits are reported, but gives up after 20 seconds
    // so a stuck child cannot hang the test.
    while ((elapsed() < std::chrono::milliseconds(300) || reports < 2) && elapsed() < std::chrono::seconds(20)) {
        pollfd readable{pipeFds[0], POLLIN, 0};
        // The short timeout returns to the loop condition, so the time limits are checked even
        // when nothing arrives.
        if (poll(&readable, 1, 10) <= 0) continue;
        int value = 0;
        if (read(pipeFds[0], &value, sizeof value) != sizeof value) break;
        lastCommitted = value;
        ++reports;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(pipeFds[0]);
    // If the child had ended by itself the kill would have tested nothing, so that counts as a
    // failure.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early, status " << status;
    ASSERT_GE(reports, 2);

    LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << testing::PrintToString(log.Texts());
    EXPECT_TRUE(DamagedCopies(dir_).empty());
    const int counter = Prefs::GetInt("Counter");
    // At least, not equal: the child may have committed again after the last report the parent
    // read.
    EXPECT_GE(counter, lastCommitted);
    // Every key comes from the same transaction: none torn between two frames.
    std::vector<int> slots;
    for (int slot = 0; slot < kSlots; ++slot) slots.push_back(Prefs::GetInt("Slot" + std::to_string(slot)));
    EXPECT_EQ(slots, std::vector<int>(kSlots, counter));
    EXPECT_EQ(Prefs::GetFloat("Half"), static_cast<float>(counter) / 2);

    // The recovered store must also accept and keep new changes, not merely be readable.
    Prefs::SetInt("Counter", counter + 1);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("Counter"), counter + 1);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsKillTest,
                         ::testing::Values(KillCase{"TickPaced", false}, KillCase{"FlushEveryFrame", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
    const char* name;
    // Leaves a damaged settings.db (and maybe -wal/-shm) in the directory.
    std::function<void(const fs::path& dir)> damage;
    friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

// A real store big enough to span several pages.
void WriteRealStore(const fs::path& dir) {
    ASSERT_TRUE(Prefs::Open(dir));
    // Each key is 48 bytes: "Key", four digits, a dash and 40 fill dashes. 400 of them are 19,200
    // bytes of keys alone, more than the three pages of 4096 that the CorruptPage case asks for.
    for (int i = 0; i < 400; ++i) Prefs::SetInt(fmt::format("Key{:04}-{:-<40}", i, ""), i);
    Prefs::Close();
}

// A fixed pseudo-random sequence, so one seed gives the same bytes on each run and a failure can
// be repeated. Unsigned overflow wraps, which the generator relies on.
std::string Garbage(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// From not being a database at all, through valid databases with the wrong tables, to real stores
// damaged in the middle or cut short. The last kinds still begin with a valid SQLite header, so
// looking at the start of the file is not enough to find them.
const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const fs::path& dir) {
         WriteBytes(dir / "settings.db", Garbage(4096, 1));
         WriteBytes(dir / "settings.db-wal", Garbage(1000, 2));
         WriteBytes(dir / "settings.db-shm", Garbage(1000, 3));
     }},
    {"Text", [](const fs::path& dir) { WriteBytes(dir / "settings.db", "Volume=0.5\nMusic=0.2\n"); }},
    {"ForeignDatabase",
     [](const fs::path& dir) { Sql(dir / "settings.db", "CREATE TABLE scores (name TEXT, points INT)"); }},
    {"WrongColumns",
     [](const fs::path& dir) {
         // The table has the right name but other columns. Its row 'a' is looked up later to show
         // that nothing was taken over.
         Sql(dir / "settings.db", "CREATE TABLE prefs (k TEXT PRIMARY KEY, v INT); INSERT INTO prefs VALUES ('a', 1)");
     }},
    {"CorruptPage",
     [](const fs::path& dir) {
         WriteRealStore(dir);
         std::string bytes = ReadBytes(dir / "settings.db");
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites bytes 4096 to 8191 and leaves the first block with the file header intact.
         bytes.replace(4096, 4096, Garbage(4096, 4));
         WriteBytes(dir / "settings.db", bytes);
     }},
    {"Truncated",
     [](const fs::path& dir) {
         WriteRealStore(dir);
         fs::resize_file(dir / "settings.db", fs::file_size(dir / "settings.db") / 2);
     }},
};

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamageTest, DamagedFileIsMovedAsideAndReplaced) {
    GetParam().damage(dir_);
    // An ASSERT inside the damage function returns only from that function, so its failure has to
    // be picked up here.
    ASSERT_FALSE(HasFatalFailure());
    // Saved before Open, which moves the files, so the copies can be compared afterwards.
    const std::string damagedBytes = ReadBytes(Db());
    const bool hadWal = fs::exists(dir_ / "settings.db-wal");
    const std::string walBytes = hadWal ? ReadBytes(dir_ / "settings.db-wal") : "";
    const std::string shmBytes = hadWal ? ReadBytes(dir_ / "settings.db-shm") : "";

    LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_FALSE(Prefs::InMemory());

    const std::vector<fs::path> copies = DamagedCopies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    // Wrapped in EXPECT_TRUE so that a mismatch does not print two binary files.
    EXPECT_TRUE(ReadBytes(copies[0]) == damagedBytes) << "the moved file is not the damaged one, byte for byte";
    if (hadWal) {
        // A stale log left beside the fresh file would be replayed into it.
        EXPECT_TRUE(ReadBytes(copies[0].string() + "-wal") == walBytes);
        // A missing file reads as empty and also passes; what matters is that the old log is not
        // there.
        EXPECT_FALSE(ReadBytes(dir_ / "settings.db-wal") == walBytes);
        EXPECT_FALSE(ReadBytes(dir_ / "settings.db-shm") == shmBytes);
    }
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(log.Texts());
    // The trailing space makes sure the original path itself is named, since without it the text
    // would also match the start of the damaged copy's path.
    EXPECT_NE(errors[0].find(Db().string() + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(copies[0].string()), std::string::npos) << errors[0];
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << testing::PrintToString(log.Texts());

    EXPECT_FALSE(Prefs::HasKey("Key0000----------------------------------------"));
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetInt("Fresh", 1);
    Prefs::Close();
    log.Clear();
    // A second open must be silent and must not set aside another copy, which shows that the
    // replacement is a valid store.
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("Fresh"), 1);
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Texts());
    EXPECT_EQ(DamagedCopies(dir_).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, UnusableRowsAreSkippedAndTheRestKept) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("Good", 5);
    Prefs::SetFloat("Fine", 1.5f);
    Prefs::Close();
    // What a player's hand edit can leave behind.
    Sql(Db(),
        "INSERT INTO prefs VALUES ('Bool', 'bool', 1), ('Text', 'int', 'abc'), ('Huge', 'int', 1000000000000),"
        " ('Wide', 'float', 1e300), ('Blob', 'float', x'00'), ('Real', 'int', 2.5), ('WholeFloat', 'float', 2)");

    LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(log.Texts());
    // The five are Bool (unknown type), Text (not a number), Huge (beyond int), Blob (not a
    // number) and Real (2.5 as an int). Wide and WholeFloat are usable, and the whole number 2 is
    // accepted as a float.
    EXPECT_NE(warnings[0].find("5 unusable"), std::string::npos) << warnings[0];
    EXPECT_TRUE(DamagedCopies(dir_).empty());
    ExpectReads({{"Good", 5},
                 {"Fine", 1.5f},
                 {"WholeFloat", 2.0f},
                 {"Bool", std::nullopt},
                 {"Text", std::nullopt},
                 {"Huge", std::nullopt},
                 // Past float's range saturates, as infinity does, rather than vanish (a muted volume).
                 {"Wide", std::numeric_limits<float>::max()},
                 {"Blob", std::nullopt},
                 {"Real", std::nullopt}});

    // Setting a key again replaces its bad row.
    Prefs::SetInt("Bool", 1);
    Prefs::Close();
    log.Clear();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("Bool"), 1);
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    // Four, not zero: skipped rows stay in the file, and only Bool was replaced by setting it.
    EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("4 unusable"), std::string::npos);
}

struct UnwritableCase {
    const char* name;
    // Returns the data directory to open.
    std::function<fs::path(const fs::path& dir)> make;
    friend void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }
};

// Three ways in which settings.db cannot be created. They rely on the kind of file in the way
// rather than on permissions, so they also hold when the tests run as root.
const UnwritableCase kUnwritableCases[] = {
    {"UnderARegularFile",
     [](const fs::path& dir) {
         WriteBytes(dir / "file", "x");
         return dir / "file" / "data";
     }},
    {"IsARegularFile",
     [](const fs::path& dir) {
         WriteBytes(dir / "file", "x");
         return dir / "file";
     }},
    {"SettingsFileIsADirectory",
     [](const fs::path& dir) {
         fs::create_directories(dir / "data" / "settings.db");
         return dir / "data";
     }},
};

class PrefsUnwritableTest : public PrefsTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(PrefsUnwritableTest, RunsInMemoryWithOneWarning) {
    const fs::path dataDir = GetParam().make(dir_);
    LogCapture log;
    // False means that nothing will be saved, not that Prefs is unusable: the reads and writes
    // below still work in memory.
    EXPECT_FALSE(Prefs::Open(dataDir));
    EXPECT_TRUE(Prefs::InMemory());
    EXPECT_TRUE(Prefs::Path().empty());

    Prefs::SetInt("Lives", 3);
    Prefs::SetFloat("Volume", 0.25f);
    Prefs::Tick(1.0);
    Prefs::Flush();
    EXPECT_EQ(Prefs::GetInt("Lives"), 3);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.25f);
    Prefs::Close();

    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    // One warning for the whole session, so the later Tick, Flush and Close add none.
    ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(log.Texts());
    EXPECT_NE(warnings[0].find((dataDir / "settings.db").string()), std::string::npos) << warnings[0];
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(DamagedCopies(dir_).empty());
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsUnwritableTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Root writes anywhere, so the child drops to an unprivileged user first.
// A store that can be read but not written is loaded, with one warning, and
// reported as failing to save once something changes.
TEST_F(PrefsTest, ReadOnlyStoreIsLoadedAndItsChangesReportedUnsaved) {
    constexpr uid_t kNobody = 65534;
    enum class Kind { EmptyReadOnlyDir, StoreInReadOnlyDir, ReadOnlyStore };
    const fs::perms readOnlyDir = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // In the first two cases the folder is read-only; in the third the folder is writable and only
    // the file is not. Each has its own data folder, so permissions from one do not affect the
    // next.
    for (const Kind kind : {Kind::EmptyReadOnlyDir, Kind::StoreInReadOnlyDir, Kind::ReadOnlyStore}) {
        const bool withStore = kind != Kind::EmptyReadOnlyDir;
        SCOPED_TRACE(int(kind));
        const fs::path dataDir = dir_ / ("case" + std::to_string(int(kind)));
        if (withStore) {
            ASSERT_TRUE(Prefs::Open(dataDir));
            Prefs::SetInt("Lives", 3);
            Prefs::Close();
        } else {
            fs::create_directories(dataDir);
        }
        // mkdtemp makes the folder accessible to its owner only. The child's user needs the
        // execute right to pass through it to the data folder.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        if (kind == Kind::ReadOnlyStore) {
            fs::permissions(dataDir, fs::perms::all);
            fs::permissions(dataDir / "settings.db",
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        } else {
            fs::permissions(dataDir, readOnlyDir);
        }
        const int child = RunInChild([&] {
            // The group must change first, because after setuid the process no longer has the
            // right to change it. Without root the step is skipped, and the missing write
            // permission already binds the owner.
            if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 10;
            LogCapture log;
            if (Prefs::Open(dataDir)) return 11;
            if (!Prefs::InMemory()) return 12;
            if (Prefs::GetInt("Lives") != (withStore ? 3 : 0)) return 15;
            // Holds straight after opening, before any value has been set.
            if (!Prefs::SavingFails()) return 16;
            if (!Prefs::Close()) return 17;  // nothing changed, nothing lost
            // Opened again in the same process, so this round covers a change that cannot be
            // saved: now Close must return false.
            if (Prefs::Open(dataDir)) return 11;
            Prefs::SetInt("Lives", 4);
            Prefs::Tick(1.0);
            if (!Prefs::SavingFails()) return 16;
            if (Prefs::Close()) return 17;
            if (log.Count(LogLevel::Warning) != 2) return 13;  // one per open
            if (log.Count(LogLevel::Error) != 0) return 14;
            return 0;
        });
        // Gives the write permission back so that the parent can open the store and TearDown can
        // delete the folder.
        fs::permissions(dataDir, fs::perms::owner_all, fs::perm_options::add);
        if (withStore) fs::permissions(dataDir / "settings.db", fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(child, 0)
            << "10 setuid, 11 opened, 12 not in memory, 13 warnings, 14 errors, 15 not loaded, 16 saving state, "
               "17 closed as saved (or not)";
        if (withStore) {
            ASSERT_TRUE(Prefs::Open(dataDir));
            // The child's 4 never reached the file, and the stored 3 was not harmed by the
            // attempt.
            EXPECT_EQ(Prefs::GetInt("Lives"), 3);
            Prefs::Close();
        }
    }
}

// A full disk, simulated by a file size limit (which binds root too): saving
// fails and says so, the changes stay and land once there is room again.
TEST_F(PrefsTest, FullDiskKeepsChangesRetriesAndReportsThemUnsaved) {
    // The size limit and the ignored signal apply to a whole process, so they are confined to a
    // child.
    const int child = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        if (!Prefs::Open(dir_)) return 10;
        Prefs::SetInt("TotalScore", 100);
        Prefs::Flush();
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        // Only the soft limit is lowered, which lets the process raise it again later. At 512
        // bytes, writes past that offset in a file fail.
        limit.rlim_cur = 512;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 11;
        LogCapture log;
        Prefs::SetInt("TotalScore", 350);
        Prefs::Tick(1.0);
        if (!Prefs::SavingFails()) return 12;
        for (int i = 0; i < 600; ++i) Prefs::Tick(1.0 / 60.0);  // a retry, still full
        // Ten seconds of frames after the first failure must not add another error line.
        if (log.Count(LogLevel::Error) != 1) return 13;
        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_FSIZE, &limit);
        Prefs::Tick(1.0 / 60.0);
        // The frames wait out the retry delay; the loop ends as soon as saving works, and after
        // ten seconds at the latest.
        for (int i = 0; i < 600 && Prefs::SavingFails(); ++i) Prefs::Tick(1.0 / 60.0);
        if (Prefs::SavingFails()) return 14;
        if (ValueOnDisk(Db(), "TotalScore") != 350.0) return 15;
        // Full again at quitting: Close says the last change was lost.
        limit.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &limit);
        Prefs::SetInt("TotalScore", 600);
        if (Prefs::Close()) return 16;
        return 0;
    });
    EXPECT_EQ(child, 0)
        << "10 open, 11 limit, 12 not failing, 13 errors, 14 no recovery, 15 not on disk, 16 closed as saved";
    ASSERT_TRUE(Prefs::Open(dir_));
    // The 350 saved in between survives and the lost 600 leaves no trace, so the failed last write
    // did not damage the store.
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 350);
}

TEST_F(PrefsTest, DurableFlushWritesAtOnce) {
    ASSERT_TRUE(Prefs::Open(dir_));
    CommitWatcher disk(Db());
    Prefs::SetInt("TotalScore", 250);
    Prefs::SetInt("UnlockedLevels", 1);
    // Writes without waiting for a Tick, and both keys are on disk when it returns.
    Prefs::FlushDurable();
    EXPECT_TRUE(disk.Committed());
    EXPECT_EQ(Prefs::PendingWrites(), 0);
    EXPECT_EQ(ValueOnDisk(Db(), "TotalScore"), 250.0);
    EXPECT_EQ(ValueOnDisk(Db(), "UnlockedLevels"), 1.0);
    Prefs::SetFloat("Volume", 0.3f);
    Prefs::Flush();
    EXPECT_TRUE(disk.Committed());
    // Flush has already written the volume, so nothing is pending and no empty transaction is
    // made.
    Prefs::FlushDurable();  // nothing left to write
    EXPECT_FALSE(disk.Committed());
    EXPECT_TRUE(Prefs::Close());
}

}  // namespace
}  // namespace k9
