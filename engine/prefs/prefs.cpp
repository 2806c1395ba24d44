#include "engine/prefs/prefs.h"

#include <cstring>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace k9 {
namespace fs = std::filesystem;
namespace {

constexpr const char* kFileName = "settings.db";
constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
// Bumped when the table layout changes; writing it on open also proves the
// file is writable before the game relies on it.
constexpr int kSchemaVersion = 1;
constexpr double kFlushInterval = 0.25;
// A second game instance holding the lock stalls a flush by at most this long;
// after a failed flush Tick waits kRetryDelay before trying again, so an
// outage costs a frame every few seconds rather than every frame.
constexpr int kBusyTimeoutMs = 50;
constexpr double kRetryDelay = 5.0;
constexpr size_t kBadRowsNamed = 5;

enum class ValueType : std::uint8_t { Int, Float };

struct Entry {
    ValueType type = ValueType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    bool dirty = false;
};

using Map = std::unordered_map<std::string, Entry>;

struct Store {
    Map values;
    // Map nodes never move and keys are never erased, so pointers stay valid.
    std::vector<Map::value_type*> dirty;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    fs::path path;
    double sinceFlush = 0.0;
    bool flushFailing = false;
    bool warnedNaN = false;
    // Fell back to memory from a file that was meant to be used.
    bool fellBack = false;
    bool changedSinceFallBack = false;
};

Store& State() {
    static Store store;
    return store;
}

enum class OpenStatus { Ok, Damaged, Unusable };

struct OpenResult {
    OpenStatus status = OpenStatus::Ok;
    std::string reason;
};

// The bytes on disk are not a settings file, as opposed to a file we cannot
// reach or write; only the first kind is moved aside.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

OpenResult Failure(sqlite3* db, int rc, const char* what) {
    std::string reason = fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return {IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Unusable, std::move(reason)};
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return rc_ == SQLITE_OK; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() {
        if (rc_ == SQLITE_OK || rc_ == SQLITE_ROW) rc_ = sqlite3_step(stmt_);
        return rc_;
    }
    int Code() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }
    std::string Text(int column) const {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

int StepAndReset(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

// Why a row cannot be used, or nothing when it can; fills the entry.
std::optional<std::string> ReadRow(const Statement& rows, std::string& key, Entry& entry) {
    sqlite3_stmt* stmt = rows.Get();
    if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) return "null key";
    key = rows.Text(0);
    const std::string type = rows.Text(1);
    const int valueType = sqlite3_column_type(stmt, 2);
    if (type == kTypeInt) {
        if (valueType != SQLITE_INTEGER) return "int row without an integer value";
        const sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return "int value out of range";
        entry.type = ValueType::Int;
        entry.intValue = static_cast<int>(value);
        return std::nullopt;
    }
    if (type == kTypeFloat) {
        if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return "float row without a number";
        double value = sqlite3_column_double(stmt, 2);
        // Beyond float's range it saturates, as infinity already does, so a
        // huge volume reads as loud rather than as a missing key (muted).
        constexpr double kFloatMax = std::numeric_limits<float>::max();
        if (std::isfinite(value)) value = std::clamp(value, -kFloatMax, kFloatMax);
        entry.type = ValueType::Float;
        entry.floatValue = static_cast<float>(value);
        return std::nullopt;
    }
    return fmt::format("unknown type {:?}", type);
}

// Reads every usable row; unusable rows are named in one warning and skipped,
// since one hand-edited line should not cost the player every other setting.
OpenResult LoadRows(sqlite3* db, const fs::path& path, Map& values) {
    Statement rows(db, "SELECT key, type, value FROM prefs");
    if (!rows.Prepared()) return Failure(db, rows.Code(), "reading settings");
    std::vector<std::string> bad;
    size_t badCount = 0;
    while (rows.Step() == SQLITE_ROW) {
        std::string key;
        Entry entry;
        if (auto why = ReadRow(rows, key, entry)) {
            if (bad.size() < kBadRowsNamed) bad.push_back(fmt::format("{:?} ({})", key, *why));
            ++badCount;
            continue;
        }
        values[std::move(key)] = entry;
    }
    if (rows.Code() != SQLITE_DONE) return Failure(db, rows.Code(), "reading settings");
    if (badCount > 0) {
        Log::Warning("Prefs: skipped {} unusable row(s) in {}: {}{}", badCount, path.string(), fmt::join(bad, ", "),
                     badCount > bad.size() ? ", ..." : "");
    }
    return {};
}

// Whether the file is ours, an empty one we may claim, or damage.
OpenResult CheckSchema(sqlite3* db, bool& needsTable) {
    needsTable = false;
    Statement columns(db, "PRAGMA table_info(prefs)");
    bool hasKey = false, hasType = false, hasValue = false;
    int pkColumns = 0, columnCount = 0;
    while (columns.Step() == SQLITE_ROW) {
        ++columnCount;
        const std::string name = columns.Text(1);
        const bool pk = sqlite3_column_int(columns.Get(), 5) != 0;
        pkColumns += pk;
        hasKey |= name == "key" && pk;
        hasType |= name == "type";
        hasValue |= name == "value";
    }
    if (columns.Code() != SQLITE_DONE) return Failure(db, columns.Code(), "reading the schema");
    if (columnCount > 0) {
        if (hasKey && hasType && hasValue && pkColumns == 1) return {};
        return {OpenStatus::Damaged, "table prefs has the wrong columns"};
    }

    Statement tables(db, "SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'");
    if (tables.Step() != SQLITE_ROW) return Failure(db, tables.Code(), "reading the schema");
    if (sqlite3_column_int(tables.Get(), 0) > 0) return {OpenStatus::Damaged, "a database without a prefs table"};
    needsTable = true;
    return {};
}

void FinalizeStatements(Store& s) {
    for (sqlite3_stmt** stmt : {&s.upsert, &s.begin, &s.commit, &s.rollback}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

OpenResult TryOpenConnection(sqlite3* db, const fs::path& path, Store& s, Map& values) {
    if (sqlite3_db_readonly(db, "main") == 1) return {OpenStatus::Unusable, "the file is read-only"};
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is judged ours, closing must not checkpoint a WAL into it
    // or delete that WAL: a damaged set is moved aside untouched.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    {
        Statement check(db, "PRAGMA quick_check(1)");
        if (!check.Prepared() || check.Step() != SQLITE_ROW) return Failure(db, check.Code(), "checking the file");
        const std::string verdict = check.Text(0);
        if (verdict != "ok") return {OpenStatus::Damaged, "integrity check: " + verdict};
    }
    bool needsTable = false;
    if (OpenResult schema = CheckSchema(db, needsTable); schema.status != OpenStatus::Ok) return schema;
    if (!needsTable) {
        if (OpenResult load = LoadRows(db, path, values); load.status != OpenStatus::Ok) return load;
    }

    // Nothing above wrote to the file; from here on it is ours.
    {
        // WAL keeps the file whole when the game is killed mid-write; a file
        // system without shared memory stays on the rollback journal, which is
        // slower but just as safe.
        Statement wal(db, "PRAGMA journal_mode=WAL");
        if (wal.Step() != SQLITE_ROW) return Failure(db, wal.Code(), "setting the journal mode");
        if (wal.Text(0) != "wal") Log::Info("Prefs: {} stays in journal mode {}", path.string(), wal.Text(0));
    }
    int rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "setting synchronous mode");
    // A settings store is a few pages: a log this small after each checkpoint
    // keeps a nearly full disk from being filled by the log of it.
    sqlite3_exec(db, "PRAGMA journal_size_limit=65536", nullptr, nullptr, nullptr);
    if (needsTable) {
        // No declared type on value, so SQLite keeps each value's storage class.
        const char* create =
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID";
        rc = sqlite3_exec(db, create, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Failure(db, rc, "creating the settings table");
    }
    const std::string version = fmt::format("PRAGMA user_version={}", kSchemaVersion);
    rc = sqlite3_exec(db, version.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "writing the file");

    const char* upsert =
        "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&s.upsert, upsert}, {&s.begin, "BEGIN IMMEDIATE"}, {&s.commit, "COMMIT"}, {&s.rollback, "ROLLBACK"}};
    for (auto [stmt, sql] : statements) {
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            FinalizeStatements(s);
            // The columns passed the check, so a statement that does not
            // compile means the table is not what it claims to be.
            OpenResult result = Failure(db, rc, "preparing statements");
            if ((rc & 0xff) == SQLITE_ERROR) result.status = OpenStatus::Damaged;
            return result;
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

OpenResult TryOpen(const fs::path& path) {
    Store& s = State();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        OpenResult result = Failure(db, rc, "opening");
        result.status = OpenStatus::Unusable;
        sqlite3_close_v2(db);
        return result;
    }
    Map values;
    OpenResult result = TryOpenConnection(db, path, s, values);
    if (result.status != OpenStatus::Ok) {
        sqlite3_close_v2(db);
        return result;
    }
    s.db = db;
    s.path = path;
    s.values = std::move(values);
    return result;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Keeps the damaged file for a bug report; its -wal and -shm go with it so a
// stale log can never be replayed into the fresh store.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = fmt::format("{}-{}", base, n);
    fs::rename(file, target, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, target.string() + suffix, ec);
        if (ec) fs::remove(side, ec);
    }
    return target;
}

// Reads the rows of a file the game may not write: read-only, and when its
// journal files cannot be made either (a read-only folder), as immutable.
std::optional<Map> LoadReadOnly(const fs::path& file) {
    std::error_code ec;
    // An empty file holds no progress to load.
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return std::nullopt;
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02x}", int(c));
        else uri += c;
    }
    for (const std::string& name : {file.string(), uri + "?immutable=1"}) {
        sqlite3* db = nullptr;
        Map values;
        const int flags = SQLITE_OPEN_READONLY | (name == file.string() ? 0 : SQLITE_OPEN_URI);
        bool ok = sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK;
        bool needsTable = false;
        if (ok) {
            Statement check(db, "PRAGMA quick_check(1)");
            ok = check.Prepared() && check.Step() == SQLITE_ROW && check.Text(0) == "ok";
        }
        ok = ok && CheckSchema(db, needsTable).status == OpenStatus::Ok;
        ok = ok && (needsTable || LoadRows(db, file, values).status == OpenStatus::Ok);
        sqlite3_close_v2(db);
        if (ok) return values;
    }
    return std::nullopt;
}

bool FallBack(const fs::path& file, const std::string& reason) {
    Store& s = State();
    s.fellBack = true;
    if (std::optional<Map> values = LoadReadOnly(file)) {
        s.values = std::move(*values);
        Log::Warning("Prefs: {} can be read but not written ({}); progress is loaded, but changes will not be kept",
                     file.string(), reason);
        return false;
    }
    Log::Warning("Prefs: cannot use {} ({}); settings will last only until the game quits", file.string(), reason);
    return false;
}

bool SameValue(const Entry& e, ValueType type, int intValue, float floatValue) {
    if (e.type != type) return false;
    if (type == ValueType::Int) return e.intValue == intValue;
    // Bitwise, so 0.0 and -0.0 count as different values.
    return std::memcmp(&e.floatValue, &floatValue, sizeof floatValue) == 0;
}

void Put(const std::string& key, ValueType type, int intValue, float floatValue) {
    Store& s = State();
    auto [it, inserted] = s.values.try_emplace(key);
    Entry& e = it->second;
    if (!inserted && SameValue(e, type, intValue, floatValue)) return;
    e.type = type;
    e.intValue = intValue;
    e.floatValue = floatValue;
    if (s.fellBack) s.changedSinceFallBack = true;
    if (s.db && !e.dirty) {
        e.dirty = true;
        s.dirty.push_back(&*it);
    }
}

const Entry* Find(const std::string& key) {
    const Map& values = State().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

}  // namespace

int Prefs::GetInt(const std::string& key) {
    const Entry* e = Find(key);
    return e && e->type == ValueType::Int ? e->intValue : 0;
}

float Prefs::GetFloat(const std::string& key) {
    const Entry* e = Find(key);
    return e && e->type == ValueType::Float ? e->floatValue : 0.0f;
}

void Prefs::SetInt(const std::string& key, int value) { Put(key, ValueType::Int, value, 0.0f); }

void Prefs::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        Store& s = State();
        if (!s.warnedNaN) Log::Warning("Prefs: ignored NaN for {:?}; later NaN writes are dropped silently", key);
        s.warnedNaN = true;
        return;
    }
    Put(key, ValueType::Float, 0, value);
}

bool Prefs::HasKey(const std::string& key) { return Find(key) != nullptr; }

bool Prefs::Open(const fs::path& dataDir) {
    Close();
    const fs::path file = dataDir / kFileName;
    std::error_code ec;
    if (!dataDir.empty()) fs::create_directories(dataDir, ec);
    if (ec) return FallBack(file, "cannot create the data directory: " + ec.message());

    OpenResult result = TryOpen(file);
    if (result.status == OpenStatus::Damaged) {
        std::string why;
        const std::optional<fs::path> moved = MoveAside(file, why);
        if (!moved) {
            Log::Error(
                "Prefs: {} is damaged ({}) and could not be moved aside ({}); settings will last only until "
                "the game quits",
                file.string(), result.reason, why);
            State().fellBack = true;
            return false;
        }
        Log::Error("Prefs: {} was damaged ({}); moved it to {} and started with default settings", file.string(),
                   result.reason, moved->string());
        result = TryOpen(file);
    }
    if (result.status != OpenStatus::Ok) return FallBack(file, result.reason);
    return true;
}

void Prefs::OpenInMemory() { Close(); }

void Prefs::Tick(double realSeconds) {
    Store& s = State();
    if (std::isfinite(realSeconds) && realSeconds > 0.0) s.sinceFlush += realSeconds;
    // The epsilon lets fifteen 1/60 s steps count as a quarter second.
    if (!s.dirty.empty() && s.sinceFlush >= kFlushInterval - 1e-9) Flush();
}

namespace {

// One transaction with every dirty key; false (rolled back) when it failed.
bool TryFlush(Store& s, std::string& reason) {
    bool ok = StepAndReset(s.begin) == SQLITE_DONE;
    for (size_t i = 0; ok && i < s.dirty.size(); ++i) {
        const auto& [key, entry] = *s.dirty[i];
        sqlite3_bind_text(s.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (entry.type == ValueType::Int) {
            sqlite3_bind_text(s.upsert, 2, kTypeInt, -1, SQLITE_STATIC);
            sqlite3_bind_int(s.upsert, 3, entry.intValue);
        } else {
            sqlite3_bind_text(s.upsert, 2, kTypeFloat, -1, SQLITE_STATIC);
            sqlite3_bind_double(s.upsert, 3, entry.floatValue);
        }
        ok = StepAndReset(s.upsert) == SQLITE_DONE;
    }
    if (ok) ok = StepAndReset(s.commit) == SQLITE_DONE;
    if (ok) return true;
    reason = sqlite3_errmsg(s.db);
    if (!sqlite3_get_autocommit(s.db)) StepAndReset(s.rollback);
    return false;
}

void FlushStore(Store& s) {
    s.sinceFlush = 0.0;
    if (!s.db || s.dirty.empty()) return;

    std::string reason;
    bool ok = TryFlush(s, reason);
    const int code = sqlite3_errcode(s.db) & 0xff;
    if (!ok && (code == SQLITE_FULL || code == SQLITE_IOERR)) {
        // Progress matters more than old log lines and the write-ahead log may
        // hold most of the space the disk had: drop the first, fold the second
        // into the file and cut it to nothing, then try once more.
        Log::DropOlderFile();
        sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        ok = TryFlush(s, reason);
    }
    if (!ok) {
        // Keys stay dirty for the next try; one line per outage, not per frame.
        if (!s.flushFailing) {
            Log::Error("Prefs: could not save {} setting(s) to {}: {}; will retry", s.dirty.size(), s.path.string(),
                       reason);
        }
        s.flushFailing = true;
        s.sinceFlush = -kRetryDelay;
        return;
    }
    if (s.flushFailing) Log::Info("Prefs: saving to {} works again", s.path.string());
    s.flushFailing = false;
    for (auto* item : s.dirty) item->second.dirty = false;
    s.dirty.clear();
}

}  // namespace

void Prefs::Flush() { FlushStore(State()); }

void Prefs::FlushDurable() {
    Store& s = State();
    if (!s.db || s.dirty.empty()) return;
    // FULL syncs the write-ahead log at this commit; NORMAL would leave it to
    // the next checkpoint.
    sqlite3_exec(s.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    FlushStore(s);
    sqlite3_exec(s.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

bool Prefs::SavingFails() {
    const Store& s = State();
    return (s.flushFailing && !s.dirty.empty()) || s.fellBack;
}

bool Prefs::Close() {
    Store& s = State();
    bool saved = !(s.fellBack && s.changedSinceFallBack);
    if (s.db) {
        Flush();
        saved = s.dirty.empty();
        if (!saved) {
            Log::Error("Prefs: {} setting(s) changed in this run could not be saved to {}", s.dirty.size(),
                       s.path.string());
        }
        FinalizeStatements(s);
        sqlite3_close_v2(s.db);
    }
    s = Store{};
    return saved;
}

bool Prefs::InMemory() { return State().db == nullptr; }

fs::path Prefs::Path() { return State().path; }

int Prefs::PendingWrites() { return static_cast<int>(State().dirty.size()); }

}  // namespace k9
