#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// File names and arguments are bytes to the system, text to the program. Bytes that are not UTF-8
// are held one by one as the characters U+DC80 to U+DCFF, which valid UTF-8 never decodes to,
// so every name the system hands over comes back to it unchanged.
namespace TextFile {

QString fromSystemBytes(QByteArrayView bytes);
QByteArray toSystemBytes(QStringView text);

// Whether the bytes behind a text are valid UTF-8.
bool holdsOnlyText(QStringView text);

// A name as messages show it: each byte that is not UTF-8 as \xHH.
QString readableName(const QString &fileName);

} // namespace TextFile
