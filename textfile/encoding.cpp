/*
 * Puts Qt types around the core's conversions: decode() and encode() allocate for the largest
 * result, let the core fill it in place, then cut it to what was written.
 */
#include "textfile/encoding.h"

namespace TextFile {

std::optional<QString> decode(QByteArrayView bytes, Encoding encoding)
{
    QString text(FileCore::maxDecodedSize(bytes.size(), encoding), Qt::Uninitialized);
    // decodeInto() is not told the buffer's size, so the allocation above must cover the longest
    // result.
    const char16_t *const end = FileCore::decodeInto(coreBytes(bytes), encoding, coreUnits(text.data()));
    if (!end)
        return std::nullopt;
    text.truncate(end - coreUnits(text.data()));
    return text;
}

std::optional<QByteArray> encode(QStringView text, Encoding encoding)
{
    QByteArray bytes(FileCore::maxEncodedSize(text.size(), encoding), Qt::Uninitialized);
    const char *const end = FileCore::encodeInto(coreText(text), encoding, bytes.data());
    if (!end)
        return std::nullopt;
    // The bytes past `end` were never initialized and must not reach the caller.
    bytes.truncate(end - bytes.constData());
    return bytes;
}

qsizetype wholeCharacters(QByteArrayView bytes, Encoding encoding)
{
    return qsizetype(FileCore::wholeCharacters(coreBytes(bytes), encoding));
}

qsizetype validUtf8Length(QByteArrayView bytes)
{
    return qsizetype(FileCore::validUtf8Length(coreBytes(bytes)));
}

} // namespace TextFile
