#include "textfile/textstream.h"

#include "textfile/linerule.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

namespace TextFile {

namespace {

// `bytes`, or, when some are held over from before, those followed by `bytes`, kept in `joined`.
QByteArrayView afterHeld(QByteArray &held, QByteArrayView bytes, QByteArray &joined)
{
    if (held.isEmpty())
        return bytes;
    joined = std::exchange(held, {});
    joined += bytes;
    return joined;
}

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
    EncodingScan scan;
    scan.add(bytes);
    return scan.encoding();
}

void EncodingScan::add(QByteArrayView bytes)
{
    if (m_candidates.empty()) {
        // The longest byte-order mark has four bytes.
        const qsizetype needed = std::min(4 - m_start.size(), bytes.size());
        m_start += bytes.first(needed);
        bytes = bytes.sliced(needed);
        if (m_start.size() < 4)
            return;
        start();
    }
    for (Candidate &candidate : m_candidates)
        feed(candidate, bytes);
}

Encoding EncodingScan::encoding()
{
    if (m_candidates.empty()) // fewer than four bytes in all
        start();
    for (const Candidate &candidate : m_candidates) {
        if (candidate.valid && candidate.cut.isEmpty())
            return candidate.encoding;
    }
    return Encoding::Windows1252;
}

void EncodingScan::start()
{
    for (const Encoding encoding :
         {Encoding::Utf32LE, Encoding::Utf32BE, Encoding::Utf16LE, Encoding::Utf16BE, Encoding::Utf8}) {
        const QByteArrayView mark = byteOrderMark(encoding);
        if (QByteArrayView(m_start).startsWith(mark)) {
            m_candidates.push_back({encoding, {}});
            feed(m_candidates.back(), QByteArrayView(m_start).sliced(mark.size()));
        }
    }
}

void EncodingScan::feed(Candidate &candidate, QByteArrayView bytes)
{
    if (!candidate.valid || bytes.isEmpty())
        return;
    QByteArray joined;
    bytes = afterHeld(candidate.cut, bytes, joined);
    const qsizetype whole = wholeCharacters(bytes, candidate.encoding);
    candidate.valid = isValid(bytes.first(whole), candidate.encoding);
    candidate.cut = bytes.sliced(whole).toByteArray();
}

TextReader::TextReader(Encoding encoding)
    : m_encoding(encoding),
      m_markLeft(byteOrderMark(encoding).size())
{
}

bool TextReader::read(QByteArrayView bytes, QString &text)
{
    const qsizetype markBytes = std::min(m_markLeft, bytes.size());
    m_markLeft -= markBytes;
    QByteArray joined;
    bytes = afterHeld(m_held, bytes.sliced(markBytes), joined);
    qsizetype end = wholeCharacters(bytes, m_encoding);
    // Whether a CR at the end ends a line of its own depends on what follows.
    if (endsWithCr(bytes.first(end), m_encoding))
        end -= unitSize(m_encoding);
    m_held = bytes.sliced(end).toByteArray();
    return appendPiece(bytes.first(end), text);
}

bool TextReader::finish(QString &text)
{
    if (!appendPiece(std::exchange(m_held, {}), text))
        return false;
    if (std::exchange(m_lastLineOpen, false))
        text += u"\r\n";
    return true;
}

bool TextReader::appendPiece(QByteArrayView bytes, QString &text)
{
    if (bytes.isEmpty())
        return true;
    // Valid when the encoding was learnt, the bytes may have changed since.
    const qsizetype start = text.size();
    if (!appendLines(bytes, m_encoding, text))
        return false;
    // Only a held CR ends a line across pieces, so the last piece tells how the text ends.
    m_lastLineOpen = !QStringView(text).sliced(start).endsWith(u"\r\n");
    return true;
}

TextWriter::TextWriter(Encoding encoding)
    : m_encoding(encoding)
{
}

std::optional<QByteArray> TextWriter::write(QStringView text)
{
    QString joined;
    if (!m_held.isEmpty()) {
        joined = std::exchange(m_held, {});
        joined += text;
        text = joined;
    }
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        m_held = text.last(1).toString();
        text.chop(1);
    }
    std::optional<QByteArray> bytes = encode(text, m_encoding);
    if (bytes && !std::exchange(m_started, true))
        bytes->prepend(byteOrderMark(m_encoding));
    return bytes;
}

std::optional<QByteArray> TextWriter::finish()
{
    if (!m_held.isEmpty())
        return std::nullopt;
    return write(kClosingBreak);
}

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
    const qint64 n = m_in.device.read(m_buffer.data(), std::min<qint64>(m_buffer.size(), m_left));
    if (n > 0)
        m_left -= n;
    return n;
}

std::optional<FileError> TextSource::scan(qint64 limit)
{
    m_size = std::numeric_limits<qint64>::max();
    EncodingScan scan;
    const bool whole = eachPiece([&](QByteArrayView bytes) {
        if (limit >= 0 && m_size - m_left > limit) {
            m_failure = FileError{FileError::Step::Read, m_in.fileName, FileError::Reason::TooLarge};
            return false;
        }
        scan.add(bytes);
        return true;
    });
    if (!whole)
        return m_failure;
    m_size -= m_left;
    m_encoding = scan.encoding();
    return std::nullopt;
}

std::optional<FileError> writeText(const StreamEnd &out, Output output, Encoding encoding, const TextFeed &feed,
                                   const FileError &unrepresentable)
{
    using Reason = FileError::Reason;
    std::optional<FileError> result;
    const auto failed = [&](FileError error) {
        result = std::move(error);
        return false;
    };

    // The whole text in one encoding, handing its bytes to `put`.
    const auto pass = [&](Encoding saveEncoding, auto put) {
        TextWriter writer(saveEncoding);
        const TextPiece piece = [&](QStringView text, bool last) {
            std::optional<QByteArray> bytes = writer.write(text);
            if (bytes && last) {
                const std::optional<QByteArray> closing = writer.finish();
                bytes = closing ? std::optional(*bytes + *closing) : std::nullopt;
            }
            return bytes ? put(*bytes) : failed(unrepresentable);
        };
        if (std::optional<FileError> error = feed(piece))
            return failed(std::move(*error));
        return !result;
    };

    // Save falls back to UTF-8 when the text holds a character Windows-1252 cannot write. A new
    // file learns that while it is written, and is emptied and written again; what cannot be
    // taken back (a pipe, a file that held something before) needs a trial run first.
    const auto put = [&](const QByteArray &bytes) {
        // errno taken at once: the device left the system's reason there.
        return writeFully(out.device, bytes) || failed({FileError::Step::Write, out.fileName, Reason::System, errno});
    };
    const auto unrepresentableText = [&] { return result && result->reason == Reason::Unrepresentable; };
    if (encoding != Encoding::Windows1252 || output == Output::NewFile) {
        if (pass(encoding, put) || encoding != Encoding::Windows1252 || !unrepresentableText())
            return result;
        auto *file = qobject_cast<QFileDevice *>(&out.device);
        if (!file || !file->resize(0) || !file->seek(0))
            return FileError{FileError::Step::Write, out.fileName, Reason::System, errno};
    } else if (pass(encoding, [](const QByteArray &) { return true; })) {
        pass(encoding, put);
        return result;
    } else if (!unrepresentableText()) {
        return result;
    }
    result.reset();
    pass(Encoding::Utf8, put);
    return result;
}

std::optional<FileError> transformFile(const StreamEnd &in, const StreamEnd &out, const CyclicTransform &transform,
                                       Output output, qsizetype chunk)
{
    TextSource source(in, chunk);
    if (std::optional<FileError> error = source.scan())
        return error;
    // Load and transformation of the whole file, the text handed on as it is transformed.
    const TextFeed feed = [&](const TextPiece &piece) {
        // The text read but not transformed yet: less than one cycle between pieces.
        QString text;
        return source.read(text, [&](bool last) {
            const qsizetype length = last ? text.size() : text.size() - text.size() % transform.cycle;
            const QString rest = text.sliced(length);
            text.truncate(length);
            const QString transformed = transform.apply(text);
            text.truncate(0);
            text += rest;
            return piece(transformed, last);
        });
    };
    return writeText(out, output, source.encoding(), feed,
                     {FileError::Step::Read, in.fileName, FileError::Reason::Unrepresentable});
}

} // namespace TextFile
