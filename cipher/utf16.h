#pragma once

// QString's storage as the UTF-16 code units the cipher's core reads and writes, so the Qt
// functions hand their strings to it without a copy.

#include <QString>
#include <QStringView>

#include <string_view>

namespace Utf16 {

inline std::u16string_view view(QStringView text)
{
    return {text.utf16(), std::size_t(text.size())};
}

inline char16_t *units(QString &text)
{
    return reinterpret_cast<char16_t *>(text.data());
}

// Makes room for `room` more code units at the end of text; gives where they start.
inline char16_t *grow(QString &text, qsizetype room)
{
    const qsizetype start = text.size();
    text.resize(start + room);
    return units(text) + start;
}

} // namespace Utf16
