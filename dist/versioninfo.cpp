#include "dist/versioninfo.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

// Runs while the application object is being built, before any window exists, so main()
// only creates the application and the main window.
void applyVersionInfo()
{
    QCoreApplication::setApplicationName(QString::fromUtf8(VersionInfo::kProductName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(VersionInfo::kVersion));
    // Wayland compositors and docks match the windows to the installed desktop entry by it.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(VersionInfo::kDesktopFileName));
    // The display name is left unset on purpose: Qt would append it to every window caption.
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(applyVersionInfo)
