// Starts The Murmelot the ways Windows starts it, for the Windows test under Wine:
//   launch open-with CLASS FILE      opens FILE as Explorer's "Open with" does, through the open
//                                    command of the user's class CLASS (Applications\murmelot.exe)
//   launch console PROGRAM ARGS...   runs PROGRAM with a console of its parent's and none of its
//                                    own, as a windowed program typed at a cmd prompt starts;
//                                    prints the console's text as UTF-8, then a line
//                                    "status N codepage SAME|CHANGED"
//   launch stop-while-writing PROGRAM ARGS...
//                                    runs PROGRAM so, but with standard input a pipe that gets
//                                    24 KiB and stays open; once a file *.tmp appears in the
//                                    current folder, presses Ctrl+C in the console; prints
//                                    "status N"
// Exit status 0 when the program was started, 1 when it could not be, 2 after wrong usage.
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static HANDLE output;

static void print(const wchar_t *text, int length)
{
    char bytes[65536];
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, bytes, sizeof bytes, NULL, NULL);
    DWORD written;
    WriteFile(output, bytes, (DWORD)n, &written, NULL);
}

static int openWith(const wchar_t *className, const wchar_t *file)
{
    // The user's own classes, where a per-user install registers them: Windows shows them in
    // HKEY_CLASSES_ROOT, which Wine does not, so the key is given to ShellExecuteExW directly.
    wchar_t keyName[512];
    swprintf(keyName, 512, L"Software\\Classes\\%ls", className);
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        fprintf(stderr, "launch: no class %ls for the user\n", className);
        return 1;
    }
    SHELLEXECUTEINFOW info = {0};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_CLASSKEY | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hkeyClass = key;
    info.lpVerb = L"open";
    info.lpFile = file;
    info.nShow = SW_SHOWNORMAL;
    const BOOL started = ShellExecuteExW(&info);
    const DWORD error = GetLastError();
    RegCloseKey(key);
    if (!started) {
        fprintf(stderr, "launch: ShellExecuteExW failed with error %lu\n", error);
        return 1;
    }
    return 0;
}

// A command line of the words, each with blanks in quotes (no word holds a quote).
static wchar_t *commandLine(int count, wchar_t **words)
{
    static wchar_t line[32768];
    size_t length = 0;
    for (int i = 0; i < count; ++i) {
        const int quoted = wcschr(words[i], L' ') != NULL || words[i][0] == L'\0';
        length += swprintf(line + length, 32768 - length, quoted ? L"%ls\"%ls\"" : L"%ls%ls", i ? L" " : L"", words[i]);
    }
    return line;
}

// A console of this process's own, in place of any it has.
static int newConsole(void)
{
    FreeConsole();
    if (!AllocConsole()) {
        fprintf(stderr, "launch: no console: error %lu\n", GetLastError());
        return 0;
    }
    return 1;
}

// Starts the program with no console of its own, and standard input `input` where one is given
// (output and error missing): a windowed program typed at a prompt, which may attach to its
// parent's console. Wine hands its console and standard handles to a windowed program it starts,
// which Windows does not; started detached, the program meets what it meets under Windows.
static int startDetached(int count, wchar_t **words, HANDLE input, PROCESS_INFORMATION *process)
{
    STARTUPINFOW startup = {0};
    startup.cb = sizeof startup;
    if (input != NULL) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
    }
    if (!CreateProcessW(NULL, commandLine(count, words), NULL, NULL, input != NULL, DETACHED_PROCESS, NULL, NULL,
                        &startup, process)) {
        fprintf(stderr, "launch: CreateProcessW failed with error %lu\n", GetLastError());
        return 0;
    }
    return 1;
}

static int inConsole(int count, wchar_t **words)
{
    if (!newConsole())
        return 1;
    const UINT codePage = GetConsoleOutputCP();
    PROCESS_INFORMATION process;
    if (!startDetached(count, words, NULL, &process))
        return 1;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);

    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       NULL, OPEN_EXISTING, 0, NULL);
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &screen)) {
        fprintf(stderr, "launch: cannot read the console: error %lu\n", GetLastError());
        return 1;
    }
    // Each row up to the cursor's, without the blanks that fill it.
    for (SHORT row = 0; row < screen.dwCursorPosition.Y; ++row) {
        wchar_t text[1024];
        DWORD read = 0;
        const COORD at = {0, row};
        const DWORD width = screen.dwSize.X < 1024 ? (DWORD)screen.dwSize.X : 1024;
        ReadConsoleOutputCharacterW(console, text, width, at, &read);
        while (read > 0 && text[read - 1] == L' ')
            --read;
        print(text, (int)read);
        print(L"\n", 1);
    }
    wchar_t last[64];
    const int n = swprintf(last, 64, L"status %lu codepage %ls\n", status,
                           GetConsoleOutputCP() == codePage ? L"SAME" : L"CHANGED");
    print(last, n);
    return 0;
}

static int stopWhileWriting(int count, wchar_t **words)
{
    if (!newConsole())
        return 1;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, NULL, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 1 << 16)) {
        fprintf(stderr, "launch: no pipe: error %lu\n", GetLastError());
        return 1;
    }
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    // With its output missing, the program attaches to this console, and so hears its Ctrl+C.
    PROCESS_INFORMATION process;
    if (!startDetached(count, words, readEnd, &process))
        return 1;
    CloseHandle(readEnd);
    // Only now, so that the program does not inherit it: this process ignores the Ctrl+C it sends.
    SetConsoleCtrlHandler(NULL, TRUE);
    static char bytes[24 * 1024];
    memset(bytes, 'a', sizeof bytes);
    DWORD written;
    WriteFile(writeEnd, bytes, sizeof bytes, &written, NULL);
    int seen = 0;
    for (int wait = 0; wait < 600 && !seen; ++wait) {
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW(L"*.tmp", &found);
        seen = search != INVALID_HANDLE_VALUE;
        if (seen)
            FindClose(search);
        else
            Sleep(100);
    }
    if (!seen) {
        fprintf(stderr, "launch: no new file appeared\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        fprintf(stderr, "launch: the program went on after Ctrl+C\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(writeEnd);
    wchar_t last[32];
    print(last, swprintf(last, 32, L"status %lu\n", status));
    return 0;
}

int wmain(int argc, wchar_t **argv)
{
    output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (argc == 4 && wcscmp(argv[1], L"open-with") == 0)
        return openWith(argv[2], argv[3]);
    if (argc >= 3 && wcscmp(argv[1], L"console") == 0)
        return inConsole(argc - 2, argv + 2);
    if (argc >= 3 && wcscmp(argv[1], L"stop-while-writing") == 0)
        return stopWhileWriting(argc - 2, argv + 2);
    fprintf(stderr, "usage: launch open-with CLASS FILE | launch console|stop-while-writing PROGRAM ARGS...\n");
    return 2;
}
