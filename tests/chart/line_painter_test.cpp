#include "chart/line_painter.h"
#include "chart/painting.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace kalvero {
namespace {

// Paints onto a white 200 x 200 picture of the format, through a painter set up by `setUp`.
QImage PaintWith(QImage::Format format, const std::function<void(QPainter&)>& setUp,
                 const std::function<void(QPainter&)>& paint) {
    QImage image(200, 200, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    setUp(painter);
    paint(painter);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

std::vector<QPoint> Sorted(std::vector<QPoint> pixels) {
    std::sort(pixels.begin(), pixels.end(),
              [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
    return pixels;
}

// Each line on its own, of every slope and length up to 60 pixels across and 12 down and the
// other way round, and some long ones: the pixels are those the painter draws with the chart's
// pen.
TEST(LinePainter, PixelsOfEachLineAreThePaintersOwn) {
    std::vector<QPoint> ends;
    for (int dx = -60; dx <= 60; ++dx)
        for (int dy = -12; dy <= 12; ++dy) {
            ends.emplace_back(dx, dy);
            ends.emplace_back(dy, dx);
        }
    for (const QPoint end :
         {QPoint(390, 1), QPoint(-389, 2), QPoint(377, -150), QPoint(3, 395), QPoint(-250, -251)})
        ends.push_back(end);
    QImage image(800, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QPoint from(400, 400);
    for (const QPoint end : ends) {
        const QLine line(from, from + end);
        const QRect box = QRect(line.p1(), line.p2()).normalized().adjusted(-2, -2, 2, 2);
        QPainter painter(&image);
        painter.setPen(LinePen(Qt::black));
        painter.drawLine(line);
        std::vector<QPoint> drawn;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    drawn.emplace_back(x, y);
        painter.fillRect(box, Qt::white);
        std::vector<QPoint> written;
        ForEachLinePixel(line.p1(), line.p2(), [&](int x, int y) { written.emplace_back(x, y); });
        ASSERT_EQ(Sorted(written), drawn) << end.x() << ", " << end.y();
    }
}

// Lines written by TLinePainter, directly where it can, show as the painter's lines would: short
// lines apart from each other, some of them reaching out of the clip, and lines anywhere,
// through painters it writes for and painters it must leave the drawing to.
TEST(LinePainter, WritesWhatThePainterWouldDraw) {
    std::vector<QLine> apart; // in cells of 14 pixels, so that none meets another
    for (int dx = -6; dx <= 6; ++dx)
        for (int dy = -6; dy <= 6; ++dy) {
            const QPoint centre(7 + 14 * (dx + 6), 7 + 14 * (dy + 6));
            apart.emplace_back(centre, centre + QPoint(dx, dy));
        }
    std::mt19937 random(3);
    std::uniform_int_distribution<int> anywhere(-30, 230);
    std::vector<QLine> crossing;
    for (int i = 0; i < 60; ++i)
        crossing.emplace_back(anywhere(random), anywhere(random), anywhere(random),
                              anywhere(random));
    const struct {
        const char* Name;
        QImage::Format Format;
        std::function<void(QPainter&)> SetUp;
        bool Direct;
    } painters[] = {
        {"clipped image", QImage::Format_RGB32,
         [](QPainter& p) { p.setClipRect(QRect(15, 10, 150, 170)); }, true},
        {"premultiplied, moved by whole pixels", QImage::Format_ARGB32_Premultiplied,
         [](QPainter& p) {
             p.translate(7, -3);
             p.setClipRect(QRect(5, 12, 160, 150));
         },
         true},
        {"unclipped", QImage::Format_ARGB32, [](QPainter&) {}, true},
        {"moved by half a pixel", QImage::Format_RGB32, [](QPainter& p) { p.translate(0.5, 0); },
         false},
        {"scaled", QImage::Format_RGB32, [](QPainter& p) { p.scale(1.5, 1); }, false},
        {"two clip rectangles", QImage::Format_RGB32,
         [](QPainter& p) { p.setClipRegion(QRegion(10, 10, 40, 40) + QRegion(90, 50, 40, 40)); },
         false},
        {"half opaque", QImage::Format_RGB32, [](QPainter& p) { p.setOpacity(0.5); }, false},
        {"16 bits", QImage::Format_RGB16, [](QPainter&) {}, false},
    };
    for (const auto& painter : painters) {
        SCOPED_TRACE(painter.Name);
        for (const std::vector<QLine>* set : {&apart, &crossing}) {
            for (const QColor& colour : {QColor(Qt::blue), QColor(200, 30, 90, 128)}) {
                bool direct = false;
                const QImage written = PaintWith(painter.Format, painter.SetUp, [&](QPainter& p) {
                    TLinePainter linePainter(p);
                    direct = linePainter.Direct();
                    linePainter.Draw(*set, colour);
                });
                const QImage drawn = PaintWith(painter.Format, painter.SetUp, [&](QPainter& p) {
                    p.setPen(LinePen(colour));
                    for (const QLine& line : *set)
                        p.drawLine(line);
                });
                EXPECT_EQ(direct, painter.Direct);
                EXPECT_TRUE(written == drawn)
                    << (set == &apart ? "apart" : "crossing") << ", alpha " << colour.alpha();
            }
        }
    }
}

} // namespace
} // namespace kalvero
