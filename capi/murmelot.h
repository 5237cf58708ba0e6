/* The Murmelot's cipher for programs in any language: the message codec (what `murmelot encode`
 * and `murmelot decode` print) and the text codec (what the text-file window saves), over UTF-8
 * or UTF-16, and text files coded as `murmelot encode|decode --file` codes them, in plain C.
 *
 * Every input comes with its length, so it may hold NUL characters; it may be NULL when its
 * length is 0. Lengths count bytes for UTF-8 and 16-bit code units for UTF-16. Every function
 * is safe to call from any thread; a text state belongs to one thread at a time.
 *
 * Every int-returning function returns MURMELOT_OK or one of the error codes below; on an
 * error it writes nothing (no result, no length, no change to a state, but where a file state's
 * functions say otherwise). */
#ifndef MURMELOT_H
#define MURMELOT_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(MURMELOT_BUILDING)
#define MURMELOT_API __declspec(dllexport)
#else
#define MURMELOT_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define MURMELOT_API __attribute__((visibility("default")))
#else
#define MURMELOT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define MURMELOT_OK 0
/* The input is not well-formed UTF-8 (or a UTF-8 text ended inside a character). */
#define MURMELOT_INVALID_UTF8 1
/* Memory for the result ran out. */
#define MURMELOT_NO_MEMORY 2
/* The result does not fit the caller's buffer; *out_len holds the length it needs. */
#define MURMELOT_BUFFER_TOO_SMALL 3
/* A pointer that must not be NULL is, or a file state is used out of turn. */
#define MURMELOT_INVALID_ARGUMENT 4
/* A file's coding pass must start again: see murmelot_encode_file_chunk. */
#define MURMELOT_FILE_RESTART 5
/* A file's bytes handed over for coding are not those scanned. */
#define MURMELOT_FILE_CHANGED 6
/* The coded text holds a character that no encoding of the file can write. */
#define MURMELOT_FILE_UNWRITABLE 7

/* The encodings a text file is read and written in. */
#define MURMELOT_FILE_UTF8 0
#define MURMELOT_FILE_WINDOWS1252 1
#define MURMELOT_FILE_UTF16LE 2
#define MURMELOT_FILE_UTF16BE 3
#define MURMELOT_FILE_UTF32LE 4
#define MURMELOT_FILE_UTF32BE 5

/* The message functions give what `murmelot encode` and `murmelot decode` print for the message
 * (without the final line break): its line breaks, of any kind (LF, CR or CR LF), are coded as
 * CR LF, as the program's windows hold them, and come out as LF. The text functions give what
 * the text codec makes of the text as it is, every character as given.
 *
 * Results allocated by the library: *out receives the result followed by a NUL that *out_len
 * does not count, to be released with murmelot_free. */
MURMELOT_API int murmelot_encode_message_utf8(const char *in, size_t in_len, char **out, size_t *out_len);
MURMELOT_API int murmelot_decode_message_utf8(const char *in, size_t in_len, char **out, size_t *out_len);
MURMELOT_API int murmelot_encode_text_utf8(const char *in, size_t in_len, char **out, size_t *out_len);
MURMELOT_API int murmelot_decode_text_utf8(const char *in, size_t in_len, char **out, size_t *out_len);

MURMELOT_API int murmelot_encode_message_utf16(const uint16_t *in, size_t in_len, uint16_t **out, size_t *out_len);
MURMELOT_API int murmelot_decode_message_utf16(const uint16_t *in, size_t in_len, uint16_t **out, size_t *out_len);
MURMELOT_API int murmelot_encode_text_utf16(const uint16_t *in, size_t in_len, uint16_t **out, size_t *out_len);
MURMELOT_API int murmelot_decode_text_utf16(const uint16_t *in, size_t in_len, uint16_t **out, size_t *out_len);

/* Releases a result of the library; NULL is ignored. */
MURMELOT_API void murmelot_free(void *p);

/* Results in the caller's buffer of buf_size bytes (UTF-8) or code units (UTF-16), without a
 * NUL: *out_len receives the result's length. With buf NULL nothing is written but *out_len,
 * which asks for the size; a buffer too small gives MURMELOT_BUFFER_TOO_SMALL, its contents
 * untouched. A text's encoding and decoding in UTF-16 are as long as the text; a message's
 * encoding is at most twice as long as the message. */
MURMELOT_API int murmelot_encode_message_utf8_into(const char *in, size_t in_len, char *buf, size_t buf_size,
                                                   size_t *out_len);
MURMELOT_API int murmelot_decode_message_utf8_into(const char *in, size_t in_len, char *buf, size_t buf_size,
                                                   size_t *out_len);
MURMELOT_API int murmelot_encode_text_utf8_into(const char *in, size_t in_len, char *buf, size_t buf_size,
                                                size_t *out_len);
MURMELOT_API int murmelot_decode_text_utf8_into(const char *in, size_t in_len, char *buf, size_t buf_size,
                                                size_t *out_len);
MURMELOT_API int murmelot_encode_message_utf16_into(const uint16_t *in, size_t in_len, uint16_t *buf, size_t buf_size,
                                                    size_t *out_len);
MURMELOT_API int murmelot_decode_message_utf16_into(const uint16_t *in, size_t in_len, uint16_t *buf, size_t buf_size,
                                                    size_t *out_len);
MURMELOT_API int murmelot_encode_text_utf16_into(const uint16_t *in, size_t in_len, uint16_t *buf, size_t buf_size,
                                                 size_t *out_len);
MURMELOT_API int murmelot_decode_text_utf16_into(const uint16_t *in, size_t in_len, uint16_t *buf, size_t buf_size,
                                                 size_t *out_len);

/* A text coded in chunks of any length, such as a file read piece by piece: each chunk is
 * coded where the last one left the cycle, so the chunks' results joined are the whole text's
 * result. A UTF-8 chunk may end inside a character; the state keeps its first bytes for the
 * next chunk. One state serves one text in one direction. */
typedef struct murmelot_text_state murmelot_text_state;

/* A state at the start of a text, or NULL when memory ran out. */
MURMELOT_API murmelot_text_state *murmelot_text_state_new(void);
/* Releases a state; NULL is ignored. */
MURMELOT_API void murmelot_text_state_free(murmelot_text_state *state);
/* Ends the text and sets the state to the start of a new one: MURMELOT_INVALID_UTF8 when the
 * last UTF-8 chunk ended inside a character (the state is set back all the same). */
MURMELOT_API int murmelot_text_state_finish(murmelot_text_state *state);

/* Results allocated as above. */
MURMELOT_API int murmelot_encode_text_chunk_utf8(murmelot_text_state *state, const char *in, size_t in_len, char **out,
                                                 size_t *out_len);
MURMELOT_API int murmelot_decode_text_chunk_utf8(murmelot_text_state *state, const char *in, size_t in_len, char **out,
                                                 size_t *out_len);
/* Results in the caller's buffer of in_len code units; MURMELOT_INVALID_UTF8 when the state
 * holds a UTF-8 character cut short, which a UTF-16 chunk cannot finish. */
MURMELOT_API int murmelot_encode_text_chunk_utf16(murmelot_text_state *state, const uint16_t *in, size_t in_len,
                                                  uint16_t *out);
MURMELOT_API int murmelot_decode_text_chunk_utf16(murmelot_text_state *state, const uint16_t *in, size_t in_len,
                                                  uint16_t *out);

/* Text files: a file's bytes in, the bytes `murmelot encode --file` or `murmelot decode --file`
 * writes out (and the text-file window saves after Encode or Decode). A file is read as UTF-32 or
 * UTF-16 when it starts with that encoding's byte-order mark and the rest is valid in it, else
 * as UTF-8 when it is valid UTF-8, else as Windows-1252, which reads any bytes. A line ends at
 * CR or CR LF (a lone LF belongs to its line) and every line is coded followed by CR LF; the
 * result is written in the encoding read, with its byte-order mark and one more CR LF, or in
 * UTF-8 when Windows-1252 cannot write the coded text. Any bytes are a file, so these functions
 * never give MURMELOT_INVALID_UTF8.
 *
 * Results allocated as above (with a NUL after them). MURMELOT_FILE_UNWRITABLE when the coded
 * text holds a character no encoding can write. */
MURMELOT_API int murmelot_encode_file(const char *in, size_t in_len, char **out, size_t *out_len);
MURMELOT_API int murmelot_decode_file(const char *in, size_t in_len, char **out, size_t *out_len);

/* A file of any size in chunks, in bounded memory: its encoding depends on all its bytes, so
 * they are handed over twice. First every byte, in order, to murmelot_file_scan; then the same
 * bytes again, in chunks of any length, to murmelot_encode_file_chunk or
 * murmelot_decode_file_chunk (one direction for the whole file), each giving the next bytes of
 * the result; then murmelot_file_state_finish gives the last bytes and sets the state to the
 * start of a new file. The results joined are what murmelot_encode_file or murmelot_decode_file
 * gives for the whole file. */
typedef struct murmelot_file_state murmelot_file_state;

/* A state at the start of a file, or NULL when memory ran out. */
MURMELOT_API murmelot_file_state *murmelot_file_state_new(void);
/* Releases a state; NULL is ignored. */
MURMELOT_API void murmelot_file_state_free(murmelot_file_state *state);
/* The first pass: the next bytes of the file. MURMELOT_INVALID_ARGUMENT once coding has begun. */
MURMELOT_API int murmelot_file_scan(murmelot_file_state *state, const char *in, size_t in_len);
/* The second pass: the result of the next bytes (results allocated as above; it may be empty).
 * The first chunk ends the scan. MURMELOT_FILE_RESTART when the file is read as Windows-1252
 * and the coded text gained a character Windows-1252 cannot write: discard the result so far
 * and hand the bytes over again from the first, which are then written in UTF-8 (the scan is not
 * repeated). MURMELOT_FILE_CHANGED, MURMELOT_FILE_UNWRITABLE and MURMELOT_NO_MEMORY set the state
 * to the start of a new file. */
MURMELOT_API int murmelot_encode_file_chunk(murmelot_file_state *state, const char *in, size_t in_len, char **out,
                                            size_t *out_len);
MURMELOT_API int murmelot_decode_file_chunk(murmelot_file_state *state, const char *in, size_t in_len, char **out,
                                            size_t *out_len);
/* Ends the file: the last bytes of the result (the closing CR LF and what waited for it), with
 * MURMELOT_FILE_RESTART, MURMELOT_FILE_CHANGED (the bytes ended early) or
 * MURMELOT_FILE_UNWRITABLE as above. Sets the state to the start of a new file, except after
 * MURMELOT_FILE_RESTART. A file of no bytes needs no chunk. */
MURMELOT_API int murmelot_file_state_finish(murmelot_file_state *state, char **out, size_t *out_len);
/* The encoding the result is written in (MURMELOT_FILE_UTF8 to MURMELOT_FILE_UTF32BE): that of
 * the bytes scanned so far, or UTF-8 after MURMELOT_FILE_RESTART; -1 for NULL. */
MURMELOT_API int murmelot_file_state_encoding(const murmelot_file_state *state);

#ifdef __cplusplus
}
#endif

#endif /* MURMELOT_H */
