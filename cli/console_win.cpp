#include "cli/console.h"

#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

namespace Console {

namespace {

UINT consoleOutputCodePage = 0;

void restoreConsoleCodePage()
{
    SetConsoleOutputCP(consoleOutputCodePage);
}

// A stream the program was started without: a program of the GUI subsystem started from cmd
// or PowerShell has none, though it may write to their console.
bool isMissing(int fd)
{
    // The C runtime gives -2 for such a stream, and the system may give no handle or an invalid one.
    const intptr_t handle = _get_osfhandle(fd);
    return handle == -2 || handle == intptr_t(INVALID_HANDLE_VALUE) || handle == 0;
}

// Puts the console's device on a missing stream, the way the console would have given it.
void useConsole(int fd, const wchar_t *device, DWORD access)
{
    const HANDLE handle =
        CreateFileW(device, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    const int opened = _open_osfhandle(intptr_t(handle), _O_BINARY);
    if (opened < 0) {
        CloseHandle(handle);
        return;
    }
    if (opened != fd) {
        _dup2(opened, fd);
        _close(opened);
    }
    SetStdHandle(fd == 0       ? STD_INPUT_HANDLE
                     : fd == 1 ? STD_OUTPUT_HANDLE
                               : STD_ERROR_HANDLE,
                 HANDLE(_get_osfhandle(fd)));
}

} // namespace

void reserveStandardStreams()
{
    // Streams redirected to a file or pipe are kept; missing ones go to the console of the
    // program that started this one, if it has one.
    const bool missing[3] = {isMissing(0), isMissing(1), isMissing(2)};
    if ((missing[0] || missing[1] || missing[2]) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (missing[0])
            useConsole(0, L"CONIN$", GENERIC_READ | GENERIC_WRITE);
        if (missing[1])
            useConsole(1, L"CONOUT$", GENERIC_READ | GENERIC_WRITE);
        if (missing[2])
            useConsole(2, L"CONOUT$", GENERIC_READ | GENERIC_WRITE);
    }
    // Text goes out as UTF-8 bytes, as on Linux: a console is told so while the program runs.
    if (GetConsoleWindow() != nullptr) {
        consoleOutputCodePage = GetConsoleOutputCP();
        if (consoleOutputCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
            std::atexit(restoreConsoleCodePage);
    }
    // Binary mode: no LF becomes CR LF on the way out, and no CR LF or Ctrl+Z is eaten on the way in.
    for (const int fd : {0, 1, 2}) {
        if (!isMissing(fd))
            _setmode(fd, _O_BINARY);
    }
}

QStringList arguments(int, char **)
{
    // The C runtime's argv is in the ANSI code page, which loses letters it has none for; the
    // command line itself is UTF-16.
    QStringList words;
    int count = 0;
    if (wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            words += QString::fromWCharArray(argv[i]);
        LocalFree(argv);
    }
    return words;
}

} // namespace Console
