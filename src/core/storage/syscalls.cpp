#include "core/storage/syscalls.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace ombrisa {
namespace {

int realOpen(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
int realFcntlLock(int fd, int command, struct flock* lock) {
    return ::fcntl(fd, command, lock);
}
int realRename(const char* from, const char* to) {
    return ::rename(from, to);
}

const StorageSyscalls kReal{realOpen, ::pwrite, ::fdatasync, realFcntlLock, ::ftruncate, ::unlink, realRename, ::fsync};
std::atomic<const StorageSyscalls*> current{&kReal};

} // namespace

const StorageSyscalls& storageSyscalls() {
    return *current.load(std::memory_order_acquire);
}

const StorageSyscalls& realStorageSyscalls() {
    return kReal;
}

void setStorageSyscalls(const StorageSyscalls* table) {
    current.store(table ? table : &kReal, std::memory_order_release);
}

bool preadAll(int fd, void* data, std::size_t size, std::int64_t offset, std::size_t& done) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool pwriteAll(int fd, const void* data, std::size_t size, std::int64_t offset) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = storageSyscalls().pwrite(fd, bytes + done, size - done,
                                                   static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace ombrisa
