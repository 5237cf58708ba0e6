#pragma once

#include <QString>

// Encoding of whole texts, such as loaded text files. Escapes are single characters and the
// double quotation mark is exchanged for a substitute, so both directions keep the length.
// Pure functions, safe to call from any thread.
namespace TextCodec {

// Each character is encoded by its place in a repeating cycle of this many characters, so a text
// cut into pieces whose lengths are multiples of it encodes piece by piece exactly as a whole.
inline constexpr qsizetype kCycleLength = 3;

QString encodeText(const QString &text);

// Gives the plain text in capitals; characters other than A to Z are upper-cased too.
QString decodeText(const QString &text);

} // namespace TextCodec
