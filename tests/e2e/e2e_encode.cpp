// Prints the encoding of its standard input, read and written as UTF-8, so the end-to-end test
// can compare what the program's windows give with what the cipher library gives.
// Usage: e2e_encode message|text < plain > encoded

#include "cipher/messagecodec.h"
#include "cipher/textcodec.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char *argv[])
{
    QString (*encode)(const QString &) = nullptr;
    if (argc == 2 && std::strcmp(argv[1], "message") == 0)
        encode = MessageCodec::encodeMessage;
    else if (argc == 2 && std::strcmp(argv[1], "text") == 0)
        encode = TextCodec::encodeText;
    if (!encode) {
        std::cerr << "usage: e2e_encode message|text < plain > encoded\n";
        return 2;
    }
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const QByteArray output = encode(QString::fromStdString(input)).toUtf8();
    std::cout.write(output.constData(), output.size());
    return std::cout.flush() ? 0 : 1;
}
