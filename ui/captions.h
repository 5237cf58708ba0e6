#pragma once

#include <QCoreApplication>
#include <QString>

// Captions that the main window and the text-file window both show for the same commands,
// written once so that they read, and translate, alike.
namespace Captions {

inline QString encode()
{
    return QCoreApplication::translate("Captions", "Encode");
}

inline QString decode()
{
    return QCoreApplication::translate("Captions", "Decode");
}

inline QString fileMenu()
{
    return QCoreApplication::translate("Captions", "&File");
}

} // namespace Captions
