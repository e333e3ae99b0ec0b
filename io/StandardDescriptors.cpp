#include "io/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace typoran {

namespace {

std::atomic<unsigned> closedAtStart{0};  // bit fd for each one that was closed

// A descriptor that holds a number and nothing more: reading and writing
// through it fail with EBADF, as they would on the closed descriptor.
int Placeholder() {
    const int fd = ::open("/dev/null", O_PATH);
    return fd >= 0 ? fd : ::open("/", O_PATH | O_DIRECTORY);
}

}  // namespace

void OccupyClosedStandardDescriptors() {
    unsigned closed = 0;
    // In order, so that each open takes the lowest free number: the one
    // that is closed.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closed |= 1u << fd;
        const int placeholder = Placeholder();
        if (placeholder >= 0 && placeholder != fd) {
            ::dup2(placeholder, fd);
            ::close(placeholder);
        }
    }
    closedAtStart.store(closed);
}

bool WasClosedAtStart(int fd) { return fd >= 0 && fd <= 2 && (closedAtStart.load() & (1u << fd)) != 0; }

}  // namespace typoran
