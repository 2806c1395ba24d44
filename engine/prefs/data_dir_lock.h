#pragma once
// One game per data folder: two games writing one store each believe their own
// progress and one loses it. The lock is an advisory flock on DATA_DIR/k9patrol.lock,
// held for the process's life and dropped by the kernel when it ends, so a
// crashed or killed game never leaves a stale lock behind.
#include <filesystem>
#include <string>

namespace k9 {

class DataDirLock {
public:
    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    enum class Result { Locked, HeldByAnother, Unavailable };
    // Unavailable: the lock file cannot be made (a read-only folder); the game
    // may still run, as nothing it could write there would be kept anyway.
    Result Acquire(const std::filesystem::path& dataDir, std::string* why = nullptr);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace k9
