#pragma once

#include <QString>

// Encoding of the short messages users exchange through chat rooms. The escaped letter of
// cycle positions 2 and 3 is written as a two-character escape, so an encoded message can be
// longer than its plain form. Pure functions, safe to call from any thread.
namespace MessageCodec {

QString encodeMessage(const QString &message);

// Gives the plain message in capitals; characters other than A to Z are upper-cased too.
QString decodeMessage(const QString &message);

} // namespace MessageCodec
