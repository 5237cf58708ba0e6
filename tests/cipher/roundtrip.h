#pragma once

// Deterministic random texts for round-trip tests: letters of both cases, line breaks,
// punctuation, non-ASCII letters and surrogate pairs, but none of the given characters.

#include <QString>

#include <random>

// The plain text as decoding gives it back: every character upper-cased one to one, the way
// Unicode's simple case mapping does it (QString::toUpper would turn "ß" into "SS").
inline QString upperCased(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper)
        c = QChar(char16_t(QChar::toUpper(c.unicode())));
    return upper;
}

inline QString randomText(qsizetype length, unsigned seed, const QString &excluded)
{
    static const QString pool = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                               "      \r\n\r\n.,;:!?'-()0123456789\"~^|{}"
                                               "\u00e9\u00df\u00fc\u0436\u0131\u017f\U0001F600");
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> pick(0, pool.size() - 1);
    QString text;
    while (text.size() < length) {
        const qsizetype i = pick(random);
        if (excluded.contains(pool[i]))
            continue;
        if (pool[i].isHighSurrogate())
            text += pool.mid(i, 2);
        else if (!pool[i].isLowSurrogate())
            text += pool[i];
    }
    return text;
}
