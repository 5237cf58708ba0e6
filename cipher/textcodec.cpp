/*
 * Runs the text core directly on QString storage; results keep the input's length, so nothing is
 * trimmed afterwards.
 */
#include "cipher/textcodec.h"

#include "cipher/core/positiontables.h"
#include "cipher/utf16.h"

namespace TextCodec {

using Utf16::units;
using Utf16::view;

// Callers may cut texts at multiples of the header's constant, which holds only while it equals
// the core's cycle.
static_assert(kCycleLength == PositionTables::kCycleLength);

QString encodeText(const QString &text)
{
    QString result(text.size(), Qt::Uninitialized);
    TextCore::encodeText(view(text), units(result));
    return result;
}

QString decodeText(const QString &text)
{
    QString result(text.size(), Qt::Uninitialized);
    TextCore::decodeText(view(text), units(result));
    return result;
}

void Encoder::encode(QStringView piece, QString &out)
{
    m_core.encode(view(piece), Utf16::grow(out, piece.size()));
}

void Decoder::decode(QStringView piece, QString &out)
{
    m_core.decode(view(piece), Utf16::grow(out, piece.size()));
}

} // namespace TextCodec
