#include "textfile/linerule.h"

#include "textfile/linebreaks.h"

namespace TextFile {

namespace {

constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';

// CRs not followed by LF: each gains an LF, so every line ends in CR LF.
template <typename View, typename Char>
qsizetype countLoneCrs(View text, Char cr, Char lf)
{
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(cr); at >= 0; at = text.indexOf(cr, at + 1))
        if (at + 1 == text.size() || text[at + 1] != lf)
            ++count;
    return count;
}

} // namespace

bool appendLines(QByteArrayView bytes, Encoding encoding, QString &text)
{
    // Room for the decoded text and the LFs its lone CRs gain. A CR byte is a CR
    // character in UTF-8 and Windows-1252, so their lone CRs are counted before decoding; a
    // UTF-16 or UTF-32 text has at most one lone CR per two bytes.
    const bool eightBit = unitSize(encoding) == 1;
    const qsizetype maxLoneCrs = eightBit ? countLoneCrs(bytes, '\r', '\n') : maxDecodedSize(bytes.size(), encoding);
    const qsizetype start = text.size();
    text.resize(start + maxDecodedSize(bytes.size(), encoding) + maxLoneCrs);
    QChar *const begin = text.data() + start;
    const std::optional<QChar *> end = decodeInto(bytes, encoding, begin);
    if (!end) {
        text.truncate(start);
        return false;
    }
    const qsizetype length = *end - begin;

    const QStringView decoded(begin, length);
    const qsizetype loneCrs = eightBit ? maxLoneCrs : countLoneCrs(decoded, kCr, kLf);
    LineRule::breakLines(begin, length, loneCrs, false);
    text.truncate(start + length + loneCrs);
    return true;
}

bool endsWithCr(QByteArrayView bytes, Encoding encoding)
{
    return lastUnit(bytes, encoding) == U'\r';
}

} // namespace TextFile
