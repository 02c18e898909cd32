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

// One line along its major axis, as the raster paint engine steps it: the ends (major, minor)
// in 26.6 fixed point, the slope in 16.16, the line lengthened by half a pixel at each end for its
// caps, and the pixel centres sampled. Calls plot(major, minor) for each pixel.
template <typename Plot> void StepAlongMajorAxis(int m1, int n1, int m2, int n2, Plot plot) {
    if (m1 > m2) {
        std::swap(m1, m2);
        std::swap(n1, n2);
    }
    const int slope = int((static_cast<long long>(n2 - n1) * 65536) / (m2 - m1));
    int n = n1 * 1024 - (slope >> 1);
    m1 -= 32;
    m2 += 32;
    int m = (m1 + 32) >> 6;
    const int end = (m2 + 32) >> 6;
    n += ((m * 64) + (slope > 0 ? 32 : 0) - m1) * slope >> 6;
    for (; m < end; ++m, n += slope)
        plot(m, n >> 16);
}

// Calls plot(x, y) for each pixel of the line from a to b as the raster paint engine draws a
// cosmetic 1-pixel line with square caps, unclipped: each pixel once, both ends included.
template <typename Plot> void ForEachLinePixel(QPoint a, QPoint b, Plot plot) {
    const int x1 = a.x() * 64, y1 = a.y() * 64, x2 = b.x() * 64, y2 = b.y() * 64;
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int dy = y2 > y1 ? y2 - y1 : y1 - y2;
    if (dx == 0 && dy == 0)
        plot(a.x(), a.y());
    else if (dx < dy)
        StepAlongMajorAxis(y1, x1, y2, x2, [&](int y, int x) { plot(x, y); });
    else
        StepAlongMajorAxis(x1, y1, x2, y2, plot);
}

} // namespace kalvero
