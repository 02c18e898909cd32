#pragma once

#include <QColor>
#include <QLine>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <utility>
#include <vector>

class QPainter;

namespace kalvero {

// Draws lines between whole pixels as the chart's aliased 1-pixel pen (LinePen) draws them, with
// the same pixels. When the painter paints a 32-bit image through a translation by whole pixels,
// opaque, without antialiasing, over a rectangular clip, and painting an opaque colour there only
// writes it, a line wholly inside the clip is written into the image directly, which costs a
// small part of the paint engine's stroking; any other line, and every line otherwise, goes to the
// painter. For the many short lines of a curve drawn by rows.
class TLinePainter {
public:
    explicit TLinePainter(QPainter& p);

    void Draw(const std::vector<QLine>& lines, const QColor& color);
    // Lines inside the clip are written into the image, not given to the painter.
    bool Direct() const { return bits_ != nullptr; }

private:
    QPainter& p_;
    unsigned char* bits_ = nullptr;
    std::ptrdiff_t stride_ = 0;
    QPoint offset_; // from the painter's coordinates to the image's
    QRect clip_;    // in the painter's coordinates
    std::vector<QLine> rest_;
};

// Calls plot(x, y) for each pixel of the line from a to b as the raster paint engine draws a
// cosmetic 1-pixel line with square caps, unclipped: each pixel once, both ends included.
template <typename Plot> void ForEachLinePixel(QPoint a, QPoint b, Plot plot) {
    // The engine's own steps: end points in 26.6 fixed point, the slope in 16.16, the line
    // lengthened by half a pixel at each end for its caps, and pixel centres sampled.
    int x1 = a.x() * 64, y1 = a.y() * 64, x2 = b.x() * 64, y2 = b.y() * 64;
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int dy = y2 > y1 ? y2 - y1 : y1 - y2;
    if (dx == 0 && dy == 0) {
        plot(a.x(), a.y());
        return;
    }
    if (dx < dy) {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int xinc = int((static_cast<long long>(x2 - x1) * 65536) / (y2 - y1));
        int x = x1 * 1024 - (xinc >> 1);
        y1 -= 32;
        y2 += 32;
        int y = (y1 + 32) >> 6;
        const int ys = (y2 + 32) >> 6;
        x += ((y * 64) + (xinc > 0 ? 32 : 0) - y1) * xinc >> 6;
        for (; y < ys; ++y, x += xinc)
            plot(x >> 16, y);
    } else {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int yinc = int((static_cast<long long>(y2 - y1) * 65536) / (x2 - x1));
        int y = y1 * 1024 - (yinc >> 1);
        x1 -= 32;
        x2 += 32;
        int x = (x1 + 32) >> 6;
        const int xs = (x2 + 32) >> 6;
        y += ((x * 64) + (yinc > 0 ? 32 : 0) - x1) * yinc >> 6;
        for (; x < xs; ++x, y += yinc)
            plot(x, y >> 16);
    }
}

} // namespace kalvero
