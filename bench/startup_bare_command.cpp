// The least a QCoreApplication program does to print one line: what the command line's start
// is measured against (bench_startup).

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    const QCoreApplication app(argc, argv);
    std::puts("hello");
    return 0;
}
