#include "cli/messagestream.h"

namespace {

constexpr QStringView kCrLf = u"\r\n";

} // namespace

MessageStream::MessageStream(Direction direction, bool dropFinalBreak)
    : m_direction(direction),
      m_dropFinalBreak(dropFinalBreak)
{
}

std::optional<QByteArray> MessageStream::add(QByteArrayView bytes)
{
    const QString decoded = m_utf8.decode(bytes);
    if (m_utf8.hasError())
        return std::nullopt;

    // CR LF, a lone CR and a lone LF each become CR LF.
    QString text;
    text.resize(2 * decoded.size() + 2);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    if (std::exchange(m_breakHeld, false)) {
        *out++ = u'\r';
        *out++ = u'\n';
    }
    for (const QChar c : decoded) {
        const char16_t unit = c.unicode();
        if (unit == u'\r' || (unit == u'\n' && !m_afterCr)) {
            *out++ = u'\r';
            *out++ = u'\n';
        } else if (unit != u'\n') {
            *out++ = unit;
        }
        m_afterCr = unit == u'\r';
    }
    text.truncate(out - reinterpret_cast<const char16_t *>(text.constData()));
    if (m_dropFinalBreak && text.endsWith(kCrLf)) {
        text.chop(kCrLf.size());
        m_breakHeld = true;
    }
    return code(text);
}

std::optional<QByteArray> MessageStream::finish()
{
    // A sequence cut off at the end: the decoder tells of it once it sees what follows.
    const QString tail = m_utf8.decode(QByteArrayView("\n"));
    if (m_utf8.hasError() || tail != u"\n")
        return std::nullopt;
    QString rest;
    if (m_direction == Direction::Decode)
        m_decoder.finish(rest);
    return rest.toUtf8() + '\n';
}

QByteArray MessageStream::code(QStringView text)
{
    QString coded;
    if (m_direction == Direction::Encode)
        m_encoder.encode(text, coded);
    else
        m_decoder.decode(text, coded);
    // Every CR is followed by LF, in the message and so in its coded form: CR LF is written as LF.
    return coded.remove(u'\r').toUtf8();
}
