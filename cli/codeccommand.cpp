#include "cli/codeccommand.h"

#include "cipher/messagecodec.h"
#include "cipher/textcodec.h"
#include "cli/console.h"
#include "textfile/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>

namespace {

const QString kStandardStream = QStringLiteral("-");

// A line break in a message, in any of its forms, is CR LF, as the main window holds it.
QString withCrLfBreaks(QString text)
{
    return text.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n').replace(u"\n"_qs, u"\r\n"_qs);
}

} // namespace

// Reads a sequential device to its end into `to`; false on a read or write failure, after
// reporting it.
bool CodecCommand::copyAll(QIODevice &from, const QString &fromName, QIODevice &to, const QString &toName)
{
    QByteArray buffer(TextFile::kStreamChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = from.read(buffer.data(), buffer.size());
        if (n < 0) {
            Console::printFailure(fromName, from.errorString());
            return false;
        }
        if (n == 0)
            return true;
        if (!TextFile::writeFully(to, QByteArrayView(buffer.constData(), n))) {
            Console::printFailure(toName, to.errorString());
            return false;
        }
    }
}

// A named regular file, or a name not taken yet, is replaced atomically, as the text-file window
// saves: a failure leaves the old file as it was and no partial file. Anything else (a device,
// a pipe) cannot be replaced and is written directly. Not open after a failure.
std::unique_ptr<QFileDevice> CodecCommand::openOutput(const QString &outName)
{
    if (outName == kStandardStream) {
        auto out = std::make_unique<QFile>();
        out->open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
        return out;
    }
    const QFileInfo info(outName);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        auto out = std::make_unique<QFile>(outName);
        out->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        return out;
    }
    auto out = std::make_unique<QSaveFile>(outName);
    out->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return out;
}

CodecCommand::CodecCommand(Direction direction)
    : m_direction(direction)
{
}

int CodecCommand::runMessage(const QByteArray &message) const
{
    if (!QByteArrayView(message).isValidUtf8()) {
        Console::printError(tr("the message is not valid UTF-8 text"));
        return 1;
    }
    const QString text = withCrLfBreaks(QString::fromUtf8(message));
    QString result =
        m_direction == Direction::Encode ? MessageCodec::encodeMessage(text) : MessageCodec::decodeMessage(text);
    result.replace(u"\r\n"_qs, u"\n"_qs);
    return Console::writeOutput(result.toUtf8() + '\n') ? 0 : 1;
}

int CodecCommand::runMessageFromStandardInput() const
{
    QFile in;
    in.open(fileno(stdin), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    QByteArray message = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        Console::printFailure(Console::standardInputName(), in.errorString());
        return 1;
    }
    // The line break that ends the last line, as `echo` and editors write it, is not part of it.
    if (message.endsWith("\r\n"))
        message.chop(2);
    else if (message.endsWith('\n') || message.endsWith('\r'))
        message.chop(1);
    return runMessage(message);
}

int CodecCommand::runFile(const QString &inName, const QString &outName) const
{
    const QString inShown = inName == kStandardStream ? Console::standardInputName() : inName;
    const QString outShown = outName == kStandardStream ? Console::standardOutputName() : outName;

    QFile named(inName);
    QFile piped;
    QIODevice *source = &named;
    if (inName == kStandardStream) {
        piped.open(fileno(stdin), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
        source = &piped;
    } else if (!named.open(QIODevice::ReadOnly)) {
        Console::printFailure(inShown, named.errorString());
        return 1;
    }
    // The file is read more than once, so a pipe or device is first copied to a file.
    QTemporaryFile spool(QDir::temp().filePath(QStringLiteral("murmelot-XXXXXX")));
    QIODevice *in = source;
    if (source->isSequential()) {
        if (!spool.open()) {
            Console::printFailure(spool.fileTemplate(), spool.errorString());
            return 1;
        }
        if (!copyAll(*source, inShown, spool, spool.fileName()))
            return 1;
        if (!spool.flush() || !spool.seek(0)) {
            Console::printFailure(spool.fileName(), spool.errorString());
            return 1;
        }
        in = &spool;
    }

    const std::unique_ptr<QFileDevice> out = openOutput(outName);
    if (!out->isOpen()) {
        Console::printFailure(outShown, out->errorString());
        return 1;
    }

    const auto codec = m_direction == Direction::Encode ? TextCodec::encodeText : TextCodec::decodeText;
    const TextFile::StreamResult result = TextFile::transformFile(*in, *out, {codec, TextCodec::kCycleLength});
    using Failure = TextFile::StreamResult::Failure;
    switch (result.failure) {
    case Failure::None:
        break;
    case Failure::Read:
        Console::printFailure(inShown, result.reason);
        return 1;
    case Failure::Write:
        Console::printFailure(outShown, result.reason);
        return 1;
    case Failure::Changed:
        Console::printFailure(inShown, tr("the file changed while it was read"));
        return 1;
    case Failure::Unrepresentable:
        Console::printFailure(inShown, tr("the text holds a character that cannot be written to a file"));
        return 1;
    }
    const auto saveFile = qobject_cast<QSaveFile *>(out.get());
    if (saveFile && !saveFile->commit()) {
        Console::printFailure(outShown, out->errorString());
        return 1;
    }
    return 0;
}
