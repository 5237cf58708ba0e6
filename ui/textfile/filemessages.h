#pragma once

#include "textfile/fileerror.h"

#include <QCoreApplication>
#include <QString>

// How the text-file window words what went wrong with a file.
class FileMessages
{
    Q_DECLARE_TR_FUNCTIONS(TextFile)

public:
    static QString text(const TextFile::FileError &error);
    // The file's full name as messages show it.
    static QString displayName(const QString &fileName);
};
