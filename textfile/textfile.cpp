#include "textfile/textfile.h"

#include "textfile/fileaccess.h"
#include "textfile/textstream.h"

#include <QFile>

#include <algorithm>
#include <new>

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
    OpenedFile opened = openForReading(fileName, Accept::RegularFiles);
    if (opened.error)
        return {{}, std::move(opened.error)};
    QFile file;
    file.open(opened.fd.get(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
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
