/*
 * Runs a file through scan, reader, codec and writer in pieces. EncodingScan narrows down the
 * encodings the bytes may be in; TextReader turns bytes into text with CR LF line ends; FileCoder
 * codes that text and hands it to TextWriter. Bytes or units whose meaning depends on what follows
 * are held in the object and put before the next piece, so pieces must come in order, with
 * finish() last. Output buffers must have the size room() gives, asked before the call that fills
 * them. codeFile() drives all this for a whole file and starts over in the fallback encoding when
 * needed.
 */
#include "textfile/core/textpipe.h"

#include "textfile/core/linerule.h"

#include <algorithm>
#include <utility>

namespace FileCore {

namespace {

// `bytes`, or, when some are held over from before, those followed by `bytes`, kept in `joined`.
std::string_view afterHeld(std::string &held, std::string_view bytes, std::string &joined)
{
    if (held.empty())
        return bytes;
    // Emptying `held` here lets the caller store the new remainder in it while still reading the
    // result, which then lies in `joined`. So `joined` must live as long as the view is used.
    joined = std::exchange(held, {});
    joined += bytes;
    return joined;
}

// The buffer, made at least `size` long; it is never made shorter, so that it is filled only once.
template <typename String>
auto *grown(String &buffer, std::size_t size)
{
    // Growing may move the buffer, so pointers into it from before this call no longer hold.
    if (buffer.size() < size)
        buffer.resize(size);
    return buffer.data();
}

} // namespace

Encoding detectEncoding(std::string_view bytes)
{
    // The same scan as for pieces, given one, so both ways find the same encoding.
    EncodingScan scan;
    scan.add(bytes);
    return scan.encoding();
}

std::optional<Encoding> fallbackEncoding(Encoding encoding)
{
    // UTF-8 itself has no fallback, which ends the retries in codeFile() after two attempts at
    // most.
    if (encoding == Encoding::Windows1252)
        return Encoding::Utf8;
    return std::nullopt;
}

void EncodingScan::add(std::string_view bytes)
{
    // No candidates means that start() has not run yet. With three bytes gathered and five more
    // added, one completes the four and the other four go on to feed().
    if (m_candidates.empty()) {
        // The longest byte-order mark has four bytes.
        const std::size_t needed = std::min(4 - m_start.size(), bytes.size());
        m_start += bytes.substr(0, needed);
        bytes.remove_prefix(needed);
        if (m_start.size() < 4)
            return;
        start();
    }
    for (Candidate &candidate : m_candidates)
        feed(candidate, bytes);
}

Encoding EncodingScan::encoding()
{
    // This settles the candidates on the bytes so far, so ask only after the last add(): a longer
    // mark completed later would no longer be noticed.
    if (m_candidates.empty()) // fewer than four bytes in all
        start();
    for (const Candidate &candidate : m_candidates) {
        // A remainder in `cut` means that the bytes end inside a character, which rules the
        // candidate out. An empty file is UTF-8, whose candidate has seen nothing invalid.
        if (candidate.valid && candidate.cut.empty())
            return candidate.encoding;
    }
    return Encoding::Windows1252;
}

void EncodingScan::start()
{
    for (const Encoding encoding :
         {Encoding::Utf32LE, Encoding::Utf32BE, Encoding::Utf16LE, Encoding::Utf16BE, Encoding::Utf8}) {
        const std::string_view mark = byteOrderMark(encoding);
        // UTF-8 has an empty mark and so always matches: the list is never empty after this, which
        // add() and encoding() rely on.
        if (std::string_view(m_start).starts_with(mark)) {
            m_candidates.push_back({encoding, {}});
            feed(m_candidates.back(), std::string_view(m_start).substr(mark.size()));
        }
    }
}

void EncodingScan::feed(Candidate &candidate, std::string_view bytes)
{
    // A candidate once invalid stays so, and costs no more work.
    if (!candidate.valid || bytes.empty())
        return;
    std::string joined;
    bytes = afterHeld(candidate.cut, bytes, joined);
    // Only whole characters are checked; E2 82 at the end waits in `cut` until a following AC
    // completes it.
    const std::size_t whole = wholeCharacters(bytes, candidate.encoding);
    candidate.valid = isValid(bytes.substr(0, whole), candidate.encoding);
    candidate.cut = bytes.substr(whole);
}

TextReader::TextReader(Encoding encoding)
    : m_encoding(encoding),
      m_markLeft(byteOrderMark(encoding).size())
{
}

std::size_t TextReader::room(std::size_t size) const
{
    // Held bytes come out with the next ones, so they count too; the line break is for finish().
    return maxLinesSize(m_held.size() + size, m_encoding) + kLineBreak.size();
}

char16_t *TextReader::read(std::string_view bytes, char16_t *out)
{
    // The mark is skipped by count, not compared, and may be spread over pieces: for a mark of
    // four bytes, a piece of three leaves one to skip.
    const std::size_t markBytes = std::min(m_markLeft, bytes.size());
    m_markLeft -= markBytes;
    std::string joined;
    bytes = afterHeld(m_held, bytes.substr(markBytes), joined);
    std::size_t end = wholeCharacters(bytes, m_encoding);
    // Whether a CR at the end ends a line of its own depends on what follows.
    if (endsWithCr(bytes.substr(0, end), m_encoding))
        end -= unitSize(m_encoding);
    m_held = bytes.substr(end);
    return readPiece(bytes.substr(0, end), out);
}

char16_t *TextReader::finish(char16_t *out)
{
    // A character still cut off here is invalid and gives nullptr; a held CR gains its LF and so
    // closes the line itself.
    out = readPiece(std::exchange(m_held, {}), out);
    if (out && std::exchange(m_lastLineOpen, false))
        out = std::copy(kLineBreak.begin(), kLineBreak.end(), out);
    return out;
}

char16_t *TextReader::readPiece(std::string_view bytes, char16_t *out)
{
    // Leaves m_lastLineOpen as it was, since no text was added.
    if (bytes.empty())
        return out;
    char16_t *const end = decodeLines(bytes, m_encoding, out);
    // Only a held CR ends a line across pieces, so the last piece tells how the text ends.
    if (end)
        m_lastLineOpen = !std::u16string_view(out, std::size_t(end - out)).ends_with(kLineBreak);
    return end;
}

TextWriter::TextWriter(Encoding encoding)
    : m_encoding(encoding)
{
}

std::size_t TextWriter::room(std::size_t units) const
{
    // The 1 is for a held half of a surrogate pair, and the line break lets finish() follow
    // write() in the same buffer.
    return byteOrderMark(m_encoding).size() + maxEncodedSize(1 + units + kLineBreak.size(), m_encoding);
}

char *TextWriter::write(std::u16string_view text, char *out)
{
    if (!m_started) {
        const std::string_view mark = byteOrderMark(m_encoding);
        out = std::copy(mark.begin(), mark.end(), out);
    }
    if (m_held != 0 && !text.empty()) {
        // Joined with the next unit and encoded apart. If that unit is not the second half,
        // encodeInto() refuses the pair.
        const char16_t pair[] = {std::exchange(m_held, 0), text.front()};
        text.remove_prefix(1);
        out = encodeInto({pair, 2}, m_encoding, out);
        if (!out)
            return nullptr;
    }
    // The first half of a surrogate pair waits for the second.
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
        m_held = text.back();
        text.remove_suffix(1);
    }
    out = encodeInto(text, m_encoding, out);
    // Only a successful write counts as the start. An empty piece counts too, so the mark goes out
    // once even for an empty text.
    if (out)
        m_started = true;
    return out;
}

char *TextWriter::finish(char *out)
{
    if (m_held != 0)
        return nullptr;
    // Goes through write() so that the line break is encoded like the text, and gets the mark
    // before it if nothing was written yet.
    return write(kLineBreak, out);
}

FileCoder::FileCoder(Direction direction, Encoding in, Encoding out)
    : m_direction(direction),
      m_reader(in),
      m_writer(out)
{
}

FileCoder::Status FileCoder::code(std::string_view bytes, std::string_view &out)
{
    char16_t *const end = m_reader.read(bytes, grown(m_text, m_reader.room(bytes.size())));
    return end ? put(end, false, out) : Status::Invalid;
}

FileCoder::Status FileCoder::finish(std::string_view &out)
{
    char16_t *const end = m_reader.finish(grown(m_text, m_reader.room(0)));
    return end ? put(end, true, out) : Status::Invalid;
}

FileCoder::Status FileCoder::put(const char16_t *end, bool last, std::string_view &out)
{
    // `end` points into m_text, so that buffer must not grow between the reader's call and this
    // line.
    const std::u16string_view text(m_text.data(), std::size_t(end - m_text.data()));
    char16_t *const coded = grown(m_coded, text.size());
    if (m_direction == Direction::Encode)
        m_encoder.encode(text, coded);
    else
        m_decoder.decode(text, coded);
    // Sized for write() and finish() together, because the last piece uses both without growing
    // the buffer again.
    char *const begin = grown(m_bytes, m_writer.room(text.size()));
    char *written = m_writer.write({coded, text.size()}, begin);
    if (written && last)
        written = m_writer.finish(written);
    if (!written)
        return Status::Unrepresentable;
    out = {begin, std::size_t(written - begin)};
    return Status::Ok;
}

FileCoder::Status codeFile(Direction direction, std::string_view bytes, std::string &out, Encoding &written)
{
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    const Encoding in = detectEncoding(bytes);
    const std::size_t start = out.size();
    std::optional<Encoding> encoding = in;
    FileCoder::Status status = FileCoder::Status::Unrepresentable;
    // The status set beforehand lets the first attempt run. Reading stays in `in` throughout; only
    // the encoding written changes.
    for (; encoding && status == FileCoder::Status::Unrepresentable; encoding = fallbackEncoding(*encoding)) {
        out.resize(start);
        written = *encoding;
        // A new coder for each attempt, so that reader, codec and writer begin again at the first
        // byte.
        FileCoder coder(direction, in, *encoding);
        std::string_view piece;
        status = FileCoder::Status::Ok;
        // Pieces of 1048576 bytes: a file of 2500000 bytes goes through in three, starting at 0,
        // 1048576 and 2097152. An empty file skips the loop and gets only what finish() writes.
        for (std::size_t at = 0; at < bytes.size() && status == FileCoder::Status::Ok; at += kPiece) {
            status = coder.code(bytes.substr(at, kPiece), piece);
            out += piece;
        }
        if (status == FileCoder::Status::Ok)
            status = coder.finish(piece);
        out += piece;
    }
    if (status != FileCoder::Status::Ok)
        out.resize(start);
    return status;
}

} // namespace FileCore
