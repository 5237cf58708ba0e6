#pragma once

#include <QString>
#include <QStringView>

// Encoding of the short messages users exchange through chat rooms. The escaped letter of
// cycle positions 2 and 3 is written as a two-character escape, so an encoded message can be
// longer than its plain form. Pure functions, safe to call from any thread.
namespace MessageCodec {

QString encodeMessage(const QString &message);

// Gives the plain message in capitals; characters other than A to Z are upper-cased too.
QString decodeMessage(const QString &message);

// A message handed over in pieces, as it arrives, gives what the whole message gives: the cycle
// carries over from one piece to the next. Results are appended to `out`.
class Encoder
{
public:
    void encode(QStringView piece, QString &out);

private:
    int m_index = 0; // the next character's cycle position minus one
};

class Decoder
{
public:
    void decode(QStringView piece, QString &out);
    // At the end of the message: what was held back, an escape mark that ended the last piece.
    void finish(QString &out);

private:
    int m_index = 0;
    QString m_held;
};

} // namespace MessageCodec
