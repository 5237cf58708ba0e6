#include "cli/messagestream.h"

#include "textfile/encoding.h"

#include <algorithm>

namespace {

constexpr QStringView kCrLf = u"\r\n";

} // namespace

MessageStream::MessageStream(Direction direction, bool dropFinalBreak)
    : m_direction(direction),
      m_dropFinalBreak(dropFinalBreak)
{
}

MessageStream::Coded MessageStream::add(QByteArrayView bytes)
{
    QString decoded = m_utf8.decode(bytes);
    if (m_utf8.hasError()) {
        // Only the text before the first invalid byte is coded, as if the bytes ended there.
        const QByteArray joined = m_cut + bytes.toByteArray();
        const QByteArrayView valid = QByteArrayView(joined).first(TextFile::validUtf8Length(joined));
        return invalid(
            m_started ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom).decode(valid)
                      : QStringDecoder(QStringConverter::Utf8).decode(valid));
    }
    QByteArray recent = m_cut;
    recent += bytes.last(std::min<qsizetype>(bytes.size(), 3));
    recent = recent.right(3);
    m_cut = recent.sliced(TextFile::wholeCharacters(recent, TextFile::Encoding::Utf8));
    m_started = m_started || !bytes.isEmpty();
    return {codeText(decoded), true};
}

QByteArray MessageStream::codeText(QString decoded)
{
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

MessageStream::Coded MessageStream::finish()
{
    // A character cut off at the end is not valid.
    if (!m_cut.isEmpty())
        return invalid({});
    QString rest;
    if (m_direction == Direction::Decode)
        m_decoder.finish(rest);
    return {rest.toUtf8() + '\n', true};
}

MessageStream::Coded MessageStream::invalid(const QString &decoded)
{
    // What comes before invalid bytes ends no message: its last line break is kept.
    m_dropFinalBreak = false;
    QByteArray coded = codeText(decoded);
    if (m_direction == Direction::Decode) {
        QString rest;
        m_decoder.finish(rest);
        coded += rest.toUtf8();
    }
    return {coded, false};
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
