#include "textfile/filename.h"

#include <algorithm>

namespace TextFile {

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isEscape(QChar c)
{
    return c.unicode() >= kFirstEscape && c.unicode() <= kLastEscape;
}

// The length of the UTF-8 sequence starting `bytes`, or 0 when it does not start with one.
qsizetype sequenceLength(QByteArrayView bytes)
{
    const auto lead = static_cast<unsigned char>(bytes.front());
    const qsizetype length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length > bytes.size())
        return 0;
    return bytes.first(length).isValidUtf8() ? length : 0;
}

} // namespace

QString fromSystemBytes(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        const qsizetype length = sequenceLength(bytes);
        if (length == 0) {
            text += QChar(char16_t(kFirstEscape - 0x80 + static_cast<unsigned char>(bytes.front())));
            bytes = bytes.sliced(1);
        } else {
            text += QString::fromUtf8(bytes.first(length));
            bytes = bytes.sliced(length);
        }
    }
    return text;
}

QByteArray toSystemBytes(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype from = 0;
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
