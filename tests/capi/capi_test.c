/* The C interface as a C program sees it: results and their lengths, NUL characters, input
 * that is not UTF-8, empty input, the caller's buffers, and texts coded in chunks. */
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
    if (failures) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    puts("all checks passed");
    return 0;
}
