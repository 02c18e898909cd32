#pragma once

#include "chart/row_decimation.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace kalvero {

class TChart;
class TLinePainter;

// A point added with clNone (an invalid colour) counts for the series' extents but is neither
// drawn nor joined to its neighbours.
inline const QColor clNone;
// A point added with clSeriesColor (fully transparent black) takes the series' own colour, also
// when SeriesColor changes later. Any other valid colour is the point's own.
inline const QColor clSeriesColor{Qt::transparent};

enum TValueListOrder { loNone, loAscending, loDescending };
enum TSeriesPointerStyle { psRectangle, psNothing };

// Points with an X and Y value, a label and a colour, shown on the chart's bottom and left axes.
// The series does not own its chart, nor the chart its series: whoever creates a series destroys
// it, and either side may go first.
class TChartSeries {
public:
    TChartSeries() = default;
    TChartSeries(const TChartSeries&) = delete;
    TChartSeries& operator=(const TChartSeries&) = delete;
    virtual ~TChartSeries();

    // Joins the end of the chart's series list (the order of painting); nullptr leaves it. A
    // series joining a chart without a valid SeriesColor takes the chart's next automatic one.
    void SetParentChart(TChart* chart);
    TChart* ParentChart() const { return chart_; }

    bool Active = true;
    // The chart draws no legend; the flag is kept for whoever lists series.
    bool ShowInLegend = true;
    QColor SeriesColor;
    // XValues order the points: loAscending (or loDescending) inserts each new point after the
    // points with an equal X, loNone appends it. A change applies to points added afterwards.
    TValueListOrder XValuesOrder = loAscending;
    // Recorded only: the X values alone decide the order of points.
    TValueListOrder YValuesOrder = loNone;
    // A non-empty label is drawn as a small boxed text beside its point.
    bool MarksVisible = false;
    bool PointerVisible = false;
    TSeriesPointerStyle PointerStyle = psRectangle;

    // Returns the index the point was given.
    int AddXY(double x, double y, const QString& label = {}, const QColor& color = clSeriesColor);
    // Replaces every point at once (as many X as Y values), in the order given, each in the
    // series' colour and without a label.
    void AssignXY(std::vector<double> xValues, std::vector<double> yValues);
    // The colour (clNone and clSeriesColor as for AddXY) or label of an existing point.
    void SetPointColor(int i, const QColor& color);
    void SetLabel(int i, const QString& label);
    void Clear();
    int Count() const { return int(xValues_.size()); }

    // X through a linear map of the values the series keeps: X = Left + (value - Origin) * Scale,
    // or Middle for every value when Flat; a clNone point lies at NoneX, whatever its value.
    // Another map moves every point at once, at no cost per point, which suits a curve drawn in a
    // band whose place and width follow the view.
    struct TXMap {
        double Left = 0;
        double Origin = 0;
        double Scale = 1;
        bool Flat = false;
        double Middle = 0;
        double NoneX = 0;
    };
    // The X values are the kept values themselves until a map is set.
    void SetXMap(const std::optional<TXMap>& map) { xMap_ = map; }
    const std::optional<TXMap>& XMap() const { return xMap_; }

    double XValue(int i) const { return xMap_ ? MappedX(i) : xValues_[i]; }
    // Builds what painting keeps between paints while the points stay as they are, which the
    // next paint would build otherwise: for a caller that fills many series on several threads
    // (each series on one thread at a time).
    void PreparePaint() const { PaintIndex(); }
    // Memory of what painting keeps, beside the points.
    size_t PaintBytes() const {
        return paintIndex_.XExtremes.Bytes() +
               paintIndex_.Runs.capacity() * sizeof(TPaintIndex::Run);
    }
    // The values as kept, before the X map.
    const std::vector<double>& KeptXValues() const { return xValues_; }
    const std::vector<double>& KeptYValues() const { return yValues_; }
    double YValue(int i) const { return yValues_[i]; }
    QString Label(int i) const;
    bool IsNone(int i) const;
    // The colour point i is drawn in; invalid for a clNone point.
    QColor PointColor(int i) const;

    // Over all points, clNone points included; 0 for an empty series.
    double MinXValue() const;
    double MaxXValue() const;
    double MinYValue() const;
    double MaxYValue() const;

    // Pixel of point i, and value at a pixel, by the parent chart's axes as last laid out; 0
    // without a chart.
    int CalcXPos(int i) const;
    int CalcYPos(int i) const;
    double XScreenToValue(int px) const;
    double YScreenToValue(int py) const;

    virtual void Paint(QPainter& p) const = 0;

protected:
    // Consecutive segments (point First to First + 1, ..., Last - 1 to Last) of one colour.
    struct TLineRun {
        int First;
        int Last;
        QColor Color;
    };

    // Every point's pixel position, converted once per paint.
    std::vector<QPoint> PixelPoints() const;
    // The segments to draw: between two drawable points, in the colour of the second.
    std::vector<TLineRun> LineRuns() const;
    bool Drawable(int i) const { return colors_.empty() || colors_[i].Kind != TColorKind::None; }
    void PaintPointers(QPainter& p) const;
    void PaintMarks(QPainter& p) const;

    enum class TColorKind : uint8_t { Series, Own, None };
    struct TPointColor {
        TColorKind Kind = TColorKind::Series;
        QRgb Rgb = 0;
        bool operator==(const TPointColor&) const = default;
    };
    QColor ResolvedColor(const TPointColor& color) const;

    // What painting a line keeps between paints while the points stay as they are (a new X map
    // or colour changes none of it): the runs of segments by colour kind, the extremes of the
    // kept X values over any range, and whether the Y values run one way.
    struct TPaintIndex {
        bool Stale = true;
        // +1 when no Y value is smaller than the one before it, -1 when none is larger, 0 when
        // neither holds or a Y value is NaN.
        int YDirection = 0;
        // A drawable point's kept X value is NaN.
        bool NanX = false;
        // Over the drawable points' kept X values; none: +inf and -inf.
        double SmallestX = 0, LargestX = 0;
        // Consecutive segments whose points have one colour setting.
        struct Run {
            int First, Last;
            TPointColor Color;
        };
        std::vector<Run> Runs;
        TRangeExtremes XExtremes;
    };
    const TPaintIndex& PaintIndex() const;

private:
    friend class TChart;
    friend class TSeriesRef;

    int InsertionIndex(double x) const;
    double MappedX(int i) const;
    void PointsChanged() { paintIndex_.Stale = true; }

    TChart* chart_ = nullptr;
    size_t chartSlot_ = 0; // the series' place in its chart's list
    // Made when a tool first refers to the series; emptied when the series is destroyed.
    std::shared_ptr<TChartSeries*> self_;
    std::vector<double> xValues_;
    std::vector<double> yValues_;
    // Both stay empty while every point has an empty label and the series' colour, which keeps
    // long curves lean.
    std::vector<QString> labels_;
    std::vector<TPointColor> colors_;
    std::optional<TXMap> xMap_;
    mutable TPaintIndex paintIndex_;
};

// A reference to a series that reads as null once the series is destroyed, wherever the series
// and the holder are: it costs the series nothing to go, however many series a chart holds.
class TSeriesRef {
public:
    TSeriesRef() = default;
    TSeriesRef(TChartSeries* series) { *this = series; }
    TSeriesRef& operator=(TChartSeries* series);

    TChartSeries* get() const { return cell_ ? *cell_ : nullptr; }
    operator TChartSeries*() const { return get(); }
    TChartSeries* operator->() const { return get(); }

private:
    std::shared_ptr<TChartSeries* const> cell_;
};

// Joins consecutive drawable points with a 1-pixel line; a clNone point breaks the line. Each
// segment takes the colour of the point it leads to. The picture is that of every segment drawn
// on its own, at a cost that follows the pixel rows, not the points, for curves that run down
// the rows with many points on each.
class TLineSeries : public TChartSeries {
public:
    void Paint(QPainter& p) const override;

private:
    // The lines from the paint index, visiting only visible rows: for points whose Y values run
    // one way. False, having painted nothing, for points it cannot serve.
    bool PaintByRows(TLinePainter& p, const QRect& visible) const;
};

// Draws a pointer at each drawable point.
class TPointSeries : public TChartSeries {
public:
    TPointSeries();
    void Paint(QPainter& p) const override;
};

} // namespace kalvero
