#include "cipher/messagecodec.h"
#include "cli/messagestream.h"

#include <QTest>

// A message given in pieces is coded as the same message given whole, wherever the cuts fall.
class MessageStreamTest : public QObject
{
    Q_OBJECT

private slots:
    void piecesCodeAsTheWhole_data();
    void piecesCodeAsTheWhole();
};

void MessageStreamTest::piecesCodeAsTheWhole_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QString>("message"); // as the main window holds it

    QTest::newRow("CR ends a piece, LF starts the next") << QList<QByteArray>{"Quay\r", "\nZoo"} << u"Quay\r\nZoo"_qs;
    QTest::newRow("CR ends a piece, CR starts the next")
        << QList<QByteArray>{"Quay\r", "\rZoo"} << u"Quay\r\n\r\nZoo"_qs;
    QTest::newRow("LF ends a piece, LF starts the next")
        << QList<QByteArray>{"Quay\n", "\nZoo"} << u"Quay\r\n\r\nZoo"_qs;
    QTest::newRow("the final CR LF cut in two") << QList<QByteArray>{"Quay\r", "\n"} << u"Quay"_qs;
    QTest::newRow("a character cut in two") << QList<QByteArray>{"Caf\xC3", "\xA9\r", "\n"} << u"Caf\u00E9"_qs;
}

void MessageStreamTest::piecesCodeAsTheWhole()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QString, message);
    const struct
    {
        MessageStream::Direction direction;
        QString (*codec)(const QString &);
    } directions[] = {{MessageStream::Direction::Encode, MessageCodec::encodeMessage},
                      {MessageStream::Direction::Decode, MessageCodec::decodeMessage}};
    for (const auto &[direction, codec] : directions) {
        MessageStream stream(direction, true);
        QByteArray out;
        for (const QByteArray &piece : pieces) {
            const MessageStream::Coded coded = stream.add(piece);
            QVERIFY(coded.valid);
            out += coded.bytes;
        }
        const MessageStream::Coded rest = stream.finish();
        QVERIFY(rest.valid);
        out += rest.bytes;
        QCOMPARE(out, codec(message).replace(u"\r\n"_qs, u"\n"_qs).toUtf8() + '\n');
    }
}

QTEST_GUILESS_MAIN(MessageStreamTest)
#include "messagestream_test.moc"
