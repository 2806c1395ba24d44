// settings.db: a store file of any bytes, or a store of any rows, opens without
// a crash; what is read is typed and usable.
//   first byte 'R': the rest is rows, "key\ttype\tvalue" a line, the value
//     stored as an integer, a real, a text or a blob by its first character
//     (i, f, t, b; anything else: NULL);
//   anything else: the whole input is the file.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/prefs.h"
#include "tests/fuzz/fuzz_common.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Dir() {
    // Memory-backed where there is one: every run writes and syncs a store.
    std::error_code ec;
    static const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    static const fs::path dir = base / ("k9_prefs_fuzz_" + std::to_string(getpid()));
    return dir;
}

void WriteRows(const fs::path& db, const std::string& rows) {
    sqlite3* h = nullptr;
    if (sqlite3_open(db.string().c_str(), &h) != SQLITE_OK) return;
    sqlite3_exec(h,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // OR REPLACE and no NOT NULL on value in practice: the fuzzer tries every kind.
    sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
        const size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) continue;
        const std::string key = line.substr(0, a), type = line.substr(a + 1, b - a - 1), value = line.substr(b + 1);
        sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, type.data(), int(type.size()), SQLITE_TRANSIENT);
        const std::string rest = value.empty() ? "" : value.substr(1);
        switch (value.empty() ? '\0' : value[0]) {
            case 'i': sqlite3_bind_int64(insert, 3, std::strtoll(rest.c_str(), nullptr, 10)); break;
            case 'f': sqlite3_bind_double(insert, 3, std::strtod(rest.c_str(), nullptr)); break;
            case 't': sqlite3_bind_text(insert, 3, rest.data(), int(rest.size()), SQLITE_TRANSIENT); break;
            case 'b': sqlite3_bind_blob(insert, 3, rest.data(), int(rest.size()), SQLITE_TRANSIENT); break;
            default: sqlite3_bind_null(insert, 3); break;
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::error_code ec;
    fs::remove_all(Dir(), ec);
    fs::create_directories(Dir(), ec);
    const fs::path db = Dir() / "settings.db";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && bytes[0] == 'R') {
        WriteRows(db, bytes.substr(1));
    } else {
        std::ofstream(db, std::ios::binary) << bytes;
    }
    k9::Prefs::Open(Dir());
    // Every key a hand edit could leave reads as its type's value, never garbage.
    for (const char* key : {"Volume", "Music", "TotalScore", "UnlockedLevels", "a", ""}) {
        const float f = k9::Prefs::GetFloat(key);
        fuzz::Require(!std::isnan(f), "no NaN read");
        (void)k9::Prefs::GetInt(key);
    }
    k9::Prefs::SetInt("TotalScore", 5);
    k9::Prefs::Close();
    return 0;
}
