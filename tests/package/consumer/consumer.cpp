// Prints what the installed cipher makes of its first argument: the encoded message, the
// message decoded again, and the encoded text, one per line, through the Qt API; then the
// encoded message through the C interface.
#include <murmelot.h>
#include <murmelot/messagecodec.h>
#include <murmelot/textcodec.h>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const QString message = QString::fromUtf8(argv[1]);
    const QString encoded = MessageCodec::encodeMessage(message);
    std::printf("%s\n%s\n%s\n", encoded.toUtf8().constData(), MessageCodec::decodeMessage(encoded).toUtf8().constData(),
                TextCodec::encodeText(message).toUtf8().constData());
    char *viaC = nullptr;
    std::size_t length = 0;
    if (murmelot_encode_message_utf8(argv[1], std::strlen(argv[1]), &viaC, &length) != MURMELOT_OK)
        return 1;
    std::printf("%.*s\n", int(length), viaC);
    murmelot_free(viaC);
    return 0;
}
