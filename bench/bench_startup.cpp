// How long the program takes to start, beside bare Qt programs that do the least of the same:
//   the windows, from start until the main window maps on the X display, against a bare Qt
//   Widgets program with a menu bar and a text edit;
//   `murmelot encode hello`, from start to exit, against a bare QCoreApplication program that
//   prints one line.
// The subjects run in turn, interleaved, so that a busy moment of the machine falls on all of
// them alike; the summary gives each one's median and its ratio to the bare program's.
//
//     DISPLAY=:N bench_startup PROGRAM [--window-runs=9] [--command-runs=21]
// bench/bench_startup.sh starts a display of its own.

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef MURMELOT_BARE_WINDOW
#error "MURMELOT_BARE_WINDOW names the bare Widgets program"
#endif
#ifndef MURMELOT_BARE_COMMAND
#error "MURMELOT_BARE_COMMAND names the bare QCoreApplication program"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts the program with its standard output thrown away; the child's own standard error is
// kept, so that a program that cannot start says why.
pid_t start(const std::vector<std::string> &command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        std::vector<char *> argv;
        for (const std::string &argument : command)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

bool endedWell(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// From start until a top-level window of the program maps; the program is then ended.
double untilMapped(Display *display, const std::vector<std::string> &command)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);
    const Clock::time_point begun = Clock::now();
    const pid_t pid = start(command);
    double milliseconds = -1;
    while (milliseconds < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect)
            milliseconds = millisecondsSince(begun);
    }
    kill(pid, SIGTERM);
    endedWell(pid);
    XSelectInput(display, root, NoEventMask);
    return milliseconds;
}

// From start to exit, which must be a success.
double untilEnded(const std::vector<std::string> &command)
{
    const Clock::time_point begun = Clock::now();
    const pid_t pid = start(command);
    if (!endedWell(pid)) {
        std::fprintf(stderr, "%s failed\n", command.front().c_str());
        std::exit(1);
    }
    return millisecondsSince(begun);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int option(int argc, char **argv, const char *name, int fallback)
{
    const std::string prefix = std::string("--") + name + '=';
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return std::atoi(argv[i] + prefix.size());
    return fallback;
}

struct Subject
{
    const char *name;
    std::vector<std::string> command;
    std::vector<double> milliseconds = {};
};

// Each round runs every subject once, in turn.
void measure(std::vector<Subject> &subjects, int rounds, auto &&time)
{
    for (int round = 0; round < rounds; ++round)
        for (Subject &subject : subjects)
            subject.milliseconds.push_back(time(subject.command));
}

void report(const char *what, const std::vector<Subject> &subjects)
{
    const double bare = median(subjects.front().milliseconds);
    std::printf("\n%s (%zu runs each)\n", what, subjects.front().milliseconds.size());
    std::printf("  %-28s %10s %10s %10s %8s\n", "subject", "median ms", "min ms", "max ms", "/bare");
    for (const Subject &subject : subjects) {
        const auto [low, high] = std::minmax_element(subject.milliseconds.begin(), subject.milliseconds.end());
        std::printf("  %-28s %10.1f %10.1f %10.1f %8.2f\n", subject.name, median(subject.milliseconds), *low, *high,
                    median(subject.milliseconds) / bare);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s PROGRAM [--window-runs=9] [--command-runs=21]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        const char *name = std::getenv("DISPLAY");
        std::fprintf(stderr, "%s: no X display (DISPLAY is \"%s\")\n", argv[0], name ? name : "");
        return 1;
    }

    std::vector<Subject> windows{{"bare Widgets program", {MURMELOT_BARE_WINDOW}}, {"murmelot", {program}}};
    measure(windows, option(argc, argv, "window-runs", 9),
            [display](const std::vector<std::string> &command) { return untilMapped(display, command); });
    report("Start until the main window maps", windows);

    std::vector<Subject> commands{{"bare QCoreApplication", {MURMELOT_BARE_COMMAND}},
                                  {"murmelot encode hello", {program, "encode", "hello"}}};
    measure(commands, option(argc, argv, "command-runs", 21), untilEnded);
    report("Start to exit of a message encoded", commands);
    XCloseDisplay(display);
    return 0;
}
