#include "textfile/fileaccess.h"

#include "textfile/filename.h"
#include "textfile/unfinishedfiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TextFile {

namespace {

using Reason = FileError::Reason;
using Step = FileError::Step;

// What a file of this type is when it is not a regular file.
std::optional<Reason> notARegularFile(mode_t mode)
{
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return Reason::Folder;
    if (S_ISFIFO(mode))
        return Reason::NamedPipe;
    if (S_ISSOCK(mode))
        return Reason::Socket;
    if (S_ISCHR(mode))
        return Reason::CharacterDevice;
    if (S_ISBLK(mode))
        return Reason::BlockDevice;
    return Reason::OtherType;
}

// The status of what a name leads to through any symbolic links; nothing when there is none.
std::optional<struct stat> statusOf(const QByteArray &name)
{
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// The file a name leads to through its symbolic links, even one not created yet.
QByteArray followLinks(QByteArray name)
{
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), target, sizeof target);
        if (n <= 0 || size_t(n) == sizeof target)
            return name;
        const QByteArray link(target, n);
        const qsizetype slash = name.lastIndexOf('/');
        name = link.startsWith('/') || slash < 0 ? link : name.first(slash + 1) + link;
    }
    return name;
}

// The mode a new file gets: what the user's file-creation mask leaves of read and write for all.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Whether the user may write the file, asked as the system asks it for a write: a file its
// owner made read-only is kept, as a shell's `>` keeps it, though a new file could take its
// place; root, who may write any file, replaces it as root's `>` does.
std::optional<int> writeDenied(const QByteArray &name)
{
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0)
        return std::nullopt;
    return errno;
}

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void removeUnfinishedAndStop(int signal)
{
    const int savedErrno = errno;
    UnfinishedFiles::forEach([](const char *name) { ::unlink(name); });
    // The default action is back (SA_RESETHAND) and the signal is blocked until the handler
    // returns: raised again, it then ends the program as it would have, with its status.
    ::raise(signal);
    errno = savedErrno;
}

// Holds the stop signals off this thread while it lives: a new file and its slot come together.
class StopSignalsHeld
{
public:
    StopSignalsHeld()
    {
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signal : kStopSignals)
            sigaddset(&stops, signal);
        pthread_sigmask(SIG_BLOCK, &stops, &m_before);
    }
    ~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    StopSignalsHeld(const StopSignalsHeld &) = delete;
    StopSignalsHeld &operator=(const StopSignalsHeld &) = delete;

private:
    sigset_t m_before;
};

} // namespace

void cleanUpWhenStopped()
{
    struct sigaction action = {};
    action.sa_handler = removeUnfinishedAndStop;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : kStopSignals) {
        struct sigaction before = {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

void Descriptor::close(int fd)
{
    ::close(fd);
}

OpenedFile openForReading(const QString &fileName, Accept accept)
{
    const QByteArray name = toSystemBytes(fileName);
    // Opened without waiting, since a named pipe would wait for a writer; the type is checked on
    // what was opened, so a name swapped after any earlier look cannot make it wait either.
    const int nonBlocking = accept == Accept::RegularFiles ? O_NONBLOCK : 0;
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC | nonBlocking));
    if (!fd.isOpen()) {
        // A socket cannot be opened at all: say what it is rather than the system's bare reason.
        const int error = errno;
        if (const std::optional<struct stat> status = statusOf(name); status && accept == Accept::RegularFiles) {
            if (const std::optional<Reason> kind = notARegularFile(status->st_mode))
                return {{}, FileError{Step::Open, fileName, *kind}};
        }
        return {{}, systemFailure(Step::Open, fileName, error)};
    }
    struct stat status = {};
    if (::fstat(fd.get(), &status) != 0)
        return {{}, systemFailure(Step::Open, fileName, errno)};
    if (accept == Accept::RegularFiles) {
        if (const std::optional<Reason> kind = notARegularFile(status.st_mode))
            return {{}, FileError{Step::Open, fileName, *kind}};
    }
    return {std::move(fd), std::nullopt};
}

qsizetype readSome(int fd, char *to, qsizetype size)
{
    for (;;) {
        const ssize_t n = ::read(fd, to, size_t(std::min(size, qsizetype(1) << 30)));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            return -errno;
    }
}

int writeAll(int fd, QByteArrayView bytes)
{
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(std::min(left, qsizetype(1) << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        at += n;
        left -= n;
    }
    return 0;
}

QString errorText(int systemError)
{
    return qt_error_string(systemError);
}

int checkOpen(int fd)
{
    return ::fcntl(fd, F_GETFL) < 0 ? errno : 0;
}

int rewind(int fd)
{
    return ::lseek(fd, 0, SEEK_SET) < 0 ? errno : 0;
}

std::optional<FileError> saveRefusal(const QString &fileName)
{
    const QByteArray name = toSystemBytes(fileName);
    if (const std::optional<struct stat> status = statusOf(name)) {
        if (const std::optional<Reason> kind = notARegularFile(status->st_mode))
            return FileError{Step::Write, fileName, *kind};
        if (const std::optional<int> error = writeDenied(name))
            return systemFailure(Step::Write, fileName, *error);
    }
    return std::nullopt;
}

void FileWriter::discard()
{
    m_fd = Descriptor();
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    forgetTemporary();
}

void FileWriter::forgetTemporary()
{
    UnfinishedFiles::release(std::exchange(m_slot, -1));
    m_temporary.clear();
}

std::optional<FileError> FileWriter::open(Accept accept)
{
    m_target = followLinks(toSystemBytes(m_fileName));
    const std::optional<struct stat> old = statusOf(m_target);
    if (old) {
        if (const std::optional<Reason> kind = notARegularFile(old->st_mode)) {
            if (accept == Accept::RegularFiles || *kind == Reason::Folder)
                return FileError{Step::Write, m_fileName, *kind};
            // A device or pipe cannot be replaced: it takes the bytes as they come.
            m_fd = Descriptor(::open(m_target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
            if (!m_fd.isOpen())
                return writeFailure(errno);
            return std::nullopt;
        }
    }
    if (old) {
        if (const std::optional<int> error = writeDenied(m_target))
            return writeFailure(*error);
    }
    {
        const StopSignalsHeld held;
        m_temporary = m_target + ".XXXXXX";
        m_fd = Descriptor(::mkostemp(m_temporary.data(), O_CLOEXEC));
        if (!m_fd.isOpen()) {
            const int error = errno;
            m_temporary.clear();
            return writeFailure(error);
        }
        m_slot = UnfinishedFiles::claim(m_temporary.constData());
    }
    // The new file takes the old one's mode, owner and group, or its group alone, as far as the
    // system permits; otherwise it belongs to whoever saves it.
    if (old) {
        if (::fchown(m_fd.get(), old->st_uid, old->st_gid) != 0)
            std::ignore = ::fchown(m_fd.get(), uid_t(-1), old->st_gid);
    }
    if (::fchmod(m_fd.get(), old ? old->st_mode & 07777 : newFileMode()) != 0) {
        const int error = errno;
        discard();
        return writeFailure(error);
    }
    return std::nullopt;
}

std::optional<FileError> FileWriter::commit()
{
    if (m_temporary.isEmpty()) { // a device or pipe
        m_fd = Descriptor();
        return std::nullopt;
    }
    const int fd = m_fd.release();
    int error = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        discard();
        return writeFailure(error);
    }
    if (::rename(m_temporary.constData(), m_target.constData()) != 0) {
        const int error = errno;
        discard();
        return writeFailure(error);
    }
    forgetTemporary();
    return std::nullopt;
}

QString scratchFolder()
{
    // QDir::tempPath() is empty when the folder does not exist, which a failure must still name.
    const QString folder = QDir::tempPath();
    return folder.isEmpty() ? QDir::cleanPath(QFile::decodeName(qgetenv("TMPDIR"))) : folder;
}

OpenedFile openScratchFile()
{
    const QString folder = scratchFolder();
    const QByteArray name = toSystemBytes(folder);
    Descriptor fd(::open(name.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (!fd.isOpen() && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system without unnamed files: the name goes at once.
        QByteArray pattern = name + "/murmelot-XXXXXX";
        fd = Descriptor(::mkostemp(pattern.data(), O_CLOEXEC));
        if (fd.isOpen())
            ::unlink(pattern.constData());
    }
    if (!fd.isOpen())
        return {{}, systemFailure(Step::Open, folder, errno)};
    return {std::move(fd), std::nullopt};
}

} // namespace TextFile
