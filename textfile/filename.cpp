/*
 * Turns the bytes of file names into text and back. Runs of valid UTF-8 are converted as they
 * stand, and a byte outside them is held as one character from kFirstEscape to kLastEscape, which
 * the other functions look for.
 */
#include "textfile/filename.h"

#include "textfile/encoding.h"

#include <QStringDecoder>

#include <algorithm>

namespace TextFile {

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isEscape(QChar c)
{
    return c.unicode() >= kFirstEscape && c.unicode() <= kLastEscape;
}

// Valid UTF-8 as text, a byte-order mark at its start included.
QString exactText(QByteArrayView bytes)
{
    return QStringDecoder(QStringConverter::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
        .decode(bytes);
}

} // namespace

QString fromSystemBytes(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return exactText(bytes);
    QString text;
    text.reserve(bytes.size());
    for (;;) {
        const qsizetype valid = validUtf8Length(bytes);
        text += exactText(bytes.first(valid));
        if (valid == bytes.size())
            return text;
        // Byte 0xE9 becomes 0xDC80 - 0x80 + 0xE9 = 0xDCE9. Without the unsigned cast a signed char
        // would make the byte negative and the result fall below the range.
        text += QChar(char16_t(kFirstEscape - 0x80 + static_cast<unsigned char>(bytes[valid])));
        bytes = bytes.sliced(valid + 1);
    }
}

QByteArray toSystemBytes(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype from = 0;
    // Goes one past the last character, so that the end closes the last run as an escape does.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !isEscape(text[at]))
            continue;
        bytes += text.sliced(from, at - from).toUtf8();
        if (at < text.size())
            bytes += char(text[at].unicode() - kFirstEscape + 0x80);
        from = at + 1;
    }
    return bytes;
}

bool holdsOnlyText(QStringView text)
{
    return std::none_of(text.begin(), text.end(), isEscape);
}

QString readableName(const QString &fileName)
{
    QString name;
    for (const QChar c : fileName)
        name += isEscape(c) ? QStringLiteral("\\x") + QString::number(c.unicode() - kFirstEscape + 0x80, 16).toUpper()
                            : QString(c);
    return name;
}

} // namespace TextFile
