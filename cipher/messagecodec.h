#pragma once

#include "core/messagecore.h"

#include <QString>
#include <QStringView>

// Encoding of the short messages users exchange through chat rooms. The escaped letter of
// cycle positions 2 and 3 is written as a two-character escape, so an encoded message can be
// longer than its plain form. Pure functions, safe to call from any thread.
namespace MessageCodec {

QString encodeMessage(const QString &message);

// Gives the plain message in capitals; characters other than A to Z are upper-cased too.
QString decodeMessage(const QString &message);

// Encodes a message given in pieces of any length, in bounded memory, exactly as
// encodeMessage() encodes the whole.
class Encoder
{
public:
    // Appends the encoding of the next piece to out.
    void encode(QStringView piece, QString &out);

private:
    MessageCore::Encoder m_core;
};

// Decodes a message given in pieces of any length, in bounded memory, exactly as
// decodeMessage() decodes the whole. An escape mark that ends a piece waits for the next.
class Decoder
{
public:
    // Appends the decoding of the next piece to out.
    void decode(QStringView piece, QString &out);
    // Ends the message, appending what waited to out; the decoder then starts a new message.
    void finish(QString &out);

private:
    MessageCore::Decoder m_core;
};

} // namespace MessageCodec
