// The C interface: UTF-8 and UTF-16 in and out around the cipher's core, text files through the
// file rules' core, results handed over in memory from malloc, and every failure turned into a
// code before it reaches C.

#include "capi/murmelot.h"

#include "capi/utf8.h"
#include "cipher/core/messagecore.h"
#include "cipher/core/textcore.h"
#include "textfile/core/textpipe.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// What a text coded in chunks carries from one call to the next. The two coders keep separate
// places, while the pending bytes are shared by both directions and must be empty before a UTF-16
// chunk is accepted.
struct murmelot_text_state
{
    // Where the text has left the cycle, in each direction.
    TextCore::Encoder encoder;
    TextCore::Decoder decoder;
    std::string pending; // the first bytes of a UTF-8 character that the last chunk cut
};

// A file goes through two phases here: murmelot_file_scan feeds the scan and its byte count, then
// the coding pass uses the rest. An empty direction marks the first phase. Assigning a
// default-constructed state is how the functions below begin a new file.
struct murmelot_file_state
{
    FileCore::EncodingScan scan;
    std::size_t scanned = 0; // bytes scanned, and bytes coded since the coding pass began
    std::size_t coded = 0;
    // Once coding has begun: the direction, the encodings read and written, and the coder.
    std::optional<FileCore::Direction> direction;
    // Both are placeholders until startCoding takes them from the scan. They are equal then, and
    // part when fileStatus moves the output to its fallback for a restarted pass.
    FileCore::Encoding in = FileCore::Encoding::Utf8;
    FileCore::Encoding out = FileCore::Encoding::Utf8;
    std::optional<FileCore::FileCoder> coder;
};

namespace {

// murmelot_file_state_encoding returns the core's enumerator cast to int, so the numbers must
// agree; reordering either list stops the build here instead of giving C callers wrong names.
static_assert(int(FileCore::Encoding::Utf8) == MURMELOT_FILE_UTF8
                  && int(FileCore::Encoding::Windows1252) == MURMELOT_FILE_WINDOWS1252
                  && int(FileCore::Encoding::Utf16LE) == MURMELOT_FILE_UTF16LE
                  && int(FileCore::Encoding::Utf16BE) == MURMELOT_FILE_UTF16BE
                  && int(FileCore::Encoding::Utf32LE) == MURMELOT_FILE_UTF32LE
                  && int(FileCore::Encoding::Utf32BE) == MURMELOT_FILE_UTF32BE,
              "the C constants name the core's encodings");

using CoreFunction = std::u16string (*)(std::u16string_view);

// The UTF-16 of C's 16-bit units, copied so the core reads them as its own type.
std::u16string units(const uint16_t *in, std::size_t in_len)
{
    std::u16string text(in_len, u'\0');
    // The input may be NULL when its length is 0, and memcpy must not be given a null pointer even
    // for no bytes.
    if (in_len)
        std::memcpy(text.data(), in, in_len * sizeof(char16_t));
    return text;
}

// Copies bytes between types of one size, such as char16_t to uint16_t; Unit must be as wide as
// the string's own elements. The test for an empty result lets the destination be NULL in that
// case.
template <typename Unit, typename String>
void copyUnits(const String &result, Unit *out)
{
    if (!result.empty())
        std::memcpy(out, result.data(), result.size() * sizeof(Unit));
}

// A copy of the result in memory from malloc, followed by a NUL.
template <typename Unit, typename String>
int handOver(const String &result, Unit **out, std::size_t *out_len)
{
    // The extra unit holds the NUL and also keeps the size above zero, so an empty result still
    // gives a pointer to release, and a null from malloc can only mean failure.
    auto *copy = static_cast<Unit *>(std::malloc((result.size() + 1) * sizeof(Unit)));
    if (!copy)
        return MURMELOT_NO_MEMORY;
    // The outputs are set after the copy is complete, so a failed allocation leaves the caller's
    // variables untouched.
    copyUnits(result, copy);
    copy[result.size()] = 0;
    *out = copy;
    *out_len = result.size();
    return MURMELOT_OK;
}

// The result in the caller's buffer, or its size when the caller asks for that.
template <typename Unit, typename String>
int fill(const String &result, Unit *buf, std::size_t buf_size, std::size_t *out_len)
{
    // A result of 5 units with room for 4 writes nothing to the buffer and reports 5; with room
    // for exactly 5 it fits, as no NUL is added. With buf NULL, buf_size is ignored and the call
    // succeeds with the length alone.
    if (buf && buf_size < result.size()) {
        *out_len = result.size();
        return MURMELOT_BUFFER_TOO_SMALL;
    }
    if (buf)
        copyUnits(result, buf);
    *out_len = result.size();
    return MURMELOT_OK;
}

// Runs a coding step, turning running out of memory (or a result too long for any memory) into
// its code.
template <typename Step>
int guarded(Step step)
{
    // The extern "C" functions are entered from C, which cannot handle a C++ exception, so work
    // that allocates strings belongs inside the step given to this function.
    try {
        return step();
    } catch (const std::bad_alloc &) {
        return MURMELOT_NO_MEMORY;
    } catch (const std::length_error &) {
        // A standard string throws this when asked for more than its max_size, before any
        // allocation is tried.
        return MURMELOT_NO_MEMORY;
    }
}

// The result of a UTF-8 input, handed over by `give` (handOver or fill).
template <typename Give>
int codeUtf8(CoreFunction code, const char *in, std::size_t in_len, Give give)
{
    if (!in && in_len)
        return MURMELOT_INVALID_ARGUMENT;
    return guarded([&] {
        std::u16string text;
        // What is tested is whether there is a value, not the count in it: empty input reads 0
        // bytes and is still valid.
        if (!Utf8::toUtf16({in, in_len}, text))
            return MURMELOT_INVALID_UTF8;
        // The core's result goes back through fromUtf16, where a surrogate without its partner
        // becomes U+FFFD; the UTF-16 functions hand over such a unit as it is.
        return give(Utf8::fromUtf16(code(text)));
    });
}

// The UTF-16 counterpart has no validation step: any sequence of 16-bit units reaches the core,
// unpaired surrogates included.
template <typename Give>
int codeUtf16(CoreFunction code, const uint16_t *in, std::size_t in_len, Give give)
{
    if (!in && in_len)
        return MURMELOT_INVALID_ARGUMENT;
    return guarded([&] { return give(code(units(in, in_len))); });
}

int allocatingUtf8(CoreFunction code, const char *in, std::size_t in_len, char **out, std::size_t *out_len)
{
    // The output pointers are checked before any coding, since handOver writes through both
    // without looking.
    if (!out || !out_len)
        return MURMELOT_INVALID_ARGUMENT;
    return codeUtf8(code, in, in_len, [&](const std::string &result) { return handOver(result, out, out_len); });
}

int allocatingUtf16(CoreFunction code, const uint16_t *in, std::size_t in_len, uint16_t **out, std::size_t *out_len)
{
    if (!out || !out_len)
        return MURMELOT_INVALID_ARGUMENT;
    return codeUtf16(code, in, in_len, [&](const std::u16string &result) { return handOver(result, out, out_len); });
}

int intoUtf8(CoreFunction code, const char *in, std::size_t in_len, char *buf, std::size_t buf_size,
             std::size_t *out_len)
{
    // Here buf may be NULL, which asks for the size, so out_len is the one output that must be
    // there. The whole text is coded even for a size query, as the length is taken from the
    // finished result.
    if (!out_len)
        return MURMELOT_INVALID_ARGUMENT;
    return codeUtf8(code, in, in_len, [&](const std::string &result) { return fill(result, buf, buf_size, out_len); });
}

int intoUtf16(CoreFunction code, const uint16_t *in, std::size_t in_len, uint16_t *buf, std::size_t buf_size,
              std::size_t *out_len)
{
    if (!out_len)
        return MURMELOT_INVALID_ARGUMENT;
    return codeUtf16(code, in, in_len,
                     [&](const std::u16string &result) { return fill(result, buf, buf_size, out_len); });
}

// This overload and the next give both coders one name, so the chunk templates pick encoding or
// decoding by the coder's type. The output must have room for as many units as the piece.
void code(TextCore::Encoder &coder, std::u16string_view piece, char16_t *out)
{
    coder.encode(piece, out);
}

void code(TextCore::Decoder &coder, std::u16string_view piece, char16_t *out)
{
    coder.decode(piece, out);
}

// Codes a chunk with a copy of the state's coder, which replaces the state's once the result
// is handed over, so that a failure leaves the state as it was.
template <typename Coder>
int codeChunkUtf8(murmelot_text_state *state, Coder murmelot_text_state::*coder, const char *in, std::size_t in_len,
                  char **out, std::size_t *out_len)
{
    if (!state || !out || !out_len || (!in && in_len))
        return MURMELOT_INVALID_ARGUMENT;
    return guarded([&] {
        // The bytes kept from the last chunk go in front. If a chunk ends in C3, that byte is held
        // back; when the next one starts with A9, the two are read together as U+00E9.
        const std::string bytes = state->pending + std::string(in, in_len);
        std::u16string text;
        // Partial reading accepts a character cut at the end and returns how many bytes made whole
        // characters. Bytes that are wrong already, cut short or not, still fail.
        const auto read = Utf8::toUtf16(bytes, text, true);
        if (!read)
            return MURMELOT_INVALID_UTF8;
        Coder next = state->*coder;
        // The coders write one unit for each unit read, so the result is sized from the text.
        std::u16string result(text.size(), u'\0');
        code(next, text, result.data());
        // Taken before the handover because it may allocate: running out of memory after the
        // result was given away would lose track of it. The swap below allocates nothing.
        std::string pending = bytes.substr(*read);
        const int status = handOver(Utf8::fromUtf16(result), out, out_len);
        // Coder and pending bytes move on together. After any error both still describe the end of
        // the previous chunk, so the same chunk can be given again.
        if (status == MURMELOT_OK) {
            state->*coder = next;
            state->pending.swap(pending);
        }
        return status;
    });
}

// The result has as many units as the input, so the caller supplies the buffer and no length is
// reported. Input and output may be the same array, since the input is copied and the result built
// apart.
template <typename Coder>
int codeChunkUtf16(murmelot_text_state *state, Coder murmelot_text_state::*coder, const uint16_t *in,
                   std::size_t in_len, uint16_t *out)
{
    if (!state || (!out && in_len) || (!in && in_len))
        return MURMELOT_INVALID_ARGUMENT;
    // A UTF-8 text that stopped inside a character cannot go on in UTF-16.
    if (!state->pending.empty())
        return MURMELOT_INVALID_UTF8;
    return guarded([&] {
        std::u16string result(in_len, u'\0');
        // The state's own coder is used without a copy: the result string and the copied input are
        // both allocated before the coder runs, so a failure to allocate them leaves its place
        // unchanged.
        code(state->*coder, units(in, in_len), result.data());
        copyUnits(result, out);
        return MURMELOT_OK;
    });
}

// Codes a whole file in one call, with no state and no restart for the caller to handle. The
// encoding written is received from the core but not passed on.
int codeFile(FileCore::Direction direction, const char *in, std::size_t in_len, char **out, std::size_t *out_len)
{
    if (!out || !out_len || (!in && in_len))
        return MURMELOT_INVALID_ARGUMENT;
    return guarded([&] {
        std::string result;
        FileCore::Encoding written;
        if (FileCore::codeFile(direction, {in, in_len}, result, written) != FileCore::FileCoder::Status::Ok)
            return MURMELOT_FILE_UNWRITABLE;
        return handOver(result, out, out_len);
    });
}

// Ends the scan on the first call of the coding pass, and starts the coding pass (again).
void startCoding(murmelot_file_state &state, FileCore::Direction direction)
{
    // The direction stays set across a restart, so this block is skipped then and the fallback put
    // in state.out is not overwritten by the scan's encoding.
    if (!state.direction) {
        state.direction = direction;
        state.in = state.out = state.scan.encoding();
    }
    // The coder is missing at the first chunk and after a restart. Both begin at the file's first
    // byte, so the count of coded bytes starts from 0 again.
    if (!state.coder) {
        state.coder.emplace(direction, state.in, state.out);
        state.coded = 0;
    }
}

// The code of a coder's status; a failure other than a restart sets the state to a new file.
int fileStatus(murmelot_file_state &state, FileCore::FileCoder::Status status)
{
    using Status = FileCore::FileCoder::Status;
    if (status == Status::Ok)
        return MURMELOT_OK;
    // The fallback is looked up for the encoding being written now, so once no further one exists,
    // a character that cannot be written ends the file as unwritable.
    const std::optional<FileCore::Encoding> fallback = FileCore::fallbackEncoding(state.out);
    if (status == Status::Unrepresentable && fallback) {
        state.out = *fallback;
        // Dropping the coder makes the next startCoding build one for the new output encoding; the
        // scan, its count and the direction are kept.
        state.coder.reset();
        return MURMELOT_FILE_RESTART;
    }
    state = murmelot_file_state();
    return status == Status::Invalid ? MURMELOT_FILE_CHANGED : MURMELOT_FILE_UNWRITABLE;
}

// Runs a step of the coding pass, which appends to its result; a state set to a new file after
// running out of memory.
template <typename Step>
int fileStep(murmelot_file_state &state, char **out, std::size_t *out_len, Step step)
{
    const int status = guarded([&] {
        std::string_view result;
        // The status is settled first, so a restart or a failure leaves the outputs alone. The
        // result is a view that owns no bytes and must be copied before the state changes again.
        const int code = fileStatus(state, step(result));
        return code == MURMELOT_OK ? handOver(result, out, out_len) : code;
    });
    // The coder may already have moved past bytes whose result was lost, so the pass could not go
    // on without a gap. The text functions differ: they keep their state for another try.
    if (status == MURMELOT_NO_MEMORY)
        state = murmelot_file_state();
    return status;
}

int codeFileChunk(murmelot_file_state *state, FileCore::Direction direction, const char *in, std::size_t in_len,
                  char **out, std::size_t *out_len)
{
    // Asking for the other direction in mid-file is refused here, before fileStep, so the pass
    // under way is not disturbed.
    if (!state || !out || !out_len || (!in && in_len) || (state->direction && *state->direction != direction))
        return MURMELOT_INVALID_ARGUMENT;
    return fileStep(*state, out, out_len, [&](std::string_view &result) {
        // Must come before the count is raised, because it sets the count to 0 when a pass begins.
        startCoding(*state, direction);
        // More bytes than were scanned have changed since.
        state->coded += in_len;
        // With 10 bytes scanned and two chunks of 6, the second brings the count to 12 and gives
        // MURMELOT_FILE_CHANGED.
        if (state->coded > state->scanned)
            return FileCore::FileCoder::Status::Invalid;
        return state->coder->code({in, in_len}, result);
    });
}

} // namespace

extern "C" {

// This and the functions after it choose a core function and a way to return the result; the
// checks and the coding are in the helpers above.
int murmelot_encode_message_utf8(const char *in, size_t in_len, char **out, size_t *out_len)
{
    return allocatingUtf8(MessageCore::encodeLfMessage, in, in_len, out, out_len);
}

int murmelot_decode_message_utf8(const char *in, size_t in_len, char **out, size_t *out_len)
{
    return allocatingUtf8(MessageCore::decodeLfMessage, in, in_len, out, out_len);
}

int murmelot_encode_text_utf8(const char *in, size_t in_len, char **out, size_t *out_len)
{
    return allocatingUtf8(TextCore::encodeText, in, in_len, out, out_len);
}

int murmelot_decode_text_utf8(const char *in, size_t in_len, char **out, size_t *out_len)
{
    return allocatingUtf8(TextCore::decodeText, in, in_len, out, out_len);
}

int murmelot_encode_message_utf16(const uint16_t *in, size_t in_len, uint16_t **out, size_t *out_len)
{
    return allocatingUtf16(MessageCore::encodeLfMessage, in, in_len, out, out_len);
}

int murmelot_decode_message_utf16(const uint16_t *in, size_t in_len, uint16_t **out, size_t *out_len)
{
    return allocatingUtf16(MessageCore::decodeLfMessage, in, in_len, out, out_len);
}

int murmelot_encode_text_utf16(const uint16_t *in, size_t in_len, uint16_t **out, size_t *out_len)
{
    return allocatingUtf16(TextCore::encodeText, in, in_len, out, out_len);
}

int murmelot_decode_text_utf16(const uint16_t *in, size_t in_len, uint16_t **out, size_t *out_len)
{
    return allocatingUtf16(TextCore::decodeText, in, in_len, out, out_len);
}

// Results come from malloc, so they must go back through free of the same C runtime, which may not
// be the one the caller is linked with.
void murmelot_free(void *p)
{
    std::free(p);
}

int murmelot_encode_message_utf8_into(const char *in, size_t in_len, char *buf, size_t buf_size, size_t *out_len)
{
    return intoUtf8(MessageCore::encodeLfMessage, in, in_len, buf, buf_size, out_len);
}

int murmelot_decode_message_utf8_into(const char *in, size_t in_len, char *buf, size_t buf_size, size_t *out_len)
{
    return intoUtf8(MessageCore::decodeLfMessage, in, in_len, buf, buf_size, out_len);
}

int murmelot_encode_text_utf8_into(const char *in, size_t in_len, char *buf, size_t buf_size, size_t *out_len)
{
    return intoUtf8(TextCore::encodeText, in, in_len, buf, buf_size, out_len);
}

int murmelot_decode_text_utf8_into(const char *in, size_t in_len, char *buf, size_t buf_size, size_t *out_len)
{
    return intoUtf8(TextCore::decodeText, in, in_len, buf, buf_size, out_len);
}

int murmelot_encode_message_utf16_into(const uint16_t *in, size_t in_len, uint16_t *buf, size_t buf_size,
                                       size_t *out_len)
{
    return intoUtf16(MessageCore::encodeLfMessage, in, in_len, buf, buf_size, out_len);
}

int murmelot_decode_message_utf16_into(const uint16_t *in, size_t in_len, uint16_t *buf, size_t buf_size,
                                       size_t *out_len)
{
    return intoUtf16(MessageCore::decodeLfMessage, in, in_len, buf, buf_size, out_len);
}

int murmelot_encode_text_utf16_into(const uint16_t *in, size_t in_len, uint16_t *buf, size_t buf_size, size_t *out_len)
{
    return intoUtf16(TextCore::encodeText, in, in_len, buf, buf_size, out_len);
}

int murmelot_decode_text_utf16_into(const uint16_t *in, size_t in_len, uint16_t *buf, size_t buf_size, size_t *out_len)
{
    return intoUtf16(TextCore::decodeText, in, in_len, buf, buf_size, out_len);
}

murmelot_text_state *murmelot_text_state_new(void)
{
    // The nothrow form gives NULL when memory runs out, where plain new would throw into C.
    return new (std::nothrow) murmelot_text_state;
}

void murmelot_text_state_free(murmelot_text_state *state)
{
    delete state;
}

int murmelot_text_state_finish(murmelot_text_state *state)
{
    if (!state)
        return MURMELOT_INVALID_ARGUMENT;
    // Read before the reset below, which clears the pending bytes.
    const bool cut = !state->pending.empty();
    *state = murmelot_text_state();
    return cut ? MURMELOT_INVALID_UTF8 : MURMELOT_OK;
}

int murmelot_encode_text_chunk_utf8(murmelot_text_state *state, const char *in, size_t in_len, char **out,
                                    size_t *out_len)
{
    // The member pointer names which coder of the state is advanced; the other keeps its place.
    return codeChunkUtf8(state, &murmelot_text_state::encoder, in, in_len, out, out_len);
}

int murmelot_decode_text_chunk_utf8(murmelot_text_state *state, const char *in, size_t in_len, char **out,
                                    size_t *out_len)
{
    return codeChunkUtf8(state, &murmelot_text_state::decoder, in, in_len, out, out_len);
}

int murmelot_encode_text_chunk_utf16(murmelot_text_state *state, const uint16_t *in, size_t in_len, uint16_t *out)
{
    return codeChunkUtf16(state, &murmelot_text_state::encoder, in, in_len, out);
}

int murmelot_decode_text_chunk_utf16(murmelot_text_state *state, const uint16_t *in, size_t in_len, uint16_t *out)
{
    return codeChunkUtf16(state, &murmelot_text_state::decoder, in, in_len, out);
}

int murmelot_encode_file(const char *in, size_t in_len, char **out, size_t *out_len)
{
    return codeFile(FileCore::Direction::Encode, in, in_len, out, out_len);
}

int murmelot_decode_file(const char *in, size_t in_len, char **out, size_t *out_len)
{
    return codeFile(FileCore::Direction::Decode, in, in_len, out, out_len);
}

murmelot_file_state *murmelot_file_state_new(void)
{
    return new (std::nothrow) murmelot_file_state;
}

void murmelot_file_state_free(murmelot_file_state *state)
{
    delete state;
}

int murmelot_file_scan(murmelot_file_state *state, const char *in, size_t in_len)
{
    // Once a direction is set the encoding has been decided, so further bytes are refused, also
    // after a restart. A finished or failed file clears the direction and scanning may begin
    // again.
    if (!state || (!in && in_len) || state->direction)
        return MURMELOT_INVALID_ARGUMENT;
    return guarded([&] {
        state->scan.add({in, in_len});
        // Counted after the scan has taken the bytes, so an exception from it leaves the count as
        // it was.
        state->scanned += in_len;
        return MURMELOT_OK;
    });
}

int murmelot_encode_file_chunk(murmelot_file_state *state, const char *in, size_t in_len, char **out, size_t *out_len)
{
    return codeFileChunk(state, FileCore::Direction::Encode, in, in_len, out, out_len);
}

int murmelot_decode_file_chunk(murmelot_file_state *state, const char *in, size_t in_len, char **out, size_t *out_len)
{
    return codeFileChunk(state, FileCore::Direction::Decode, in, in_len, out, out_len);
}

int murmelot_file_state_finish(murmelot_file_state *state, char **out, size_t *out_len)
{
    if (!state || !out || !out_len)
        return MURMELOT_INVALID_ARGUMENT;
    const int status = fileStep(*state, out, out_len, [&](std::string_view &result) {
        // A file of no bytes has no chunk to tell the direction, and codes alike in both.
        startCoding(*state, state->direction.value_or(FileCore::Direction::Encode));
        // Catches a pass that stopped early, where codeFileChunk catches one that runs over.
        // Finishing straight after a restart, without handing the bytes over again, counts 0 coded
        // bytes and fails here too.
        if (state->coded != state->scanned)
            return FileCore::FileCoder::Status::Invalid;
        return state->coder->finish(result);
    });
    // Failures have already reset the state in fileStep, and a restart needs it kept, so success
    // is the one case left to reset.
    if (status == MURMELOT_OK)
        *state = murmelot_file_state();
    return status;
}

int murmelot_file_state_encoding(const murmelot_file_state *state)
{
    if (!state)
        return -1;
    // From the first chunk on, the output encoding is fixed but for a restart, so it is read from
    // the state and the scan is not consulted.
    if (state->direction)
        return int(state->out);
    // The scan goes on: asked of a copy.
    FileCore::EncodingScan scan = state->scan;
    return int(scan.encoding());
}

} // extern "C"
