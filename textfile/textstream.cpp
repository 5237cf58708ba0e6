/*
 * Moves text between devices and memory in pieces, leaving the coding itself to FileCore. A
 * TextSource goes over its device once in scan(), which fixes the size and encoding, and again for
 * each later pass, so the device must be able to seek and scan() must come first. Output is
 * described as a pass that can be repeated: writeText() and transformFile() each build one, and
 * writeOutput() decides how often it runs and in which encoding.
 */
#include "textfile/textstream.h"

#include <QFileDevice>
#include <QIODevice>

#include <cerrno>
#include <limits>
#include <string_view>

namespace TextFile {

namespace {

// Writes all of `bytes`; false when that fails, and errno says why. A write cut short (a disk
// filling up) is tried again, as only the next attempt learns the reason.
bool writeFully(QIODevice &out, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qint64 n = out.write(bytes.data(), bytes.size());
        if (n <= 0)
            return false;
        bytes = bytes.sliced(n);
    }
    return true;
}

} // namespace

Encoding detectEncoding(QByteArrayView bytes)
{
    return FileCore::detectEncoding(coreBytes(bytes));
}

TextReader::TextReader(Encoding encoding)
    : m_reader(encoding)
{
}

bool TextReader::read(QByteArrayView bytes, QString &text)
{
    // The text grows by the most these bytes can give, is decoded into in place, and is then cut
    // to what was written. On a failure it is cut back to `start`, so the caller's text is as
    // before.
    const qsizetype start = text.size();
    text.resize(start + qsizetype(m_reader.room(bytes.size())));
    const char16_t *const end = m_reader.read(coreBytes(bytes), coreUnits(text.data() + start));
    text.truncate(end ? end - coreUnits(text.data()) : start);
    return end != nullptr;
}

bool TextReader::finish(QString &text)
{
    const qsizetype start = text.size();
    // No new bytes, but room for what the reader held back and for the end of the last line.
    text.resize(start + qsizetype(m_reader.room(0)));
    const char16_t *const end = m_reader.finish(coreUnits(text.data() + start));
    text.truncate(end ? end - coreUnits(text.data()) : start);
    return end != nullptr;
}

// Keeps a reference to `in`, which must outlive the source. The position now is where every pass
// starts, even if the device is moved later.
TextSource::TextSource(const StreamEnd &in, qsizetype chunk)
    : m_in(in),
      m_start(in.device.pos()),
      m_buffer(chunk, Qt::Uninitialized)
{
}

std::optional<FileError> TextSource::systemFailure() const
{
    // Taken at once: the device left the system's reason in errno.
    return FileError{FileError::Step::Read, m_in.fileName, FileError::Reason::System, errno};
}

std::optional<FileError> TextSource::changed() const
{
    return FileError{FileError::Step::Read, m_in.fileName, FileError::Reason::Changed};
}

bool TextSource::rewind()
{
    m_left = m_size;
    return m_in.device.seek(m_start);
}

qint64 TextSource::readPiece()
{
    // Never asks for more than the scan counted, so bytes added to the file since then are left
    // out. A 0 while m_left is above 0 means the file got shorter, which bytes() reports as
    // changed.
    const qint64 n = m_in.device.read(m_buffer.data(), std::min<qint64>(m_buffer.size(), m_left));
    if (n > 0)
        m_left -= n;
    return n;
}

std::optional<FileError> TextSource::scan(qint64 limit)
{
    // The size is not known yet, so the count runs down from the largest number, and m_size -
    // m_left is what has been read so far.
    m_size = std::numeric_limits<qint64>::max();
    FileCore::EncodingScan scan;
    const bool whole = eachPiece([&](QByteArrayView bytes) {
        // readPiece() has already counted this piece. With a limit of 64 MiB and pieces of 1 MiB,
        // a file of exactly 64 MiB passes, and a larger one is given up at its 65th piece, however
        // long it is.
        if (limit >= 0 && m_size - m_left > limit) {
            m_failure = FileError{FileError::Step::Read, m_in.fileName, FileError::Reason::TooLarge};
            return false;
        }
        scan.add(coreBytes(bytes));
        return true;
    });
    if (!whole)
        return m_failure;
    // What is left of the largest number is taken off, which leaves the bytes read: after pieces
    // of 1, 1 and 0.5 MiB, m_size is 2.5 MiB. Later passes count down from it.
    m_size -= m_left;
    m_encoding = scan.encoding();
    return std::nullopt;
}

std::optional<FileError> writeOutput(const StreamEnd &out, Output output, Encoding encoding, const BytesPass &pass)
{
    using Reason = FileError::Reason;
    std::optional<FileError> failure;
    const Put put = [&](QByteArrayView bytes) {
        if (writeFully(out.device, bytes))
            return true;
        // errno taken at once: the device left the system's reason there.
        failure = FileError{FileError::Step::Write, out.fileName, Reason::System, errno};
        return false;
    };
    // A pass stopped by `put` reports nothing itself, so the write failure kept here goes first.
    const auto written = [&](std::optional<FileError> error) { return failure ? failure : error; };
    const auto unrepresentable = [](const std::optional<FileError> &error) {
        return error && error->reason == Reason::Unrepresentable;
    };

    // A save falls back to another encoding when the text holds a character the file's cannot
    // write. A new file learns that while it is written, and is emptied and written again; what
    // cannot be taken back (a pipe, a file that held something before) needs a trial run first.
    const std::optional<Encoding> fallback = FileCore::fallbackEncoding(encoding);
    // With no other encoding to turn to, a trial run could change nothing.
    if (!fallback)
        return written(pass(encoding, put));
    if (output == Output::NewFile) {
        const std::optional<FileError> error = written(pass(encoding, put));
        if (!unrepresentable(error))
            return error;
        auto *file = qobject_cast<QFileDevice *>(&out.device);
        // Both steps are needed: resize() alone would leave the position where the first attempt
        // stopped, and the second would begin behind a gap.
        if (!file || !file->resize(0) || !file->seek(0))
            return FileError{FileError::Step::Write, out.fileName, Reason::System, errno};
        return written(pass(*fallback, put));
    }
    // Runs the whole pass with its bytes thrown away, just to see whether the encoding can write
    // the text.
    const std::optional<FileError> trial = pass(encoding, [](QByteArrayView) { return true; });
    if (trial && !unrepresentable(trial))
        return trial;
    // A trial failure that gets this far can only be Unrepresentable, so having one selects the
    // fallback.
    return written(pass(trial ? *fallback : encoding, put));
}

std::optional<FileError> writeText(const StreamEnd &out, Output output, Encoding encoding, const TextFeed &feed,
                                   const FileError &unrepresentable)
{
    const BytesPass pass = [&](Encoding saveEncoding, const Put &put) {
        // A new writer for each pass, as nothing of a broken-off attempt may carry over into the
        // next.
        FileCore::TextWriter writer(saveEncoding);
        QByteArray bytes;
        std::optional<FileError> result;
        const TextPiece piece = [&](QStringView text, bool last) {
            bytes.resize(qsizetype(writer.room(text.size())));
            char *end = writer.write(coreText(text), bytes.data());
            // Finishing adds to the same buffer, so the end of the text goes out with its last
            // piece. It can fail too, which the next check catches.
            if (end && last)
                end = writer.finish(end);
            if (!end) {
                result = unrepresentable;
                return false;
            }
            // A false from here stops the feed with `result` still empty; writeOutput() knows the
            // reason.
            return put(QByteArrayView(bytes.constData(), end - bytes.constData()));
        };
        if (std::optional<FileError> error = feed(piece))
            return error;
        return result;
    };
    return writeOutput(out, output, encoding, pass);
}

std::optional<FileError> transformFile(const StreamEnd &in, const StreamEnd &out, FileCore::Direction direction,
                                       Output output, qsizetype chunk)
{
    using Status = FileCore::FileCoder::Status;
    TextSource source(in, chunk);
    if (std::optional<FileError> error = source.scan())
        return error;
    // Load, coding and save of the whole file in one pass over its bytes.
    const BytesPass pass = [&](Encoding saveEncoding, const Put &put) {
        FileCore::FileCoder coder(direction, source.encoding(), saveEncoding);
        std::string_view bytes;
        Status status = Status::Ok;
        const auto handOn = [&] {
            return status == Status::Ok && put(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        };
        // Reads the input again from its start on each pass, with the size and encoding the scan
        // found.
        std::optional<FileError> error = source.bytes([&](QByteArrayView piece) {
            status = coder.code(coreBytes(piece), bytes);
            return handOn();
        });
        if (!error && status == Status::Ok) {
            status = coder.finish(bytes);
            handOn();
        }
        // The status is asked before `error`, which stays empty when the coder was what stopped
        // the reading. The scan chose an encoding these bytes were valid in, so invalid bytes now
        // mean a changed file.
        if (status == Status::Invalid)
            return source.changed();
        // writeOutput() goes by this reason to try the fallback; the failure reaches the caller
        // only when that fails as well or there is none.
        if (status == Status::Unrepresentable)
            return std::optional(FileError{FileError::Step::Read, in.fileName, FileError::Reason::Unrepresentable});
        return error;
    };
    return writeOutput(out, output, source.encoding(), pass);
}

} // namespace TextFile
