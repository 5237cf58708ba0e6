// The file layer on Windows: the same descriptors as on Linux, from the C runtime, always in
// binary mode so that no byte is translated, and names handed to the system as UTF-16.
#include "textfile/fileaccess.h"

#include "textfile/unfinishedfiles.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace TextFile {

namespace {

using Reason = FileError::Reason;
using Step = FileError::Step;

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

// The C runtime's reasons for the system's errors that a file operation meets.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return ENOENT;
    default:
        return EIO;
    }
}

// The whole path of a name, from the current folder; the name itself if the system cannot tell.
QString fullPath(const QString &fileName)
{
    wchar_t path[32768];
    const DWORD length = GetFullPathNameW(wide(fileName), DWORD(std::size(path)), path, nullptr);
    return length > 0 && length < std::size(path) ? QString::fromWCharArray(path, int(length)) : fileName;
}

// What a name leads to, when it leads to anything: a folder, a device or pipe, or a disk file.
struct Kind
{
    bool exists = false;
    bool folder = false;
    DWORD attributes = 0; // of a file: read-only, hidden, system, archive and the like
    DWORD fileType = FILE_TYPE_DISK;
};

Kind kindOf(const QString &fileName)
{
    Kind kind;
    const DWORD attributes = GetFileAttributesW(wide(fileName));
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        kind.exists = true;
        kind.folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
        kind.attributes = attributes;
    }
    if (kind.folder)
        return kind;
    // Devices (NUL, CON, COM1) and named pipes have no attributes of a file; only the handle tells.
    const HANDLE handle = CreateFileW(wide(fileName), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        kind.exists = true;
        kind.fileType = GetFileType(handle);
        CloseHandle(handle);
    }
    return kind;
}

std::optional<Reason> notARegularFile(DWORD fileType)
{
    switch (fileType) {
    case FILE_TYPE_DISK:
        return std::nullopt;
    case FILE_TYPE_PIPE:
        return Reason::NamedPipe;
    case FILE_TYPE_CHAR:
        return Reason::CharacterDevice;
    default:
        return Reason::OtherType;
    }
}

// Held while a writer's new file and its slot come or go together, and by a stop for good.
SRWLOCK g_writersLock = SRWLOCK_INIT;

class WritersLocked
{
public:
    WritersLocked() { AcquireSRWLockExclusive(&g_writersLock); }
    ~WritersLocked() { ReleaseSRWLockExclusive(&g_writersLock); }
    WritersLocked(const WritersLocked &) = delete;
    WritersLocked &operator=(const WritersLocked &) = delete;
};

// A new file named `stem` and a unique ending, that no file has yet, opened by this process alone.
// Others may delete it while it is open, so that a stop can take it away at once.
Descriptor createUnique(const QString &stem, DWORD access, DWORD attributes, QString *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = stem
            + QStringLiteral(".%1%2.tmp")
                  .arg(GetCurrentProcessId(), 0, 16)
                  .arg(quint64(GetTickCount64()) * 100 + quint64(attempt), 0, 16);
        const HANDLE handle =
            CreateFileW(wide(*name), access, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, attributes, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (const DWORD error = GetLastError(); error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                errno = errnoOf(error);
                return Descriptor();
            }
            continue;
        }
        Descriptor fd(_open_osfhandle(intptr_t(handle), _O_BINARY));
        if (!fd.isOpen())
            CloseHandle(handle);
        return fd;
    }
    errno = EEXIST;
    return Descriptor();
}

// A console's Ctrl+C, Ctrl+Break, closing the console, logging off and shutting down call this on
// a thread of its own while the program goes on. It takes the lock that a new file and its slot
// come and go under, and keeps it: no writer gets further than that, and once the unfinished files
// are gone, the next handler, the system's, ends the program as it would have. A Ctrl+C the
// program was started to ignore never gets here.
BOOL WINAPI removeUnfinishedAndStop(DWORD)
{
    AcquireSRWLockExclusive(&g_writersLock);
    UnfinishedFiles::forEach([](const char *name) {
        wchar_t wideName[32768];
        if (MultiByteToWideChar(CP_UTF8, 0, name, -1, wideName, int(std::size(wideName))) > 0)
            DeleteFileW(wideName);
    });
    return FALSE;
}

} // namespace

void cleanUpWhenStopped()
{
    SetConsoleCtrlHandler(removeUnfinishedAndStop, TRUE);
}

void Descriptor::close(int fd)
{
    _close(fd);
}

OpenedFile openForReading(const QString &fileName, Accept accept)
{
    const Kind kind = kindOf(fileName);
    if (kind.folder)
        return {{}, FileError{Step::Open, fileName, Reason::Folder}};
    if (accept == Accept::RegularFiles && kind.exists) {
        if (const std::optional<Reason> other = notARegularFile(kind.fileType))
            return {{}, FileError{Step::Open, fileName, *other}};
    }
    // Shared for deleting too, so that the file can be replaced while it is read, as a save of
    // a file onto itself does.
    const HANDLE handle =
        CreateFileW(wide(fileName), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {{}, systemFailure(Step::Open, fileName, errnoOf(GetLastError()))};
    Descriptor fd(_open_osfhandle(intptr_t(handle), _O_RDONLY | _O_BINARY));
    if (!fd.isOpen()) {
        const int error = errno;
        CloseHandle(handle);
        return {{}, systemFailure(Step::Open, fileName, error)};
    }
    return {std::move(fd), std::nullopt};
}

qsizetype readSome(int fd, char *to, qsizetype size)
{
    const int n = _read(fd, to, unsigned(std::min(size, qsizetype(1) << 30)));
    if (n >= 0)
        return n;
    // A pipe whose writer has gone is the end of the input, as on Linux.
    return errno == EPIPE ? 0 : -errno;
}

int writeAll(int fd, QByteArrayView bytes)
{
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const int n = _write(fd, at, unsigned(std::min(left, qsizetype(1) << 30)));
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        at += n;
        left -= n;
    }
    return 0;
}

QString errorText(int systemError)
{
    return QString::fromLocal8Bit(std::strerror(systemError));
}

int checkOpen(int fd)
{
    return _get_osfhandle(fd) == intptr_t(INVALID_HANDLE_VALUE) ? EBADF : 0;
}

int rewind(int fd)
{
    return _lseeki64(fd, 0, SEEK_SET) < 0 ? errno : 0;
}

std::optional<FileError> saveRefusal(const QString &fileName)
{
    const Kind kind = kindOf(fileName);
    if (kind.folder)
        return FileError{Step::Write, fileName, Reason::Folder};
    if (kind.exists) {
        if (const std::optional<Reason> other = notARegularFile(kind.fileType))
            return FileError{Step::Write, fileName, *other};
    }
    return std::nullopt;
}

void FileWriter::discard()
{
    m_fd = Descriptor();
    if (!m_temporary.isEmpty())
        _wunlink(wide(QString::fromUtf8(m_temporary)));
    forgetTemporary();
}

void FileWriter::forgetTemporary()
{
    const WritersLocked locked;
    UnfinishedFiles::release(std::exchange(m_slot, -1));
    m_temporary.clear();
}

std::optional<FileError> FileWriter::open(Accept accept)
{
    // Windows names lead to their file without links to follow: the target is the name, made
    // whole, so that a change of folder cannot move it and ReplaceFileW finds the folder to put
    // the old file aside in (Wine's does not for a name without one).
    m_target = fullPath(m_fileName).toUtf8();
    const Kind old = kindOf(m_fileName);
    if (old.folder)
        return FileError{Step::Write, m_fileName, Reason::Folder};
    if (old.exists) {
        if (const std::optional<Reason> other = notARegularFile(old.fileType)) {
            if (accept == Accept::RegularFiles)
                return FileError{Step::Write, m_fileName, *other};
            // A device or pipe cannot be replaced: it takes the bytes as they come.
            m_fd = Descriptor(_wopen(wide(m_fileName), _O_WRONLY | _O_BINARY | _O_NOINHERIT));
            if (!m_fd.isOpen())
                return writeFailure(errno);
            return std::nullopt;
        }
        // A read-only file is one its owner does not want changed, and Windows would refuse
        // only at the end, after all was written.
        if (old.attributes & FILE_ATTRIBUTE_READONLY)
            return writeFailure(EACCES);
    }
    const WritersLocked locked;
    QString temporary;
    m_fd = createUnique(QString::fromUtf8(m_target), GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL, &temporary);
    if (!m_fd.isOpen())
        return writeFailure(errno);
    m_temporary = temporary.toUtf8();
    m_slot = UnfinishedFiles::claim(m_temporary.constData());
    // The new file takes the old one's attributes, as a save on Linux keeps the mode, whichever
    // way it is put in place (ReplaceFileW keeps them too, where it works).
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
        | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (old.exists && (old.attributes & kKept) != 0)
        SetFileAttributesW(wide(temporary), old.attributes & kKept);
    return std::nullopt;
}

std::optional<FileError> FileWriter::commit()
{
    if (m_temporary.isEmpty()) { // a device or pipe
        m_fd = Descriptor();
        return std::nullopt;
    }
    const int fd = m_fd.release();
    int error = _commit(fd) == 0 ? 0 : errno;
    if (_close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        discard();
        return writeFailure(error);
    }
    const QString temporary = QString::fromUtf8(m_temporary);
    const QString target = QString::fromUtf8(m_target);
    // ReplaceFileW keeps the old file's attributes, security and streams, as a save on Linux keeps
    // its mode and owner; a name not taken yet, or a file system without it, gets a plain move.
    const bool replaced =
        ReplaceFileW(wide(target), wide(temporary), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
        || MoveFileExW(wide(temporary), wide(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced) {
        const int moveError = errnoOf(GetLastError());
        discard();
        return writeFailure(moveError);
    }
    forgetTemporary();
    return std::nullopt;
}

QString scratchFolder()
{
    return QDir::toNativeSeparators(QDir::tempPath());
}

OpenedFile openScratchFile()
{
    // Deleted by the system when its last handle closes, however the process ends.
    const QString folder = scratchFolder();
    QString name;
    Descriptor fd = createUnique(folder + QStringLiteral("\\murmelot"), GENERIC_READ | GENERIC_WRITE,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, &name);
    if (!fd.isOpen())
        return {{}, systemFailure(Step::Open, folder, errno)};
    return {std::move(fd), std::nullopt};
}

} // namespace TextFile
