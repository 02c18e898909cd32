/*
 * Keeps a series' points in parallel vectors of kept X and Y values, with labels and colours that
 * stay empty until some point needs a non-default one, and maps points to pixels through the
 * parent chart's bottom and left axes. AddXY places each point by X order and inserts into the
 * optional vectors at the same index. Every change to points or colours calls PointsChanged, which
 * marks the paint index stale; PaintIndex rebuilds it lazily on its next call. Chart membership
 * goes through SetParentChart, and the destructor clears the shared cell so that TSeriesRef
 * holders then read null.
 */
#include "chart/series.h"

#include "chart/chart.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace kalvero {

// Leaving the chart first removes the series from the chart's list; nulling the shared cell then
// makes every TSeriesRef that still holds the cell return nullptr.
TChartSeries::~TChartSeries() {
    SetParentChart(nullptr);
    if (self_)
        *self_ = nullptr;
}

TSeriesRef& TSeriesRef::operator=(TChartSeries* series) {
    if (!series) {
        cell_.reset();
        return *this;
    }
    // The cell is created on first use and shared by every later reference to this series.
    if (!series->self_)
        series->self_ = std::make_shared<TChartSeries*>(series);
    cell_ = series->self_;
    return *this;
}

void TChartSeries::SetParentChart(TChart* chart) {
    // Returning early on the same chart avoids a RemoveSeries and AddSeries pair for a chart the
    // series already belongs to.
    if (chart == chart_) {
        return;
    }
    if (chart_) {
        chart_->RemoveSeries(this);
    }
    chart_ = chart;
    if (chart_) {
        chart_->AddSeries(this);
        if (!SeriesColor.isValid()) {
            SeriesColor = chart_->NextAutomaticColor();
        }
    }
}

// Example: with ascending kept X {1, 2, 2, 3}, x = 2 gives upper_bound index 3, after both 2s.
// Descending uses greater<> to the same effect; loNone appends at Count().
int TChartSeries::InsertionIndex(double x) const {
    // After the points with an equal X, so that points of one X keep the order they came in.
    switch (XValuesOrder) {
    case loAscending:
        return int(std::upper_bound(xValues_.begin(), xValues_.end(), x) - xValues_.begin());
    case loDescending:
        return int(std::upper_bound(xValues_.begin(), xValues_.end(), x, std::greater<>()) -
                   xValues_.begin());
    case loNone:
        break;
    }
    return Count();
}

int TChartSeries::AddXY(double x, double y, const QString& label, const QColor& color) {
    const int index = InsertionIndex(x);
    TPointColor pointColor;
    if (!color.isValid()) {
        pointColor.Kind = TColorKind::None;
    } else if (color != clSeriesColor) {
        pointColor = {TColorKind::Own, color.rgba()};
    }
    if (pointColor.Kind != TColorKind::Series || !colors_.empty()) {
        colors_.resize(xValues_.size());
        colors_.insert(colors_.begin() + index, pointColor);
    }
    if (!label.isEmpty() || !labels_.empty()) {
        labels_.resize(xValues_.size());
        labels_.insert(labels_.begin() + index, label);
    }
    xValues_.insert(xValues_.begin() + index, x);
    yValues_.insert(yValues_.begin() + index, y);
    PointsChanged();
    return index;
}

void TChartSeries::AssignXY(std::vector<double> xValues, std::vector<double> yValues) {
    // Surplus Y values are dropped, and missing ones are padded with 0.
    yValues.resize(xValues.size());
    xValues_ = std::move(xValues);
    yValues_ = std::move(yValues);
    labels_.clear();
    colors_.clear();
    PointsChanged();
}

void TChartSeries::SetPointColor(int i, const QColor& color) {
    TPointColor pointColor;
    if (!color.isValid()) {
        pointColor.Kind = TColorKind::None;
    } else if (color != clSeriesColor) {
        pointColor = {TColorKind::Own, color.rgba()};
    }
    // An empty colors_ already means every point is Series, so nothing changes.
    if (colors_.empty() && pointColor.Kind == TColorKind::Series) {
        return;
    }
    colors_.resize(xValues_.size());
    colors_[i] = pointColor;
    PointsChanged();
}

// Labels play no part in the paint index, so no PointsChanged is needed.
void TChartSeries::SetLabel(int i, const QString& label) {
    if (labels_.empty() && label.isEmpty()) {
        return;
    }
    labels_.resize(xValues_.size());
    labels_[i] = label;
}

void TChartSeries::Clear() {
    xValues_.clear();
    yValues_.clear();
    labels_.clear();
    colors_.clear();
    PointsChanged();
}

double TChartSeries::MappedX(int i) const {
    const TXMap& map = *xMap_;
    if (!Drawable(i)) {
        return map.NoneX;
    }
    // Only reached through XValue while a map is set. Example: Left 10, Origin 100, Scale 0.5 and
    // value 120 give 10 + 20 * 0.5 = 20.
    return map.Flat ? map.Middle : map.Left + (xValues_[i] - map.Origin) * map.Scale;
}

QString TChartSeries::Label(int i) const {
    return labels_.empty() ? QString() : labels_[i];
}

bool TChartSeries::IsNone(int i) const {
    return !Drawable(i);
}

QColor TChartSeries::PointColor(int i) const {
    return ResolvedColor(colors_.empty() ? TPointColor() : colors_[i]);
}

QColor TChartSeries::ResolvedColor(const TPointColor& color) const {
    switch (color.Kind) {
    case TColorKind::None:
        return {};
    case TColorKind::Own:
        return QColor::fromRgba(color.Rgb);
    case TColorKind::Series:
        break;
    }
    // Falls back to black while the series has no valid colour.
    return SeriesColor.isValid() ? SeriesColor : QColor(Qt::black);
}

namespace {

double Smallest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

std::vector<double> XValues(const TChartSeries& series) {
    std::vector<double> values(size_t(series.Count()));
    for (int i = 0; i < series.Count(); ++i) {
        values[size_t(i)] = series.XValue(i);
    }
    return values;
}

} // namespace

double TChartSeries::MinXValue() const {
    // With a map, the extents use the mapped X, so clNone points count at NoneX.
    return xMap_ ? Smallest(XValues(*this)) : Smallest(xValues_);
}
double TChartSeries::MaxXValue() const {
    return xMap_ ? Largest(XValues(*this)) : Largest(xValues_);
}
double TChartSeries::MinYValue() const {
    return Smallest(yValues_);
}
double TChartSeries::MaxYValue() const {
    return Largest(yValues_);
}

int TChartSeries::CalcXPos(int i) const {
    return chart_ ? chart_->BottomAxis.CalcPosValue(XValue(int(i))) : 0;
}

int TChartSeries::CalcYPos(int i) const {
    return chart_ ? chart_->LeftAxis.CalcPosValue(yValues_[i]) : 0;
}

double TChartSeries::XScreenToValue(int px) const {
    return chart_ ? chart_->BottomAxis.CalcPosPoint(px) : 0;
}

double TChartSeries::YScreenToValue(int py) const {
    return chart_ ? chart_->LeftAxis.CalcPosPoint(py) : 0;
}

std::vector<QPoint> TChartSeries::PixelPoints() const {
    std::vector<QPoint> pixels;
    if (!chart_) {
        return pixels;
    }
    // The mappings are taken once for all points rather than once per point.
    const TChartAxis::TMapping x = chart_->BottomAxis.Mapping();
    const TChartAxis::TMapping y = chart_->LeftAxis.Mapping();
    pixels.resize(xValues_.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = QPoint(x.Pixel(XValue(int(i))), y.Pixel(yValues_[i]));
    }
    return pixels;
}

std::vector<TChartSeries::TLineRun> TChartSeries::LineRuns() const {
    std::vector<TLineRun> runs;
    const int count = Count();
    // With no colour list, every point is drawable and in the series colour, so a single run
    // covers points 0 to count - 1.
    if (colors_.empty()) {
        if (count >= 2) {
            runs.push_back({0, count - 1, PointColor(0)});
        }
        return runs;
    }
    for (int i = 1; i < count; ++i) {
        if (!Drawable(i - 1) || !Drawable(i)) {
            continue;
        }
        const QColor color = PointColor(i);
        // Example: colours A, A, None, B, B give runs {0,1,A} and {3,4,B}; the segments touching
        // point 2 are skipped.
        if (!runs.empty() && runs.back().Last == i - 1 && runs.back().Color == color) {
            runs.back().Last = i;
        } else {
            runs.push_back({i - 1, i, color});
        }
    }
    return runs;
}

const TChartSeries::TPaintIndex& TChartSeries::PaintIndex() const {
    TPaintIndex& index = paintIndex_;
    if (!index.Stale) {
        return index;
    }
    const int count = Count();
    index.YDirection = 0;
    bool up = true, down = true;
    for (int i = 0; i < count; ++i) {
        // One NaN Y forces direction 0. Otherwise equal neighbours keep both flags, so a constant
        // series, an empty one and a one-point one all get +1.
        if (std::isnan(yValues_[i])) {
            up = down = false;
            break;
        }
        if (i > 0) {
            up = up && yValues_[i] >= yValues_[i - 1];
            down = down && yValues_[i] <= yValues_[i - 1];
        }
    }
    index.YDirection = up ? 1 : down ? -1 : 0;
    index.NanX = false;
    index.SmallestX = std::numeric_limits<double>::infinity();
    index.LargestX = -index.SmallestX;
    for (int i = 0; i < count; ++i) {
        if (!Drawable(i)) {
            continue;
        }
        // NaN is flagged separately because min and max comparisons with NaN do not track it.
        index.NanX = index.NanX || std::isnan(xValues_[i]);
        index.SmallestX = std::min(index.SmallestX, xValues_[i]);
        index.LargestX = std::max(index.LargestX, xValues_[i]);
    }
    // Runs as LineRuns gives them, but by colour setting, so that they outlast a new series
    // colour.
    index.Runs.clear();
    for (int i = 1; i < count; ++i) {
        if (!Drawable(i - 1) || !Drawable(i)) {
            continue;
        }
        const TPointColor color = colors_.empty() ? TPointColor() : colors_[i];
        if (!index.Runs.empty() && index.Runs.back().Last == i - 1 &&
            index.Runs.back().Color == color) {
            index.Runs.back().Last = i;
        } else {
            index.Runs.push_back({i - 1, i, color});
        }
    }
    // Trims capacity so that PaintBytes, which counts capacity, reports what the runs actually
    // use.
    index.Runs.shrink_to_fit();
    // Built over every kept X value, clNone points included, because range queries index by point.
    index.XExtremes.Build(xValues_);
    index.Stale = false;
    return index;
}

TPointSeries::TPointSeries() {
    // Pointers are this series' whole picture, so they are on by default.
    PointerVisible = true;
}

} // namespace kalvero
