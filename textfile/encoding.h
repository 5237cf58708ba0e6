#pragma once

#include "textfile/core/encodings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

// The six encodings of text files (textfile/core/encodings.h) for Qt's strings. No line rule here.
namespace TextFile {

using FileCore::Encoding;

// Exact conversions, without line rule or byte-order mark: the characters of bytes in `encoding`,
// nothing when they are not valid in it; the bytes of a text, nothing when `encoding` cannot
// represent every character.
std::optional<QString> decode(QByteArrayView bytes, Encoding encoding);
std::optional<QByteArray> encode(QStringView text, Encoding encoding);

// The length of the longest start of `bytes` that cuts no character of the encoding in two.
qsizetype wholeCharacters(QByteArrayView bytes, Encoding encoding);
// The length of the longest start of `bytes` that is valid UTF-8.
qsizetype validUtf8Length(QByteArrayView bytes);

// The same memory seen by the core and by Qt: QChar is one UTF-16 code unit.
inline std::string_view coreBytes(QByteArrayView bytes)
{
    return {bytes.data(), size_t(bytes.size())};
}

inline std::u16string_view coreText(QStringView text)
{
    return {text.utf16(), size_t(text.size())};
}

inline char16_t *coreUnits(QChar *at)
{
    return reinterpret_cast<char16_t *>(at);
}

} // namespace TextFile
