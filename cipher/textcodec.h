#pragma once

#include "core/textcore.h"

#include <QString>
#include <QStringView>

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

// Encodes a text given in pieces of any length, in bounded memory, exactly as encodeText()
// encodes the whole.
class Encoder
{
public:
    // Appends the encoding of the next piece to out.
    void encode(QStringView piece, QString &out);

private:
    TextCore::Encoder m_core;
};

// Decodes a text given in pieces of any length exactly as decodeText() decodes the whole.
class Decoder
{
public:
    // Appends the decoding of the next piece to out.
    void decode(QStringView piece, QString &out);

private:
    TextCore::Decoder m_core;
};

} // namespace TextCodec
