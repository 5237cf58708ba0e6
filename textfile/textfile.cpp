/*
 * Loads and saves whole texts by running the streaming code over them, in memory or on files.
 * load() reads the file twice, first for its size and encoding, then for its text. save() feeds
 * the text in pieces to the handle of a FileWriter and commits only after every piece was written.
 */
#include "textfile/textfile.h"

#include "textfile/fileaccess.h"
#include "textfile/textstream.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <new>

namespace TextFile {

namespace {

// The window's text handed on in pieces, so that its bytes are never all in memory at once.
TextFeed inPieces(QStringView text)
{
    // Holds only a view, so the text must outlive the feed. Each call starts again at the
    // beginning, as writeOutput() may run a pass twice. An empty text still gives one empty last
    // piece, without which the writer would never be finished.
    return [text](const TextPiece &piece) -> std::optional<FileError> {
        QStringView rest = text;
        while (rest.size() > kStreamChunk) {
            if (!piece(rest.first(kStreamChunk), false))
                return std::nullopt;
            rest = rest.sliced(kStreamChunk);
        }
        piece(rest, true);
        return std::nullopt;
    };
}

FileError unrepresentable(const QString &fileName)
{
    return {FileError::Step::Write, fileName, FileError::Reason::Unrepresentable};
}

} // namespace

Content fromBytes(QByteArrayView bytes)
{
    Content content;
    content.encoding = detectEncoding(bytes);
    // Valid: the encoding was chosen for being so.
    TextReader reader(content.encoding);
    reader.read(bytes, content.text);
    reader.finish(content.text);
    return content;
}

std::optional<QByteArray> toBytes(QStringView text, Encoding encoding)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A QBuffer is no QFileDevice, which Output::NewFile needs for emptying it, hence Stream and
    // its trial run.
    if (writeText({buffer, {}}, Output::Stream, encoding, inPieces(text), unrepresentable({})))
        return std::nullopt;
    return bytes;
}

LoadResult load(const QString &fileName)
{
    OpenedFile opened = openForReading(fileName, Accept::RegularFiles);
    if (opened.error)
        return {{}, std::move(opened.error)};
    QFile file;
    file.open(opened.fd.get(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    // Named because TextSource keeps a reference to it.
    const StreamEnd in{file, fileName};
    // The streaming path run to its end, the text left to grow whole.
    TextSource source(in);
    LoadResult result;
    try {
        result.error = source.scan(kSizeLimit);
        if (!result.error)
            result.error = source.read(result.content.text, [](bool) { return true; });
    } catch (const std::bad_alloc &) {
        result.error = FileError{FileError::Step::Read, fileName, FileError::Reason::OutOfMemory};
    }
    // A read that failed midway has already appended part of the text.
    if (result.error)
        result.content = {};
    else
        result.content.encoding = source.encoding();
    return result;
}

std::optional<FileError> save(const QString &fileName, QStringView text, Encoding encoding)
{
    using Reason = FileError::Reason;
    if (std::optional<FileError> refused = saveRefusal(fileName))
        return refused;
    FileWriter file(fileName);
    if (std::optional<FileError> error = file.open(Accept::RegularFiles))
        return error;
    QFile out;
    // Unbuffered, so that no bytes are still waiting in `out` when commit() runs; the handle stays
    // with `file`.
    out.open(file.handle(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    try {
        if (std::optional<FileError> error =
                writeText({out, fileName}, Output::NewFile, encoding, inPieces(text), unrepresentable(fileName)))
            return error;
    } catch (const std::bad_alloc &) {
        return FileError{FileError::Step::Write, fileName, Reason::OutOfMemory};
    }
    return file.commit();
}

} // namespace TextFile
