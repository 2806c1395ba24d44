/*
 * Takes and drops the folder's lock through one file descriptor, which is stored only once the
 * lock is held.
 */
#include "engine/prefs/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace k9 {

DataDirLock::~DataDirLock() { Release(); }

DataDirLock::Result DataDirLock::Acquire(const std::filesystem::path& dataDir, std::string* why) {
    // An flock belongs to the open file, so without this a second Acquire would collide with the
    // object's own lock and report HeldByAnother.
    Release();
    const std::filesystem::path file = dataDir / "k9patrol.lock";
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A read-only folder may still hold the file; a read-only descriptor locks too.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = file.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno and so change the result chosen below.
        const int error = errno;
        ::close(fd);
        if (why) *why = file.string() + ": " + std::strerror(error);
        return error == EWOULDBLOCK ? Result::HeldByAnother : Result::Unavailable;
    }
    fd_ = fd;
    return Result::Locked;
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the flock
    fd_ = -1;
}

}  // namespace k9
