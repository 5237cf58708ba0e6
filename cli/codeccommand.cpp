#include "cli/codeccommand.h"

#include "cipher/textcodec.h"
#include "cli/console.h"
#include "cli/exitstatus.h"
#include "cli/messagestream.h"
#include "textfile/textstream.h"

#include "textfile/fileaccess.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <unistd.h>

namespace {

const QString kStandardStream = QStringLiteral("-");

// Standard input is read in pieces of this size at most, each coded as soon as it is read.
constexpr qsizetype kMessageChunk = qsizetype(64) * 1024;

// Streaming frees and allocates the same few buffers for every piece. The C library would give
// them back to the system each time (unmapped, or trimmed off the heap) and fault them in again
// for the next piece, which costs more than the coding itself.
void keepFreedMemory()
{
#ifdef __GLIBC__
    constexpr int kKept = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kKept);
    mallopt(M_TRIM_THRESHOLD, kKept);
#endif
}

} // namespace

// Reads a pipe or device to its end into a file; the failure, if any.
std::optional<TextFile::FileError> CodecCommand::copyAll(int from, const QString &fromName, int to,
                                                         const QString &toName)
{
    using TextFile::FileError;
    QByteArray buffer(TextFile::kStreamChunk, Qt::Uninitialized);
    for (;;) {
        const qsizetype n = TextFile::readSome(from, buffer.data(), buffer.size());
        if (n < 0)
            return FileError{FileError::Step::Read, fromName, FileError::Reason::System, int(-n)};
        if (n == 0)
            return std::nullopt;
        if (const int error = TextFile::writeAll(to, QByteArrayView(buffer.constData(), n)))
            return FileError{FileError::Step::Write, toName, FileError::Reason::System, error};
    }
}

// The descriptor an output name stands for: "-" and /dev/stdout for standard output,
// /dev/stderr, /dev/fd/N and /proc/self/fd/N for N; -1 for the name of a file. What the shell
// opened is written to as it is, so that `>>` appends and nothing it named is replaced.
int CodecCommand::descriptorNamed(const QString &outName)
{
    if (outName == kStandardStream || outName == u"/dev/stdout")
        return STDOUT_FILENO;
    if (outName == u"/dev/stderr")
        return STDERR_FILENO;
    for (const QStringView prefix : {u"/dev/fd/", u"/proc/self/fd/"}) {
        bool number = false;
        const int fd = outName.startsWith(prefix) ? QStringView(outName).sliced(prefix.size()).toInt(&number) : -1;
        if (number && fd >= 0)
            return fd;
    }
    return -1;
}

int CodecCommand::failed(const TextFile::FileError &error)
{
    Console::printFailure(error);
    return ExitStatus::kFailure;
}

CodecCommand::CodecCommand(Direction direction)
    : m_direction(direction)
{
}

MessageStream::Direction CodecCommand::streamDirection() const
{
    return m_direction == Direction::Encode ? MessageStream::Direction::Encode : MessageStream::Direction::Decode;
}

int CodecCommand::runMessage(const QByteArray &message) const
{
    // A message given whole is checked whole: nothing is written for one that is not valid.
    MessageStream stream(streamDirection(), false);
    const MessageStream::Coded coded = stream.add(message);
    const MessageStream::Coded rest = coded.valid ? stream.finish() : MessageStream::Coded{{}, false};
    if (!rest.valid) {
        Console::printError(tr("the message is not valid UTF-8 text"));
        return ExitStatus::kFailure;
    }
    return Console::writeOutput(coded.bytes + rest.bytes) ? ExitStatus::kSuccess : ExitStatus::kFailure;
}

int CodecCommand::runMessageFromStandardInput() const
{
    // Coded and written as it arrives: input without end needs no more memory than a little.
    keepFreedMemory();
    MessageStream stream(streamDirection(), true);
    QByteArray buffer(kMessageChunk, Qt::Uninitialized);
    for (;;) {
        const qsizetype n = TextFile::readSome(STDIN_FILENO, buffer.data(), buffer.size());
        if (n < 0)
            return failed({TextFile::FileError::Step::Read, Console::standardInputName(),
                           TextFile::FileError::Reason::System, int(-n)});
        // What came before invalid UTF-8 is written before the failure is told.
        const MessageStream::Coded coded = n == 0 ? stream.finish() : stream.add(QByteArrayView(buffer.constData(), n));
        if (!Console::writeOutput(coded.bytes))
            return ExitStatus::kFailure;
        if (!coded.valid) {
            Console::printError(tr("the message is not valid UTF-8 text"));
            return ExitStatus::kFailure;
        }
        if (n == 0)
            return ExitStatus::kSuccess;
    }
}

int CodecCommand::runFile(const QString &inName, const QString &outName) const
{
    using TextFile::FileError;
    // Failures name a standard stream as messages do, and a file by its name as given.
    const QString inShown = inName == kStandardStream ? Console::standardInputName() : inName;
    const QString outShown = outName == kStandardStream ? Console::standardOutputName() : outName;

    keepFreedMemory();
    TextFile::OpenedFile named;
    if (inName != kStandardStream) {
        named = TextFile::openForReading(inName, TextFile::Accept::Anything);
        if (named.error)
            return failed(*named.error);
    }
    // The output is opened before the input is read, as a shell opens a redirection before the
    // command runs: a name that cannot be written is told at once, not after all of standard
    // input has come.
    TextFile::FileWriter writer(outName);
    int outFd = descriptorNamed(outName);
    if (outFd < 0) {
        if (const std::optional<FileError> error = writer.open(TextFile::Accept::Anything))
            return failed(*error);
        outFd = writer.handle();
    } else if (const int error = TextFile::checkOpen(outFd)) {
        return failed({FileError::Step::Write, outShown, FileError::Reason::System, error});
    }
    QFile source;
    source.open(named.fd.isOpen() ? named.fd.get() : STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    // The file is read more than once, so a pipe or device is first copied to a file that has no
    // name, so that no copy outlives the program however it ends.
    TextFile::OpenedFile scratch;
    QFile spool;
    QIODevice *in = &source;
    if (source.isSequential()) {
        scratch = TextFile::openScratchFile();
        const QString folder = TextFile::scratchFolder();
        if (scratch.error)
            return failed(*scratch.error);
        if (const std::optional<FileError> error = copyAll(source.handle(), inShown, scratch.fd.get(), folder))
            return failed(*error);
        if (const int error = TextFile::rewind(scratch.fd.get()))
            return failed({FileError::Step::Read, folder, FileError::Reason::System, error});
        spool.open(scratch.fd.get(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
        in = &spool;
    }

    QFile out;
    out.open(outFd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);

    const auto direction = m_direction == Direction::Encode ? FileCore::Direction::Encode : FileCore::Direction::Decode;
    // A file of its own may be written again when Windows-1252 turns out not to hold the result.
    const TextFile::Output output = writer.replaces() ? TextFile::Output::NewFile : TextFile::Output::Stream;
    if (const std::optional<FileError> error =
            TextFile::transformFile({*in, inShown}, {out, outShown}, direction, output))
        return failed(*error);
    if (outFd == writer.handle()) {
        if (const std::optional<FileError> error = writer.commit())
            return failed(*error);
    }
    return ExitStatus::kSuccess;
}
