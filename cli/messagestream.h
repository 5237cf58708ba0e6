#pragma once

#include "cipher/messagecodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// A message in UTF-8, coded as it arrives, in bounded memory, as the main window's Encode or
// Decode codes it whole: a line break in any of its forms is CR LF, as the main window holds it,
// and is written as LF.
class MessageStream
{
public:
    enum class Direction { Encode, Decode };

    // `dropFinalBreak`: the line break that ends the last line, as `echo` and editors write it,
    // is not part of the message.
    MessageStream(Direction direction, bool dropFinalBreak);

    struct Coded
    {
        QByteArray bytes; // to write, up to any invalid UTF-8
        bool valid = true;
    };

    // The coded form of the next bytes. When they are not valid UTF-8, what comes before the
    // first invalid byte, and the message is over.
    Coded add(QByteArrayView bytes);
    // The rest, and the line break that ends the output; when the bytes ended in a character cut
    // short, what comes before it, and not valid.
    Coded finish();

private:
    QByteArray code(QStringView text);

    Direction m_direction;
    bool m_dropFinalBreak;
    QByteArray codeText(QString decoded);
    // The coded form of the text before invalid bytes, which end the message.
    Coded invalid(const QString &decoded);

    // A byte-order mark at the start is not part of the message, as editors write it.
    QStringDecoder m_utf8{QStringConverter::Utf8};
    QByteArray m_cut; // a character cut off at the end of the bytes so far
    bool m_started = false;
    bool m_afterCr = false;   // an LF right after a CR belongs to its line break
    bool m_breakHeld = false; // the last line break so far, which may turn out to be the final one
    MessageCodec::Encoder m_encoder;
    MessageCodec::Decoder m_decoder;
};
