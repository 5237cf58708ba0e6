// Prints what the installed cipher makes of its first argument: the encoded message, the
// message decoded again, and the encoded text, one per line.
#include <murmelot/messagecodec.h>
#include <murmelot/textcodec.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const QString message = QString::fromUtf8(argv[1]);
    const QString encoded = MessageCodec::encodeMessage(message);
    std::printf("%s\n%s\n%s\n", encoded.toUtf8().constData(), MessageCodec::decodeMessage(encoded).toUtf8().constData(),
                TextCodec::encodeText(message).toUtf8().constData());
    return 0;
}
