/*
 * Turns a FileError into the message the text-file window shows. Size and memory failures with
 * wording of their own are answered first; otherwise a sentence for the reason goes under a
 * headline chosen by the step that failed. Form3 also uses displayName by itself, for files it
 * skipped or is about to replace.
 */
#include "ui/textfile/filemessages.h"

#include "textfile/fileaccess.h"
#include "textfile/filename.h"
#include "textfile/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

// A relative name is resolved against the current folder. The file need not exist, as
// absoluteFilePath() follows no link.
QString FileMessages::displayName(const QString &fileName)
{
    return TextFile::readableName(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()));
}

QString FileMessages::text(const TextFile::FileError &error)
{
    using Reason = TextFile::FileError::Reason;
    using Step = TextFile::FileError::Step;
    const QString name = displayName(error.fileName);
    if (error.step == Step::Read && error.reason == Reason::TooLarge)
        return tr("The specified file is too large.\n"
                  "%1 is larger than %2, the most that can be loaded.")
            .arg(name, QLocale().formattedDataSize(TextFile::kSizeLimit, 0));
    if (error.step != Step::Write && error.reason == Reason::OutOfMemory)
        return tr("The specified file is too large.\n"
                  "There is not enough memory to load %1.")
            .arg(name);

    QString reason;
    switch (error.reason) {
    case Reason::System:
        reason = TextFile::errorText(error.systemError);
        break;
    case Reason::Folder:
        reason = tr("It is a folder, not a file.");
        break;
    case Reason::NamedPipe:
        reason = tr("It is a named pipe (FIFO), not a regular file.");
        break;
    case Reason::Socket:
        reason = tr("It is a socket, not a regular file.");
        break;
    case Reason::CharacterDevice:
        reason = tr("It is a character device, not a regular file.");
        break;
    case Reason::BlockDevice:
        reason = tr("It is a block device, not a regular file.");
        break;
    case Reason::OtherType:
        reason = tr("It is not a regular file.");
        break;
    // Only what the two returns above let through arrives here: OutOfMemory while writing, or
    // TooLarge at a step other than Read.
    case Reason::TooLarge:
    case Reason::OutOfMemory:
        reason = tr("There is not enough memory.");
        break;
    case Reason::Unrepresentable:
        reason = tr("The text holds a character that cannot be written to a file.");
        break;
    case Reason::Changed:
        reason = TextFile::errorText(EIO);
        break;
    }
    switch (error.step) {
    case Step::Open:
        // One arg() call fills both places in a single pass, so a file called a%2.txt keeps its
        // %2; chained calls would put the reason into the name.
        return tr("The file %1 could not be opened.\n%2").arg(name, reason);
    case Step::Read:
        return tr("The file %1 could not be read.\n%2").arg(name, reason);
    case Step::Write:
        break;
    }
    return tr("The file %1 could not be saved.\n%2").arg(name, reason);
}
