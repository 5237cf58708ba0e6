/*
 * Runs the message core directly on QString storage. Since escapes change the length, each
 * function first makes room for the longest result, then cuts the string to the count the core
 * returns.
 */
#include "cipher/messagecodec.h"

#include "cipher/utf16.h"

namespace MessageCodec {

using Utf16::units;
using Utf16::view;

QString encodeMessage(const QString &message)
{
    // Room for the longest result; pages never written are never touched.
    QString result(MessageCore::maxEncodedSize(message.size()), Qt::Uninitialized);
    result.truncate(MessageCore::encodeMessage(view(message), units(result)));
    result.squeeze();
    return result;
}

QString decodeMessage(const QString &message)
{
    // Decoding never lengthens a whole message, so its own size is room enough.
    QString result(message.size(), Qt::Uninitialized);
    result.truncate(MessageCore::decodeMessage(view(message), units(result)));
    return result;
}

void Encoder::encode(QStringView piece, QString &out)
{
    const qsizetype start = out.size();
    // "AQA" from position 1 gets room for six units but yields "V^JU", so two are cut off again.
    out.truncate(start + m_core.encode(view(piece), Utf16::grow(out, MessageCore::maxEncodedSize(piece.size()))));
}

void Decoder::decode(QStringView piece, QString &out)
{
    const qsizetype start = out.size();
    out.truncate(start + m_core.decode(view(piece), Utf16::grow(out, MessageCore::maxDecodedPieceSize(piece.size()))));
}

void Decoder::finish(QString &out)
{
    const qsizetype start = out.size();
    out.truncate(start + m_core.finish(Utf16::grow(out, 1)));
}

} // namespace MessageCodec
