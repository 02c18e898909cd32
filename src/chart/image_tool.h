#pragma once

#include "chart/series.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

class QPainter;

namespace kalvero {

class TChart;

// Shows a picture stretched over the box of a series' points: the picture is placed by values,
// so it follows the axes when they are zoomed or panned.
class TChartImageTool {
public:
    TChartImageTool() = default;
    TChartImageTool(const TChartImageTool&) = delete;
    TChartImageTool& operator=(const TChartImageTool&) = delete;
    ~TChartImageTool();

    // Joins the end of the chart's tool list (tools paint in the order they joined); nullptr
    // leaves it.
    void SetParentChart(TChart* chart);
    TChart* ParentChart() const { return chart_; }

    // The series whose box the picture covers, active or not (a series that only spans a box
    // need not draw). It reads as null once the series is destroyed.
    TSeriesRef Series;
    // Any format. It may be replaced or painted on at any time: the converted copy used for
    // drawing is made again whenever the picture's contents change.
    QImage Picture;
    // Makes the picture when it is first needed, while Picture is null: a picture whose box
    // lies outside every view painted is never made. Whoever sets it keeps what it makes, so
    // that the second call is as cheap as reading Picture. Its result may be null when there is
    // no memory for it; nothing is then drawn.
    std::function<QImage()> Source;
    // Picture, or else what Source makes.
    QImage Shown() const { return Picture.isNull() && Source ? Source() : Picture; }
    // There is a picture, made or still to be made.
    bool HasPicture() const { return !Picture.isNull() || Source; }
    // When set, pixels of exactly TransparentColor are not drawn.
    bool Transparent = false;
    QColor TransparentColor = Qt::white;
    // Set: the picture's first row lies at the pixel row of the series' smallest Y, whichever
    // way the vertical axis points. Clear: it lies at the top of the box.
    bool VerticalFlip = false;
    bool Active = true;
    // A background tool paints before the chart's underlay and the other tools.
    bool Background = false;

    // left and right are the pixel columns of the series' smallest and largest X, top and bottom
    // the pixel rows of its smallest and largest Y (normalised so that left <= right and
    // top <= bottom), by the axes of the tool's chart, or else of the series' chart, as last
    // laid out. A null rectangle without a series, a point or a chart. Note that QRect::width()
    // is right - left + 1, while the picture covers right - left columns: a picture of
    // right - left by bottom - top pixels is drawn unscaled.
    QRect CalcRect() const;
    // Stretches the picture over the columns left to right - 1 and the rows top to bottom - 1 of
    // CalcRect(), drawing only what lies inside the painter's clip or device.
    void Paint(QPainter& p) const;

private:
    friend class TChart;

    struct TPlacement {
        QRect Rect;
        bool SmallestYAtBottom = false;
    };

    TPlacement Placement() const;
    const QImage& Prepared(const QImage& picture, bool mirrored) const;

    TChart* chart_ = nullptr;
    size_t chartSlot_ = 0; // the tool's place in its chart's list
    mutable QImage prepared_;
    mutable qint64 preparedKey_ = 0;
    mutable bool preparedTransparent_ = false;
    mutable QRgb preparedColor_ = 0;
    mutable bool preparedMirrored_ = false;
};

} // namespace kalvero
