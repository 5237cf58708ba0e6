#pragma once

#include "textfile/fileerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <utility>

struct stat;

// Reading and replacing files by name, the one way both front ends do it. Names are passed to the
// system as bytes through toSystemBytes().
namespace TextFile {

// An open file descriptor, closed when it goes.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    Descriptor(Descriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        if (this != &other) {
            if (m_fd >= 0)
                close(m_fd);
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Gives the descriptor up to the caller, who closes it.
    int release() { return std::exchange(m_fd, -1); }

private:
    static void close(int fd); // the system's own, in the platform's file

    int m_fd = -1;
};

struct OpenedFile
{
    Descriptor fd;
    std::optional<FileError> error;
};

// Which files a name may lead to.
enum class Accept {
    RegularFiles, // anything else is refused, and a named pipe never waited for
    Anything,     // a pipe or device is used as it is (the command line reads and writes them)
};

// Opens a file to read it.
OpenedFile openForReading(const QString &fileName, Accept accept);

// Reads at most `size` bytes: the count, 0 at the end, or minus the system's error number.
qsizetype readSome(int fd, char *to, qsizetype size);

// Writes every byte; gives the system's error number, or 0 when all were written. A write cut
// short (a disk filling up) is tried again, as only the next attempt learns the reason.
int writeAll(int fd, QByteArrayView bytes);

// The system's words for an error number from this file layer (errno): what qt_error_string()
// says on Linux; Windows' own error texts use other numbers.
QString errorText(int systemError);

// Whether a descriptor is open: 0, or the system's error number.
int checkOpen(int fd);
// Goes back to the start of a file: 0, or the system's error number.
int rewind(int fd);

// Why nothing may be saved under `fileName`: it leads to a folder, device, named pipe or socket,
// which a save never replaces, or to a file the user may not write (the system's reason).
// Nothing when it leads to a regular file the user may write or to nothing yet.
std::optional<FileError> saveRefusal(const QString &fileName);

// The one way a file is saved. A regular file the user may write, or a name not taken yet, is
// replaced atomically, through a symbolic link if the name is one, keeping the old file's mode
// and, where permitted, its owner and group: until commit() the old file is intact, and a writer
// that goes without committing leaves no file behind, nor one stopped by a signal once
// cleanUpWhenStopped() was called.
class FileWriter
{
public:
    explicit FileWriter(QString fileName)
        : m_fileName(std::move(fileName))
    {
    }
    ~FileWriter() { discard(); }
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    // With Accept::Anything, a device or pipe is opened, for handle() to take the bytes directly.
    std::optional<FileError> open(Accept accept);
    // Syncs the new file to the disk and puts it in the old one's place.
    std::optional<FileError> commit();

    // Whether a new file takes the old one's place, rather than a device or pipe taking the bytes.
    bool replaces() const { return !m_temporary.isEmpty(); }
    // Where the bytes go while open.
    int handle() const { return m_fd.get(); }

private:
    FileError writeFailure(int systemError) const
    {
        return {FileError::Step::Write, m_fileName, FileError::Reason::System, systemError};
    }
    void discard();
    // The new file is gone, or in the old one's place.
    void forgetTemporary();

    QString m_fileName;
    QByteArray m_target;    // the file the name leads to, through any symbolic links
    QByteArray m_temporary; // the new file until it is committed
    int m_slot = -1;        // where a signal finds m_temporary to take it away
    Descriptor m_fd;
};

// Called once at start: the signals that stop the program (SIGTERM, SIGINT and SIGHUP) take away
// the new file of every FileWriter not committed yet, then end it as they would have; one that was
// ignored when the program started stays ignored, as under nohup. A write past the file size
// limit (ulimit -f) fails with EFBIG, told as any failed write, instead of ending the program.
void cleanUpWhenStopped();

// An unnamed file in the temporary folder, for a copy of input that cannot be read twice: it goes
// with the process however the process ends. A failure names the folder.
OpenedFile openScratchFile();
// The folder openScratchFile() uses, as failures name it.
QString scratchFolder();

} // namespace TextFile
