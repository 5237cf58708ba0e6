#include "cli/console.h"

#include "textfile/filename.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Console {

void reserveStandardStreams()
{
    // Each stream found closed is opened on /dev/null the wrong way round, so that using it fails
    // with EBADF as using the closed stream would; the lowest free number is the one taken.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    }
}

QStringList arguments(int argc, char **argv)
{
    // Held so that each comes back as the very bytes given, a message or a file name alike.
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words += TextFile::fromSystemBytes(argv[i]);
    return words;
}

} // namespace Console
