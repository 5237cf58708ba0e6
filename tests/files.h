#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// Writing a test's input file and reading back what the program wrote, for QtTest tests.

inline void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be read gives a text no test expects.
inline QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}
