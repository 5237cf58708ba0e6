#include "dist/versioninfo.h"

#include <QCoreApplication>

namespace {

// Runs while the application object is being built, before any window exists, so main()
// only creates the application and the main window.
void applyVersionInfo()
{
    QCoreApplication::setApplicationName(QString::fromUtf8(VersionInfo::kProductName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(VersionInfo::kVersion));
    // The display name is left unset on purpose: Qt would append it to every window caption.
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(applyVersionInfo)
