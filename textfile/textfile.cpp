#include "textfile/textfile.h"

#include "textfile/fileaccess.h"
#include "textfile/textstream.h"

#include <algorithm>
#include <new>

#include <sys/stat.h>

namespace TextFile {

namespace {

// A saved file: the byte-order mark if the encoding has one, the text and a closing CR LF.
std::optional<QByteArray> fileBytes(QStringView text, Encoding encoding)
{
    TextWriter writer(encoding);
    std::optional<QByteArray> bytes = writer.write(text);
    const std::optional<QByteArray> closing = bytes ? writer.finish() : std::nullopt;
    if (!closing)
        return std::nullopt;
    *bytes += *closing;
    return bytes;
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
    if (std::optional<QByteArray> bytes = fileBytes(text, encoding))
        return bytes;
    if (encoding == Encoding::Windows1252)
        return fileBytes(text, Encoding::Utf8);
    return std::nullopt;
}

LoadResult load(const QString &fileName)
{
    using Reason = FileError::Reason;
    const auto failure = [&](FileError error) { return LoadResult{{}, std::move(error)}; };
    OpenedFile opened = openForReading(fileName, Accept::RegularFiles);
    if (opened.error)
        return failure(*opened.error);
    const int fd = opened.fd.get();
    const auto readFailure = [&](qsizetype error) {
        return failure({FileError::Step::Read, fileName, Reason::System, int(-error)});
    };
    const auto tooLarge = [&](Reason reason) { return failure({FileError::Step::Read, fileName, reason}); };
    try {
        struct stat status = {};
        const qint64 size = ::fstat(fd, &status) == 0 ? status.st_size : 0;
        if (size > kSizeLimit)
            return tooLarge(Reason::TooLarge);
        // A file that grows meanwhile, or one that tells no size, is read on to its end.
        QByteArray bytes(size + 1, Qt::Uninitialized);
        qsizetype got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (got > kSizeLimit)
                    return tooLarge(Reason::TooLarge);
                bytes.resize(std::min(2 * got, kSizeLimit + 1));
            }
            const qsizetype n = readSome(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0)
                return readFailure(n);
            if (n == 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        return {fromBytes(bytes), std::nullopt};
    } catch (const std::bad_alloc &) {
        return tooLarge(Reason::OutOfMemory);
    }
}

std::optional<FileError> save(const QString &fileName, QStringView text, Encoding encoding)
{
    using Reason = FileError::Reason;
    if (std::optional<FileError> refused = saveRefusal(fileName))
        return refused;
    std::optional<QByteArray> bytes;
    try {
        bytes = toBytes(text, encoding);
    } catch (const std::bad_alloc &) {
        return FileError{FileError::Step::Write, fileName, Reason::OutOfMemory};
    }
    if (!bytes)
        return FileError{FileError::Step::Write, fileName, Reason::Unrepresentable};
    FileWriter file(fileName);
    if (std::optional<FileError> error = file.open(Accept::RegularFiles))
        return error;
    if (std::optional<FileError> error = file.write(*bytes))
        return error;
    return file.commit();
}

} // namespace TextFile
