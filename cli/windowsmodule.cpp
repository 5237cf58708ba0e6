/*
 * Finds the windows' module relative to the running program, loads it and hands control to its one
 * entry function, whose exit status is passed on. If the module or that function cannot be had,
 * the reason goes to standard error and the failure status comes back.
 */
#include "cli/windowsmodule.h"

#include "cli/commandline.h"
#include "cli/console.h"
#include "cli/exitstatus.h"
#include "translations/translations.h"

#include <QCoreApplication>

#include <dlfcn.h>
#include <stdlib.h>

#include <memory>
#include <string>

#ifndef MURMELOT_WINDOWS_MODULE_NAME
#error "MURMELOT_WINDOWS_MODULE_NAME names the module's file"
#endif
#ifndef MURMELOT_WINDOWS_MODULE_DIR
#error "MURMELOT_WINDOWS_MODULE_DIR is the installed module's folder, from the program's folder"
#endif

namespace {

using Entry = int (*)(int *argc, char **argv, const QStringList *files, WindowsModule::Started started);

// The folder the program runs from, as the system started it: the module is found from there,
// never from the environment or the working folder.
std::string programFolder()
{
    const std::unique_ptr<char, decltype(&::free)> path(::realpath("/proc/self/exe", nullptr), &::free);
    if (!path)
        return {};
    const std::string program = path.get();
    // "/opt/app/bin/prog" gives "/opt/app/bin"; "/prog" gives an empty string, to which the
    // caller's "/" still adds up to the root folder.
    return program.substr(0, program.rfind('/'));
}

} // namespace

int WindowsModule::run(int &argc, char **argv, const QStringList &files, Started started)
{
    const std::string folder = programFolder();
    void *module = nullptr;
    for (const std::string &candidate : {folder + "/" MURMELOT_WINDOWS_MODULE_NAME,
                                         folder + "/" MURMELOT_WINDOWS_MODULE_DIR "/" MURMELOT_WINDOWS_MODULE_NAME}) {
        // A name with a slash is opened as a path, without a library search. RTLD_NOW makes
        // unresolved symbols fail here, where they can still be reported.
        module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module)
            break;
    }
    const auto entry = module ? reinterpret_cast<Entry>(::dlsym(module, "murmelot_run_windows")) : nullptr;
    if (!entry) {
        // Taken first, since a later dl call would replace the message.
        const QString reason = QString::fromLocal8Bit(::dlerror());
        // Created on this path only: a process holds one application object, and the module's
        // windows need their own.
        QCoreApplication app(argc, argv);
        Translations::install();
        Console::printError(CommandLine::tr("cannot show the windows: %1").arg(reason));
        return ExitStatus::kFailure;
    }
    return entry(&argc, argv, &files, started);
}
