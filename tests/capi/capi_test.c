/* The C interface as a C program sees it: results and their lengths, NUL characters, input
 * that is not UTF-8, empty input, the caller's buffers, texts coded in chunks, and text files
 * whole and in chunks. */
#include <murmelot.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;

#define CHECK(condition)                                                                                               \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition);                                            \
            ++failures;                                                                                                \
        }                                                                                                              \
    } while (0)

typedef int (*Utf8Function)(const char *, size_t, char **, size_t *);
typedef int (*Utf8IntoFunction)(const char *, size_t, char *, size_t, size_t *);
typedef int (*Utf8ChunkFunction)(murmelot_text_state *, const char *, size_t, char **, size_t *);
typedef int (*Utf16ChunkFunction)(murmelot_text_state *, const uint16_t *, size_t, uint16_t *);

static const struct
{
    const char *name;
    Utf8Function code;
    Utf8IntoFunction into;
} codecs[] = {
    {"encode message", murmelot_encode_message_utf8, murmelot_encode_message_utf8_into},
    {"decode message", murmelot_decode_message_utf8, murmelot_decode_message_utf8_into},
    {"encode text", murmelot_encode_text_utf8, murmelot_encode_text_utf8_into},
    {"decode text", murmelot_decode_text_utf8, murmelot_decode_text_utf8_into},
};
enum { codecCount = sizeof codecs / sizeof codecs[0] };

/* Whether a coding gives the expected bytes, NULs included, with a NUL after them. */
static int gives(Utf8Function code, const char *in, size_t in_len, const char *expected, size_t expected_len)
{
    char *out = NULL;
    size_t out_len = 0;
    const int status = code(in, in_len, &out, &out_len);
    const int same =
        status == MURMELOT_OK && out_len == expected_len && memcmp(out, expected, out_len) == 0 && out[out_len] == '\0';
    murmelot_free(out);
    return same;
}

static void testKnownResults(void)
{
    const char alphabet[] = "abcdefghijklmnopqrstuvwxyz";
    const char message[] = "VNWHAKLBHNOQBEBO^JGDPRFGFJV";
    const char text[] = "VNWHAKLBHNOQBEBO^GDPRFGFJV";
    CHECK(gives(murmelot_encode_message_utf8, alphabet, 26, message, 27));
    CHECK(gives(murmelot_decode_message_utf8, message, 27, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26));
    CHECK(gives(murmelot_encode_text_utf8, alphabet, 26, text, 26));
    CHECK(gives(murmelot_decode_text_utf8, text, 26, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26));
    /* Decoding upper-cases one character to one: "é" to "É", and dotless "ı" to "I", which the
     * table of position 2 then decodes; the UTF-8 gets shorter. */
    CHECK(gives(murmelot_decode_message_utf8, "\xc3\xa9\xc4\xb1", 4, "\xc3\x89Y", 3));
}

/* A NUL is a character like any other: it takes a cycle position and is kept. */
static void testNulCharacters(void)
{
    CHECK(gives(murmelot_encode_message_utf8, "a\0a\0", 4, "V\0U\0", 4));
    CHECK(gives(murmelot_encode_text_utf8, "a\0a\0", 4, "V\0U\0", 4));
    CHECK(gives(murmelot_decode_message_utf8, "V\0U\0", 4, "A\0A\0", 4));
    CHECK(gives(murmelot_decode_text_utf8, "V\0U\0", 4, "A\0A\0", 4));
}

/* The message functions code line breaks as the command line does: any break as CR LF, given
 * back as LF. The text functions code every character as it is. */
static void testLineBreaks(void)
{
    CHECK(gives(murmelot_encode_message_utf8, "a\nb", 3, "V\nT", 3));
    CHECK(gives(murmelot_encode_message_utf8, "a\r\nb", 4, "V\nT", 3));
    CHECK(gives(murmelot_decode_message_utf8, "a\rb", 3, "K\nM", 3));
    CHECK(gives(murmelot_encode_text_utf8, "a\nb", 3, "V\nV", 3));
    CHECK(gives(murmelot_encode_text_utf8, "a\r\nb", 4, "V\r\nT", 4));
}

static void testEmptyInput(void)
{
    for (int c = 0; c < codecCount; ++c) {
        CHECK(gives(codecs[c].code, NULL, 0, "", 0));
        size_t out_len = 99;
        CHECK(codecs[c].into(NULL, 0, NULL, 0, &out_len) == MURMELOT_OK && out_len == 0);
    }
    uint16_t *out = NULL;
    size_t out_len = 99;
    CHECK(murmelot_encode_message_utf16(NULL, 0, &out, &out_len) == MURMELOT_OK && out && out_len == 0 && out[0] == 0);
    murmelot_free(out);
}

/* Input that is not UTF-8 gets its code, and nothing is written: not the result, not its length,
 * not the caller's buffer. */
static void testInvalidUtf8(void)
{
    static const struct
    {
        const char *bytes;
        size_t length;
    } invalid[] = {
        {"\xff", 1},             /* no UTF-8 byte */
        {"ab\x80", 3},           /* a continuation byte alone */
        {"\xc0\xaf", 2},         /* an overlong "/" */
        {"\xed\xa0\x80", 3},     /* a surrogate */
        {"\xf4\x90\x80\x80", 4}, /* beyond U+10FFFF */
        {"ok \xe2\x82", 5},      /* cut short at the end */
    };
    for (size_t i = 0; i < sizeof invalid / sizeof invalid[0]; ++i) {
        for (int c = 0; c < codecCount; ++c) {
            char *out = (char *)&failures;
            size_t out_len = 42;
            CHECK(codecs[c].code(invalid[i].bytes, invalid[i].length, &out, &out_len) == MURMELOT_INVALID_UTF8);
            CHECK(out == (char *)&failures && out_len == 42);
            char buf[16] = "untouched";
            CHECK(codecs[c].into(invalid[i].bytes, invalid[i].length, buf, sizeof buf, &out_len)
                  == MURMELOT_INVALID_UTF8);
            CHECK(out_len == 42 && strcmp(buf, "untouched") == 0);
        }
    }
}

/* A result longer than any memory gets the memory code, and nothing is written. */
static void testNoMemory(void)
{
    const uint16_t unit = 'a';
    uint16_t *out = (uint16_t *)&failures;
    size_t out_len = 42;
    CHECK(murmelot_encode_text_utf16(&unit, SIZE_MAX, &out, &out_len) == MURMELOT_NO_MEMORY);
    CHECK(out == (uint16_t *)&failures && out_len == 42);
}

static void testCallersBuffer(void)
{
    const char plain[] = "quiz";
    size_t needed = 0;
    CHECK(murmelot_encode_message_utf8_into(plain, 4, NULL, 0, &needed) == MURMELOT_OK);
    char buf[8] = "-------";
    size_t out_len = 0;
    CHECK(murmelot_encode_message_utf8_into(plain, 4, buf, needed - 1, &out_len) == MURMELOT_BUFFER_TOO_SMALL);
    CHECK(out_len == needed && strcmp(buf, "-------") == 0);
    CHECK(murmelot_encode_message_utf8_into(plain, 4, buf, needed, &out_len) == MURMELOT_OK);
    CHECK(out_len == needed && gives(murmelot_encode_message_utf8, plain, 4, buf, out_len) && buf[needed] == '-');

    const uint16_t units[] = {'q', 'u', 'i', 'z'};
    uint16_t text[4] = {0};
    CHECK(murmelot_encode_text_utf16_into(units, 4, text, 4, &out_len) == MURMELOT_OK && out_len == 4);
    char encoded[5] = {0};
    for (int i = 0; i < 4; ++i)
        encoded[i] = (char)text[i];
    CHECK(gives(murmelot_encode_text_utf8, plain, 4, encoded, 4));
}

/* The text coded in two chunks cut at `cut` (a chunk may end inside a character). */
static int chunksGiveWhole(Utf8ChunkFunction chunk, Utf8Function whole, const char *text, size_t length, size_t cut)
{
    murmelot_text_state *state = murmelot_text_state_new();
    char *first = NULL, *second = NULL, *expected = NULL;
    size_t first_len = 0, second_len = 0, expected_len = 0;
    int same = state && chunk(state, text, cut, &first, &first_len) == MURMELOT_OK
        && chunk(state, text + cut, length - cut, &second, &second_len) == MURMELOT_OK
        && murmelot_text_state_finish(state) == MURMELOT_OK
        && whole(text, length, &expected, &expected_len) == MURMELOT_OK && first_len + second_len == expected_len
        && memcmp(first, expected, first_len) == 0 && memcmp(second, expected + first_len, second_len) == 0;
    murmelot_free(first);
    murmelot_free(second);
    murmelot_free(expected);
    murmelot_text_state_free(state);
    return same;
}

static void testTextInChunks(void)
{
    /* Letters at every position, quotation marks, two- to four-byte characters. */
    const char text[] = "Quiz \"Zoo\" at noon, \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 by the quay\r\n";
    const size_t length = sizeof text - 1;
    for (size_t cut = 0; cut <= length; ++cut) {
        CHECK(chunksGiveWhole(murmelot_encode_text_chunk_utf8, murmelot_encode_text_utf8, text, length, cut));
        CHECK(chunksGiveWhole(murmelot_decode_text_chunk_utf8, murmelot_decode_text_utf8, text, length, cut));
    }

    /* UTF-16 chunks of one to three units, at every offset mod 3. */
    uint16_t units[64];
    size_t count = 0;
    for (const char *p = "Quiz \"Zoo\" at noon by the quay"; *p; ++p)
        units[count++] = (uint16_t)*p;
    static const struct
    {
        Utf16ChunkFunction chunk;
        int (*whole)(const uint16_t *, size_t, uint16_t **, size_t *);
    } coders[] = {{murmelot_encode_text_chunk_utf16, murmelot_encode_text_utf16},
                  {murmelot_decode_text_chunk_utf16, murmelot_decode_text_utf16}};
    for (int c = 0; c < 2; ++c) {
        uint16_t *expected = NULL;
        size_t expected_len = 0;
        CHECK(coders[c].whole(units, count, &expected, &expected_len) == MURMELOT_OK && expected_len == count);
        for (size_t size = 1; size <= 3; ++size) {
            murmelot_text_state *state = murmelot_text_state_new();
            uint16_t out[64];
            for (size_t i = 0; i < count; i += size) {
                const size_t n = count - i < size ? count - i : size;
                CHECK(coders[c].chunk(state, units + i, n, out + i) == MURMELOT_OK);
            }
            CHECK(memcmp(out, expected, count * sizeof *out) == 0);
            murmelot_text_state_free(state);
        }
        murmelot_free(expected);
    }
}

/* A chunk that is not UTF-8 leaves the state as it was; a text that ends inside a character is
 * reported by finish. */
static void testChunkErrors(void)
{
    murmelot_text_state *state = murmelot_text_state_new();
    char *out = NULL;
    size_t out_len = 0;
    CHECK(murmelot_encode_text_chunk_utf8(state, "a", 1, &out, &out_len) == MURMELOT_OK && strcmp(out, "V") == 0);
    murmelot_free(out);
    out = NULL;
    CHECK(murmelot_encode_text_chunk_utf8(state, "a\xff", 2, &out, &out_len) == MURMELOT_INVALID_UTF8 && !out);
    CHECK(murmelot_encode_text_chunk_utf8(state, "a\xc3", 2, &out, &out_len) == MURMELOT_OK && strcmp(out, "L") == 0);
    murmelot_free(out);
    CHECK(murmelot_text_state_finish(state) == MURMELOT_INVALID_UTF8);
    /* Finished, the state starts a new text. */
    CHECK(murmelot_encode_text_chunk_utf8(state, "a", 1, &out, &out_len) == MURMELOT_OK && strcmp(out, "V") == 0);
    murmelot_free(out);
    murmelot_text_state_free(state);
}

/* A string literal's bytes and their count, NULs included. */
#define BYTES(literal) literal, sizeof(literal) - 1

typedef int (*FileChunkFunction)(murmelot_file_state *, const char *, size_t, char **, size_t *);

static const struct
{
    const char *name;
    Utf8Function file;
    Utf8Function text;
    FileChunkFunction chunk;
} fileCoders[] = {
    {"encode", murmelot_encode_file, murmelot_encode_text_utf8, murmelot_encode_file_chunk},
    {"decode", murmelot_decode_file, murmelot_decode_text_utf8, murmelot_decode_file_chunk},
};

/* A UTF-8 or Windows-1252 file gives its text, every line ended by CR LF, coded by the text
 * codec, with one more CR LF: `text` is that text as the line rule makes it, in UTF-8. */
static int fileGivesText(Utf8Function file, Utf8Function text, const char *bytes, const char *lines)
{
    char *coded = NULL;
    size_t coded_len = 0;
    if (text(lines, strlen(lines), &coded, &coded_len) != MURMELOT_OK)
        return 0;
    char *expected = malloc(coded_len + 2);
    memcpy(expected, coded, coded_len);
    memcpy(expected + coded_len, "\r\n", 2);
    const int same = gives(file, bytes, strlen(bytes), expected, coded_len + 2);
    free(expected);
    murmelot_free(coded);
    return same;
}

static void testFileLineRule(void)
{
    static const struct
    {
        const char *file, *lines;
    } cases[] = {
        {"", ""},
        {"quay", "quay\r\n"},
        {"quay\r\n", "quay\r\n"},
        {"quay\rzoo\r", "quay\r\nzoo\r\n"},
        {"quay\nzoo", "quay\nzoo\r\n"}, /* a lone LF belongs to its line */
        {"\r\r\n\n", "\r\n\r\n\n\r\n"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac\r\n"}, /* UTF-8 */
    };
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
            CHECK(fileGivesText(fileCoders[c].file, fileCoders[c].text, cases[i].file, cases[i].lines));
}

/* Bytes that are not UTF-8 are Windows-1252, and written back so while that holds the result;
 * otherwise the result is written in UTF-8. */
static void testFileWindows1252(void)
{
    /* "Caf\xe9 \x80" is "Café €" in Windows-1252; the text codec keeps é and € (no letters of
     * its tables), so they come back as the same bytes. */
    char *out = NULL;
    size_t out_len = 0;
    CHECK(murmelot_encode_file("caf\xe9 \x80", 6, &out, &out_len) == MURMELOT_OK);
    CHECK(out_len == 10 && memcmp(out + 3, "\xe9 \x80\r\n\r\n", 7) == 0);
    murmelot_free(out);
    /* Decoding upper-cases the micro sign to a Greek capital, which Windows-1252 lacks. */
    CHECK(fileGivesText(murmelot_decode_file, murmelot_decode_text_utf8, "\xb5m", "\xc2\xb5m\r\n"));
}

/* UTF-16 and UTF-32 files with their byte-order marks: the same text, written back in the
 * same encoding with the mark. */
static void testFileWideEncodings(void)
{
    static const struct
    {
        const char *file;
        size_t length;
        const char *expected;
        size_t expected_length;
    } cases[] = {
        /* "a\rb" in UTF-16 LE: "V\r\nT\r\n\r\n" encoded. */
        {BYTES("\xff\xfe"
               "a\0\r\0b\0"),
         BYTES("\xff\xfe"
               "V\0\r\0\n\0T\0\r\0\n\0\r\0\n\0")},
        {BYTES("\xfe\xff"
               "\0a\0\r\0b"),
         BYTES("\xfe\xff"
               "\0V\0\r\0\n\0T\0\r\0\n\0\r\0\n")},
        {BYTES("\xff\xfe\0\0"
               "a\0\0\0"),
         BYTES("\xff\xfe\0\0"
               "V\0\0\0\r\0\0\0\n\0\0\0\r\0\0\0\n\0\0\0")},
        {BYTES("\0\0\xfe\xff"
               "\0\0\0a"),
         BYTES("\0\0\xfe\xff"
               "\0\0\0V\0\0\0\r\0\0\0\n\0\0\0\r\0\0\0\n")},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        CHECK(gives(murmelot_encode_file, cases[i].file, cases[i].length, cases[i].expected, cases[i].expected_length));
}

/* Codes a file through a state in chunks of `size` bytes, restarting when told; gives whether
 * the result is the whole file's, and the encoding written. */
static int fileChunksGiveWhole(int coder, const char *file, size_t length, size_t size, int *encoding)
{
    char *whole = NULL;
    size_t whole_len = 0;
    if (fileCoders[coder].file(file, length, &whole, &whole_len) != MURMELOT_OK)
        return 0;
    murmelot_file_state *state = murmelot_file_state_new();
    for (size_t at = 0; at < length; at += size)
        CHECK(murmelot_file_scan(state, file + at, length - at < size ? length - at : size) == MURMELOT_OK);
    char *result = malloc(2 * whole_len + 64);
    size_t result_len = 0;
    int status = MURMELOT_FILE_RESTART;
    for (int tries = 0; status == MURMELOT_FILE_RESTART && tries < 2; ++tries) {
        result_len = 0;
        status = MURMELOT_OK;
        for (size_t at = 0; at < length + size && status == MURMELOT_OK; at += size) {
            /* Past the last chunk, finish. */
            const int last = at >= length;
            char *out = NULL;
            size_t out_len = 0;
            status = last
                ? murmelot_file_state_finish(state, &out, &out_len)
                : fileCoders[coder].chunk(state, file + at, length - at < size ? length - at : size, &out, &out_len);
            if (!last)
                *encoding = murmelot_file_state_encoding(state);
            if (status == MURMELOT_OK) {
                memcpy(result + result_len, out, out_len);
                result_len += out_len;
            }
            murmelot_free(out);
        }
    }
    const int same = status == MURMELOT_OK && result_len == whole_len && memcmp(result, whole, whole_len) == 0;
    free(result);
    murmelot_free(whole);
    murmelot_file_state_free(state);
    return same;
}

static void testFileInChunks(void)
{
    static const struct
    {
        const char *file;
        size_t length;
        int coder, encoding;
    } cases[] = {
        {BYTES("Quiz \"Zoo\"\r\nat noon\r\r\n\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80\rquay"), 0, MURMELOT_FILE_UTF8},
        {BYTES("Caf\xe9\r\x80 quay\r\n"), 0, MURMELOT_FILE_WINDOWS1252},
        /* The micro sign decodes to a character Windows-1252 lacks, after whole chunks written. */
        {BYTES("Caf\xe9 quay zoo\r\n\xb5m"), 1, MURMELOT_FILE_UTF8},
        {BYTES("\xff\xfe"
               "a\0\r\0=\xd8\0\xde\r\0"),
         0, MURMELOT_FILE_UTF16LE},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        for (size_t size = 1; size <= 8; ++size) {
            int encoding = -1;
            CHECK(fileChunksGiveWhole(cases[i].coder, cases[i].file, cases[i].length, size, &encoding));
            CHECK(encoding == cases[i].encoding);
        }
    }
}

/* Misuse and bytes that changed between the passes. */
static void testFileErrors(void)
{
    char *out = NULL;
    size_t out_len = 0;
    murmelot_file_state *state = murmelot_file_state_new();
    CHECK(murmelot_file_state_encoding(state) == MURMELOT_FILE_UTF8);
    CHECK(murmelot_file_state_encoding(NULL) == -1);
    CHECK(murmelot_file_scan(state, "quay", 4) == MURMELOT_OK);
    CHECK(murmelot_encode_file_chunk(state, "qu", 2, &out, &out_len) == MURMELOT_OK);
    murmelot_free(out);
    CHECK(murmelot_file_state_encoding(state) == MURMELOT_FILE_UTF8);
    CHECK(murmelot_file_scan(state, "more", 4) == MURMELOT_INVALID_ARGUMENT);
    CHECK(murmelot_decode_file_chunk(state, "ay", 2, &out, &out_len) == MURMELOT_INVALID_ARGUMENT);
    out = NULL;
    /* Scanned as UTF-8, the rest is not. */
    CHECK(murmelot_encode_file_chunk(state,
                                     "\xff"
                                     "a",
                                     2, &out, &out_len)
              == MURMELOT_FILE_CHANGED
          && !out);
    /* That ended the file: the state scans a new one. */
    CHECK(murmelot_file_scan(state, "\xff", 1) == MURMELOT_OK);
    CHECK(murmelot_file_state_encoding(state) == MURMELOT_FILE_WINDOWS1252);
    CHECK(murmelot_encode_file_chunk(state, "\xff", 1, &out, &out_len) == MURMELOT_OK);
    murmelot_free(out);
    CHECK(murmelot_file_state_finish(state, &out, &out_len) == MURMELOT_OK);
    murmelot_free(out);
    CHECK(murmelot_file_state_finish(NULL, &out, &out_len) == MURMELOT_INVALID_ARGUMENT);
    CHECK(murmelot_encode_file(NULL, 1, &out, &out_len) == MURMELOT_INVALID_ARGUMENT);
    CHECK(murmelot_encode_file("a", 1, NULL, &out_len) == MURMELOT_INVALID_ARGUMENT);
    murmelot_file_state_free(state);
}

int main(void)
{
    testKnownResults();
    testNulCharacters();
    testLineBreaks();
    testEmptyInput();
    testInvalidUtf8();
    testNoMemory();
    testCallersBuffer();
    testTextInChunks();
    testChunkErrors();
    testFileLineRule();
    testFileWindows1252();
    testFileWideEncodings();
    testFileInChunks();
    testFileErrors();
    if (failures) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    puts("all checks passed");
    return 0;
}
