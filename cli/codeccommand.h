#pragma once

#include "cli/messagestream.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include "textfile/fileerror.h"

#include <optional>

// The encode and decode commands: a message as the main window's Encode and Decode treat it,
// a text file as the text-file window's Load, Encode or Decode, and Save treat it. Each run
// returns the program's exit status (ExitStatus).
class CodecCommand
{
    Q_DECLARE_TR_FUNCTIONS(CodecCommand)

public:
    enum class Direction { Encode, Decode };

    explicit CodecCommand(Direction direction);

    // The message as UTF-8; its result goes to standard output, one line break after it.
    int runMessage(const QByteArray &message) const;
    // The message is standard input, without one final line break.
    int runMessageFromStandardInput() const;
    // "-" stands for standard input and standard output.
    int runFile(const QString &inName, const QString &outName) const;

private:
    MessageStream::Direction streamDirection() const;
    static int descriptorNamed(const QString &outName);
    static int failed(const TextFile::FileError &error);
    static std::optional<TextFile::FileError> copyAll(int from, const QString &fromName, int to, const QString &toName);

    Direction m_direction;
};
