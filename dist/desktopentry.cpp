#include "dist/versioninfo.h"

#include <QGuiApplication>

namespace {

// Wayland compositors and docks match the windows to the installed desktop entry by this name,
// which the windows' application takes as it is built.
void nameDesktopEntry()
{
    QGuiApplication::setDesktopFileName(QString::fromUtf8(VersionInfo::kDesktopFileName));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(nameDesktopEntry)
