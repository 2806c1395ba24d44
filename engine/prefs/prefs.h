#pragma once
// Saved settings: a map from a case-sensitive key to an int or a float.
// Reads and writes touch memory only; changed keys reach DATA_DIR/settings.db
// in one SQLite transaction from Tick (a few times a second), Flush and Close,
// so a slider written every frame costs nothing on disk.
// Main thread only.
#include <filesystem>
#include <string>

namespace k9 {

class Prefs {
public:
    // An absent key, or one stored as the other type, reads 0.
    static int GetInt(const std::string& key);
    static float GetFloat(const std::string& key);
    static void SetInt(const std::string& key, int value);
    // NaN cannot be stored in the file, so it is dropped with a warning.
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);

    // Opens or creates dataDir/settings.db, closing any store already open.
    // A damaged file is moved aside and a fresh one started. Returns false
    // when the store fell back to memory because the file cannot be written;
    // a file that can still be read is loaded first (one warning says that
    // changes will not be kept).
    static bool Open(const std::filesystem::path& dataDir);
    static void OpenInMemory();
    // Called once per frame with the real (unscaled) frame step.
    static void Tick(double realSeconds);
    // Writes the dirty keys now, in one transaction.
    static void Flush();
    // The same, synced to the disk before it returns, so a power cut right
    // after cannot take it back: for progress (a win, a purchase, an unlock).
    // Every other write keeps the cheap write-behind.
    static void FlushDurable();
    // Flushes and closes; afterwards the store is empty and in memory.
    // Returns false when changes made since Open never reached the disk.
    static bool Close();
    static bool InMemory();
    // True while changes cannot be kept: saving fails (a full disk; until a
    // retry works), or the file could not be opened for writing (a read-only
    // file or folder). False for a store in memory by choice (OpenInMemory).
    static bool SavingFails();
    // The settings file, or an empty path while in memory.
    static std::filesystem::path Path();

    // Changed keys waiting for the next flush; 0 once everything set is on disk.
    static int PendingWrites();
};

}  // namespace k9
