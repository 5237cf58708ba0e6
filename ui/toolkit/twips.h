#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Window and control geometry is given in twips (1/1440 inch). At 96 dpi 15 twips make one
// pixel; Qt's device-independent pixels keep that ratio right on high-dpi screens too.
namespace Twips {

inline constexpr int kPerPixel = 15;

constexpr int toPixels(int twips)
{
    return (twips + kPerPixel / 2) / kPerPixel;
}

constexpr QPoint point(int left, int top)
{
    return {toPixels(left), toPixels(top)};
}

constexpr QSize size(int width, int height)
{
    return {toPixels(width), toPixels(height)};
}

constexpr QRect rect(int left, int top, int width, int height)
{
    return {point(left, top), size(width, height)};
}

} // namespace Twips
