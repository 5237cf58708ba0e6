#pragma once

// A text file's bytes in pieces, in bounded memory: the scan that learns their encoding, the
// reader that turns them into the loaded text, the writer that turns a text into the bytes a save
// writes, and the coder that does all of it for `murmelot encode|decode --file`. A whole file is
// the same pipeline given a single piece. Standard C++ alone.

#include "textfile/core/encodings.h"

#include "cipher/core/textcore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FileCore {

// The encoding a file's bytes are read in: UTF-16 or UTF-32 when they start with its byte-order
// mark and the rest is valid in it (UTF-32 LE is tried before UTF-16 LE, whose mark begins
// alike), else UTF-8 when they are valid UTF-8, else Windows-1252, which reads any bytes.
Encoding detectEncoding(std::string_view bytes);

// The encoding a save falls back to when the text holds a character that the file's encoding
// cannot write: UTF-8 for Windows-1252; nothing for the others, which write every character.
std::optional<Encoding> fallbackEncoding(Encoding encoding);

// Learns the encoding detectEncoding() finds for a file, from its bytes handed over in order.
class EncodingScan
{
public:
    void add(std::string_view bytes);
    // The encoding of all the bytes added.
    Encoding encoding();

private:
    // An encoding the bytes may still be in, and its cut-off last character.
    struct Candidate
    {
        Encoding encoding;
        std::string cut;
        bool valid = true;
    };

    void start();
    static void feed(Candidate &candidate, std::string_view bytes);

    std::string m_start;                 // the first bytes, until they tell which byte-order mark they begin with
    std::vector<Candidate> m_candidates; // in detectEncoding()'s order of preference
};

// Turns a file's bytes, handed over in order, into its loaded text piece by piece.
class TextReader
{
public:
    explicit TextReader(Encoding encoding);

    // The most units read() or finish() writes for the next `size` bytes.
    std::size_t room(std::size_t size) const;
    // Writes the text of the next bytes to `out`; the text of bytes that may still depend on what
    // follows comes with a later call. Gives the end, nullptr when the bytes are not valid in the
    // encoding.
    char16_t *read(std::string_view bytes, char16_t *out);
    // At the end of the file: writes the rest of the text, closing its last line.
    char16_t *finish(char16_t *out);

private:
    char16_t *readPiece(std::string_view bytes, char16_t *out);

    Encoding m_encoding;
    std::size_t m_markLeft; // bytes of the byte-order mark not skipped yet
    std::string m_held;     // a cut-off character, or a CR that may yet be followed by LF
    bool m_lastLineOpen = false;
};

// Turns a text, handed over in pieces, into the bytes a save writes for it in one encoding.
class TextWriter
{
public:
    explicit TextWriter(Encoding encoding);

    // The most bytes write() or finish() writes for the next `units` units.
    std::size_t room(std::size_t units) const;
    // Writes the bytes of the next piece to `out`; gives the end, nullptr when the piece holds a
    // character the encoding cannot write.
    char *write(std::u16string_view text, char *out);
    // The closing CR LF; nullptr when the text ended in half a surrogate pair.
    char *finish(char *out);

private:
    Encoding m_encoding;
    bool m_started = false;
    char16_t m_held = 0; // the first half of a surrogate pair cut off at the end of the last piece, or 0
};

enum class Direction { Encode, Decode };

// What `murmelot encode|decode --file` writes for a file: its bytes read in `in` with the line
// rule, coded by the text codec, and written in `out` with the closing CR LF; the bytes handed
// over in pieces of any size, in order.
class FileCoder
{
public:
    enum class Status {
        Ok,
        Invalid,        // the bytes are not valid in the encoding read
        Unrepresentable // the coded text holds a character the encoding written cannot write
    };

    FileCoder(Direction direction, Encoding in, Encoding out);

    // The bytes for the next piece of the file, in `out`, which holds them until the next call.
    Status code(std::string_view bytes, std::string_view &out);
    // At the end of the file: the rest.
    Status finish(std::string_view &out);

private:
    Status put(const char16_t *end, bool last, std::string_view &out);

    Direction m_direction;
    TextReader m_reader;
    TextWriter m_writer;
    TextCore::Encoder m_encoder;
    TextCore::Decoder m_decoder;
    // Buffers that grow to the largest piece and stay so.
    std::u16string m_text;
    std::u16string m_coded;
    std::string m_bytes;
};

// Codes a whole file's bytes as FileCoder does, appending to `out` the bytes written in the
// file's encoding or, when that cannot write the result, in its fallback; `written` receives the
// encoding written. Bounded memory beside the result: the bytes go through in pieces.
FileCoder::Status codeFile(Direction direction, std::string_view bytes, std::string &out, Encoding &written);

} // namespace FileCore
