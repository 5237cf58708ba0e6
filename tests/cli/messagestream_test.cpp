#include "cipher/messagecodec.h"
#include "cli/messagestream.h"

#include <QTest>

namespace {

const struct
{
    MessageStream::Direction direction;
    QString (*codec)(const QString &);
} kDirections[] = {{MessageStream::Direction::Encode, MessageCodec::encodeMessage},
                   {MessageStream::Direction::Decode, MessageCodec::decodeMessage}};

// All a stream gives for the pieces and its end, up to the first piece that is not valid.
MessageStream::Coded streamed(MessageStream::Direction direction, const QList<QByteArray> &pieces)
{
    MessageStream stream(direction, true);
    MessageStream::Coded all;
    for (const QByteArray &piece : pieces) {
        const MessageStream::Coded coded = stream.add(piece);
        all.bytes += coded.bytes;
        if (!coded.valid)
            return {all.bytes, false};
    }
    const MessageStream::Coded rest = stream.finish();
    return {all.bytes + rest.bytes, rest.valid};
}

} // namespace

// A message given in pieces is coded as the same message given whole, wherever the cuts fall.
class MessageStreamTest : public QObject
{
    Q_OBJECT

private slots:
    void piecesCodeAsTheWhole_data();
    void piecesCodeAsTheWhole();
    void invalidUtf8EndsTheMessage_data();
    void invalidUtf8EndsTheMessage();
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
    for (const auto &[direction, codec] : kDirections) {
        const MessageStream::Coded coded = streamed(direction, pieces);
        QVERIFY(coded.valid);
        QCOMPARE(coded.bytes, codec(message).replace(u"\r\n"_qs, u"\n"_qs).toUtf8() + '\n');
    }
}

void MessageStreamTest::invalidUtf8EndsTheMessage_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QString>("before"); // the message before the invalid bytes, as the window holds it

    QTest::newRow("a lone continuation byte") << QList<QByteArray>{"Quay\n", "Zoo\x80"} << u"Quay\r\nZoo"_qs;
    QTest::newRow("a byte no character starts with") << QList<QByteArray>{"caf\xE9\n"} << u"caf"_qs;
    QTest::newRow("the first byte of a character at the end") << QList<QByteArray>{"caf\xE9"} << u"caf"_qs;
    QTest::newRow("a character cut short at the end") << QList<QByteArray>{"hello\xE2\x82"} << u"hello"_qs;
    QTest::newRow("a character cut short, its start in an earlier piece")
        << QList<QByteArray>{"Quay\r\n\xF0\x9F", "\x98"} << u"Quay\r\n"_qs;
}

// Bytes that are not UTF-8, wherever they are found, end the message as not valid; what came
// before them may already have been given.
void MessageStreamTest::invalidUtf8EndsTheMessage()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QString, before);
    for (const auto &[direction, codec] : kDirections) {
        const MessageStream::Coded coded = streamed(direction, pieces);
        QVERIFY(!coded.valid);
        // No line break of its own closes what was given.
        QCOMPARE(coded.bytes, codec(before).replace(u"\r\n"_qs, u"\n"_qs).toUtf8());
    }
}

QTEST_GUILESS_MAIN(MessageStreamTest)
#include "messagestream_test.moc"
