#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The program's command line. A command (encode, decode, --help, --version) runs under a
// QCoreApplication and needs no display; without one the windows start, given the files named
// on the command line to open.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // Creates the GUI application, shows the windows and runs them; gives the exit status.
    using Windows = int (*)(int &argc, char **argv, const QStringList &files);

    CommandLine(int &argc, char **argv);

    // Does what the arguments ask for and gives the exit status: 0 on success, 1 after a
    // failure it has reported, 2 after wrong usage.
    int run(Windows windows);

    // Called once the windows' application is created: what the toolkit said meanwhile is told.
    static void windowsStarted();

private:
    struct Request
    {
        enum class Kind { Windows, Help, Version, Message, File, UsageError };
        Kind kind = Kind::Windows;
        bool decode = false;
        QStringList words;  // Message: the words of the message; none for standard input
        QString in;         // File: the input, "-" for standard input
        QString out;        // File: the output, "-" for standard output
        QStringList files;  // Windows: the files to open
        QString usageError; // UsageError: what is wrong
    };

    struct Options
    {
        QCommandLineOption file;
        QCommandLineOption output;
        QCommandLineOption help;
        QCommandLineOption version;
    };

    static Options options();
    Request parse() const;
    QString helpText() const;
    static QByteArray rawMessage(const QStringList &words);
    static QString missingDisplay();
    static void guardWindowsStart();

    int &m_argc;
    char **m_argv;
    QStringList m_arguments; // through Console::arguments, so what the system passed can be had back
};
