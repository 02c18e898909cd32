// The section renderer: strips, curves and column pictures rebuilt from the model at every call.
#include "view/renderer.h"

#include "chart/image_tool.h"
#include "chart/series.h"
#include "model/correlation.h"
#include "model/view_extents.h"
#include "view/chart_objects.h"
#include "view/fills.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace kalvero {

namespace {

constexpr double NoMin = 1e19, NoMax = -1e19;
constexpr int PictureCap = 10000;
constexpr int32_t CurrentOutline = 255, OtherOutline = 0;
// Marks a gap in a curve's line: a missing value, or on a logarithmic curve a value of 0 or
// below. A gap is drawn as an invisible point and counts for no statistic.
constexpr double Gap = std::numeric_limits<double>::quiet_NaN();

// Pass 1 for one carotage entry: prepared values, CurveMean, CurveMin, CurveMax. The points keep
// their values; only the prepared list carries the gaps.
arofdoubleM PrepareValues(carotagedata& e, int& leftOut) {
    arofdoubleM values(e.Points.size());
    int skipped = 0;
    for (size_t k = 0; k < values.size(); ++k) {
        const double v = e.Points[k].second;
        if (v == MissingValue) {
            values[k] = Gap;
            ++skipped;
        } else if (!e.Logarithmic) {
            values[k] = v;
        } else if (v > 0) {
            values[k] = std::log(v);
        } else {
            values[k] = Gap;
            ++skipped;
            ++leftOut; // told to the user: unlike a missing value, the number is there
        }
    }
    if (e.NormType == 0 || skipped == static_cast<int>(values.size())) {
        e.CurveMean = 0;
    } else if (skipped == 0) {
        e.CurveMean = RobustMean(values);
    } else {
        arofdoubleM counted;
        std::copy_if(values.begin(), values.end(), std::back_inserter(counted),
                     [](double v) { return !std::isnan(v); });
        e.CurveMean = RobustMean(counted);
    }
    double lo = NoMin, hi = NoMax;
    for (double& v : values) {
        if (std::isnan(v))
            continue;
        v -= e.CurveMean;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    e.CurveMin = lo;
    e.CurveMax = hi;
    return values;
}

struct GroupRange {
    double Lo = NoMin, Hi = NoMax;
};

// A member joins its group's range when its strip overlaps the visible horizontal range. A
// negative Percent puts ColumnLeft right of ColumnRight, so the strip's ends are taken in order.
std::map<int32_t, GroupRange> GroupRanges(const Section& section, const TChart& chart) {
    const double left = std::min(chart.BottomAxis.Minimum(), chart.BottomAxis.Maximum());
    const double right = std::max(chart.BottomAxis.Minimum(), chart.BottomAxis.Maximum());
    std::map<int32_t, GroupRange> groups;
    for (const carotagedata& e : section.Boreholes) {
        const auto [stripLeft, stripRight] = std::minmax(e.ColumnLeft, e.ColumnRight);
        if (!e.IsCarotage() || stripRight < left || stripLeft > right)
            continue;
        GroupRange& g = groups[e.DataIndex];
        g.Lo = std::min(g.Lo, e.CurveMin);
        g.Hi = std::max(g.Hi, e.CurveMax);
    }
    return groups;
}

// Pass 1 through the cache's record of the curve: a curve it knows unchanged takes its statistics
// from there and its prepared values stay in its series; otherwise the values are prepared and
// returned.
std::optional<arofdoubleM> PrepareCurve(carotagedata& e, int& leftOut, DrawCache::Curve* kept) {
    if (!kept)
        return PrepareValues(e, leftOut);
    DrawCache::Curve& curve = *kept;
    if (curve.Prepared && curve.Logarithmic == e.Logarithmic && curve.NormType == e.NormType &&
        curve.Count == e.Points.size()) {
        e.CurveMean = curve.Mean;
        e.CurveMin = curve.Min;
        e.CurveMax = curve.Max;
        leftOut += curve.LeftOut;
        return std::nullopt;
    }
    int left = 0;
    arofdoubleM values = PrepareValues(e, left);
    leftOut += left;
    curve = DrawCache::Curve();
    curve.Object = e.Series;
    curve.Prepared = true;
    curve.Logarithmic = e.Logarithmic;
    curve.NormType = e.NormType;
    curve.Count = e.Points.size();
    curve.Mean = e.CurveMean;
    curve.Min = e.CurveMin;
    curve.Max = e.CurveMax;
    curve.LeftOut = left;
    curve.Used = true;
    return values;
}

// Fills the series with the prepared values (taking the ones it holds when none are given) at
// the entry's depths, a gap as an invisible point, and the current entry's name on its first
// drawn point, unless the cache knows it filled so already.
void FillCurve(const Section& section, size_t index, std::optional<arofdoubleM> values,
               DrawCache::Curve* curve, bool markCurrent) {
    const carotagedata& e = section.Boreholes[index];
    TLineSeries* series = SeriesOf(e);
    const bool current = markCurrent && static_cast<int32_t>(index) == section.CurrentBorehole;
    const arofdoubleM& prepared = values ? *values : series->KeptXValues();
    long long markAt = -1;
    if (current) {
        const auto drawn =
            std::find_if(prepared.begin(), prepared.end(), [](double v) { return !std::isnan(v); });
        if (drawn != prepared.end())
            markAt = drawn - prepared.begin();
    }
    if (curve && curve->Filled && !values && curve->Shift == e.Shift && curve->MarkAt == markAt &&
        (markAt < 0 || curve->MarkName == e.Name))
        return;
    std::vector<double> depths(e.Points.size());
    for (size_t k = 0; k < depths.size(); ++k)
        depths[k] = e.Points[k].first + e.Shift;
    series->AssignXY(values ? std::move(*values) : arofdoubleM(prepared), std::move(depths));
    const arofdoubleM& kept = series->KeptXValues();
    for (size_t k = 0; k < kept.size(); ++k)
        if (std::isnan(kept[k]))
            series->SetPointColor(static_cast<int>(k), clNone);
    if (markAt >= 0)
        series->SetLabel(static_cast<int>(markAt),
                         QString::fromLocal8Bit(e.Name.data(), static_cast<int>(e.Name.size())));
    if (curve) {
        curve->Filled = true;
        curve->Shift = e.Shift;
        curve->MarkAt = markAt;
        curve->MarkName = markAt >= 0 ? e.Name : std::string();
    }
}

// Prepares the curves that need it and fills their series, spread over the processor's cores
// when there are many points to go through: each curve is one entry's own work. Returns the
// logarithmic values left out.
int PrepareCurves(Section& section, DrawCache* cache, bool markCurrent) {
    struct Work {
        size_t Index;
        DrawCache::Curve* Kept;
        int LeftOut = 0;
    };
    std::vector<Work> work;
    size_t points = 0;
    for (size_t i = 0; i < section.Boreholes.size(); ++i) {
        carotagedata& e = section.Boreholes[i];
        if (!e.IsCarotage())
            continue;
        DrawCache::Curve* kept = cache && e.Series ? &cache->CurveOf(e.Series) : nullptr;
        if (!kept || !kept->Prepared || !kept->Filled)
            points += e.Points.size();
        work.push_back({i, kept});
    }
    std::atomic<size_t> next = 0;
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        try {
            for (size_t k; (k = next++) < work.size();) {
                carotagedata& e = section.Boreholes[work[k].Index];
                std::optional<arofdoubleM> values = PrepareCurve(e, work[k].LeftOut, work[k].Kept);
                if (TLineSeries* series = SeriesOf(e)) {
                    FillCurve(section, work[k].Index, std::move(values), work[k].Kept, markCurrent);
                    series->PreparePaint(); // here rather than in the paint, on one core
                }
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            failure = std::current_exception();
            next = work.size();
        }
    };
    // A helper thread pays off from about a hundred thousand points.
    constexpr size_t PointsForHelpers = 100000;
    const size_t helpers =
        points < PointsForHelpers ? 0 : std::min<size_t>(7, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (size_t h = 1; h < helpers; ++h) {
        try {
            threads.emplace_back(run);
        } catch (const std::system_error&) {
            break; // the threads there are do the work
        }
    }
    run();
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    int leftOut = 0;
    for (const Work& w : work)
        leftOut += w.LeftOut;
    return leftOut;
}

// Places the curve's prepared values in its band: only the series' X map changes with the view.
void DrawCurve(const Section& section, size_t index, TChart& chart,
               const std::map<int32_t, GroupRange>& groups) {
    const carotagedata& e = section.Boreholes[index];
    TLineSeries* series = SeriesOf(e);
    if (!series)
        return;
    double lo = e.CurveMin, hi = e.CurveMax;
    if (e.NormType == 0 || e.NormType == 1) {
        const auto group = groups.find(e.DataIndex);
        if (group != groups.end()) {
            lo = std::min(lo, group->second.Lo);
            hi = std::max(hi, group->second.Hi);
        }
    }
    if (series->ParentChart() != &chart)
        series->SetParentChart(&chart);
    series->SeriesColor = ColorFromValue(e.CurveColor);
    const double width = std::fabs(e.ColumnLeft - e.ColumnRight);
    const CurveMapping::Terms terms = CurveMapping(e.ColumnLeft, width, lo, hi).Linear();
    series->SetXMap(TChartSeries::TXMap{terms.Left, terms.Lo, terms.Scale, terms.Flat, terms.Middle,
                                        e.HorizontalPosition - width / 2});
}

// Windows-style rectangle: rows a to b - 1 and columns 0 to width - 1, outline included.
void PaintLayer(QPainter& painter, int width, int rowA, int rowB) {
    const int top = std::min(rowA, rowB), bottom = std::max(rowA, rowB);
    if (bottom - top < 1 || width < 1)
        return;
    painter.drawRect(QRect(0, top, width - 1, bottom - top - 1));
}

// Sets the column's box on the chart. The box in pixels, or nothing when there is no picture to
// paint (no layers, or a box without area).
std::optional<QRect> PlaceColumn(const Section& section, size_t index, TChart& chart,
                                 bool& laidOut) {
    const carotagedata& e = section.Boreholes[index];
    TLineSeries* series = SeriesOf(e);
    TChartImageTool* tool = ImageToolOf(e);
    if (!series || !tool)
        return std::nullopt;
    if (series->ParentChart() != &chart)
        series->SetParentChart(&chart);
    if (tool->ParentChart() != &chart)
        tool->SetParentChart(&chart);
    series->Active = true;
    series->Clear();
    tool->Picture = QImage();
    tool->Source = nullptr;
    const size_t layers = std::min({e.Z.size(), e.C.size(), e.P.size()});
    if (layers == 0)
        return std::nullopt; // nothing to draw for an entry without layers
    const double top = e.PositionFromSurface + e.Shift, bottom = e.Z[layers - 1] + top;
    series->AddXY(e.ColumnLeft, top, QString(), clNone);
    series->AddXY(e.ColumnRight, bottom, QString(), clNone);
    // The layout follows the axes, the size and the margins alone, which placing columns leaves
    // as they are: once is enough.
    if (!laidOut)
        chart.UpdateLayout();
    laidOut = true;
    const QRect rect = tool->CalcRect();
    if (rect.right() - rect.left() <= 0 || rect.bottom() - rect.top() <= 0)
        return std::nullopt;
    return rect;
}

// The rows of the column's layer edges as row(depth) gives them: its top, then each layer's
// bottom.
template <typename Row> std::vector<int> LayerRows(const carotagedata& e, Row row) {
    const size_t layers = std::min({e.Z.size(), e.C.size(), e.P.size()});
    const double top = e.PositionFromSurface + e.Shift;
    std::vector<int> rows{row(top)};
    for (size_t k = 0; k < layers; ++k)
        rows.push_back(row(e.Z[k] + top));
    return rows;
}

// Paints the layers of patterns P and colours C, `width` pixels wide from column 0, each from the
// row of its top to the row before that of its bottom.
void PaintLayers(QPainter& painter, const arofintM& P, const arofintM& C, bool current, int width,
                 const std::vector<int>& rows) {
    painter.setPen(ColorFromValue(current ? CurrentOutline : OtherOutline));
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        ApplyFill(painter, P[k], C[k]);
        PaintLayer(painter, width, rows[k], rows[k + 1]);
        painter.setBrush(Qt::SolidPattern);
    }
}

// What the column's picture of the given size shows, which the image tool stretches over the box:
// when the picture has fewer rows than the box, the layer edges are scaled to match.
DrawCache::ColumnKey ColumnContent(const Section& section, size_t index, const TChart& chart,
                                   const QRect& rect, QSize size, bool markCurrent) {
    const carotagedata& e = section.Boreholes[index];
    DrawCache::ColumnKey key;
    key.Size = size;
    key.Current = markCurrent && static_cast<int32_t>(index) == section.CurrentBorehole;
    const int origin = rect.top();
    const int boxRows = rect.bottom() - rect.top();
    key.Rows = LayerRows(e, [&](double depth) {
        const int pixel = chart.LeftAxis.CalcPosValue(depth) - origin;
        if (size.height() == boxRows)
            return pixel;
        return static_cast<int>(std::lround(double(pixel) * size.height() / boxRows));
    });
    const auto layers = static_cast<std::ptrdiff_t>(key.Rows.size() - 1);
    key.C.assign(e.C.begin(), e.C.begin() + layers);
    key.P.assign(e.P.begin(), e.P.begin() + layers);
    return key;
}

} // namespace

std::string ColumnMemoryMessage(const carotagedata& e) {
    return "Not enough memory for the column picture of the entry at " +
           NumberToText(0, 1, e.HorizontalPosition);
}

namespace {

// Paints the layers into the picture, pixel for pixel as PaintLayers paints them, by writing its
// rows: each layer's inside is its fill's tile repeated from the picture's origin, as the brush
// repeats it, then its outline the outline's colour. A layer of fewer than three rows or columns,
// all outline or nearly, is painted by PaintLayers' own means.
void FillLayers(QImage& picture, const arofintM& P, const arofintM& C, bool current,
                const std::vector<int>& rows) {
    const QColor outlineColor = ColorFromValue(current ? CurrentOutline : OtherOutline);
    const QRgb outline = outlineColor.rgb();
    const int width = picture.width(), height = picture.height();
    unsigned char* bits = picture.bits(); // before any painter, which keeps the same pixels
    const auto line = [&](int y) {
        return reinterpret_cast<QRgb*>(bits + std::ptrdiff_t(y) * picture.bytesPerLine());
    };
    std::optional<QPainter> painter;
    std::vector<QRgb> repeated; // the tile's rows, each repeated across the picture
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        const int top = std::min(rows[k], rows[k + 1]), bottom = std::max(rows[k], rows[k + 1]);
        if (bottom - top < 1 || width < 1)
            continue;
        if (bottom - top < 3 || width < 3) {
            if (!painter) {
                painter.emplace(&picture);
                painter->setPen(outlineColor);
            }
            ApplyFill(*painter, P[k], C[k]);
            PaintLayer(*painter, width, top, bottom);
            continue;
        }
        // The rows inside, and the whole layer, within the picture.
        const int insideFrom = std::max(top + 1, 0), insideTo = std::min(bottom - 1, height);
        if (const QImage tile = FillTile(P[k], C[k]); !tile.isNull() && insideFrom < insideTo) {
            const int tileWidth = tile.width(), tileHeight = tile.height();
            repeated.resize(size_t(tileHeight) * size_t(width));
            for (int ty = 0; ty < tileHeight; ++ty) {
                const QRgb* from = reinterpret_cast<const QRgb*>(tile.constScanLine(ty));
                for (int x = 0; x < width; ++x)
                    repeated[size_t(ty) * size_t(width) + size_t(x)] = from[x % tileWidth];
            }
            for (int y = insideFrom; y < insideTo; ++y)
                std::copy_n(repeated.data() + size_t(y % tileHeight) * size_t(width) + 1, width - 2,
                            line(y) + 1);
        }
        for (const int y : {top, bottom - 1})
            if (y >= 0 && y < height)
                std::fill_n(line(y), width, outline);
        for (int y = insideFrom; y < insideTo; ++y) {
            line(y)[0] = outline;
            line(y)[width - 1] = outline;
        }
    }
}

// Paints the picture its key describes; false when there is no memory for it.
bool PaintPicture(DrawCache::ColumnPicture& shown) {
    const DrawCache::ColumnKey& key = shown.Key;
    QImage picture(key.Size, QImage::Format_RGB32);
    if (picture.isNull())
        return false;
    picture.fill(Qt::white);
    FillLayers(picture, key.P, key.C, key.Current, key.Rows);
    shown.Picture = std::move(picture);
    return true;
}

// Gives the column its picture: the cache's when it holds the picture of the same, else a new
// one, painted now when the box meets the plot and on first showing when it does not.
std::optional<std::string> PaintColumn(const Section& section, size_t index, const TChart& chart,
                                       const QRect& rect, QSize size, bool markCurrent,
                                       DrawCache* cache) {
    const carotagedata& e = section.Boreholes[index];
    DrawCache::ColumnKey key = ColumnContent(section, index, chart, rect, size, markCurrent);
    DrawCache::Column* kept = cache ? &cache->ColumnOf(e.ImageTool) : nullptr;
    std::shared_ptr<DrawCache::ColumnPicture> shown;
    if (kept && kept->Shown && kept->Shown->Key == key) {
        shown = kept->Shown;
    } else {
        shown = std::make_shared<DrawCache::ColumnPicture>();
        shown->Key = std::move(key);
        if (kept)
            kept->Shown = shown;
    }
    TChartImageTool* tool = ImageToolOf(e);
    if (shown->Picture.isNull()) {
        // The box as the image tool covers it: right - left columns, bottom - top rows.
        const QRect box(rect.topLeft(),
                        QSize(rect.right() - rect.left(), rect.bottom() - rect.top()));
        if (!box.intersects(chart.PlotRect())) {
            tool->Source = [shown] {
                if (shown->Picture.isNull())
                    PaintPicture(*shown);
                return shown->Picture;
            };
            return std::nullopt;
        }
        if (!PaintPicture(*shown))
            return ColumnMemoryMessage(e);
    }
    tool->Picture = shown->Picture;
    return std::nullopt;
}

// The picture sizes for the placed columns: each box's size up to PictureCap rows and columns,
// all shrunk alike when together they would pass PictureBudget pixels.
std::vector<QSize> PictureSizes(const std::vector<std::pair<size_t, QRect>>& placed) {
    std::vector<QSize> sizes;
    double total = 0;
    for (const auto& [index, rect] : placed) {
        sizes.emplace_back(std::min(PictureCap, rect.right() - rect.left()),
                           std::min(PictureCap, rect.bottom() - rect.top()));
        total += double(sizes.back().width()) * sizes.back().height();
    }
    if (total > double(PictureBudget)) {
        const double shrink = std::sqrt(double(PictureBudget) / total);
        for (QSize& size : sizes)
            size = QSize(std::max(1, int(size.width() * shrink)),
                         std::max(1, int(size.height() * shrink)));
    }
    return sizes;
}

} // namespace

namespace {

// The record kept for a chart object, made afresh when the object at that address is not the one
// it was kept for (the entry is gone and another lives there).
template <typename Record, typename Map> Record& KeptFor(Map& map, const ChartObjectRef& object) {
    Record& record = map[object.get()];
    if (record.Object.expired() || record.Object.lock() != object) {
        record = Record();
        record.Object = object;
    }
    record.Used = true;
    return record;
}

} // namespace

DrawCache::Curve& DrawCache::CurveOf(const ChartObjectRef& series) {
    return KeptFor<Curve>(Curves, series);
}

DrawCache::Column& DrawCache::ColumnOf(const ChartObjectRef& imageTool) {
    return KeptFor<Column>(Columns, imageTool);
}

namespace {

template <typename Map> void SweepUnused(Map& map) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.Used) {
            it->second.Used = false;
            ++it;
        } else {
            it = map.erase(it);
        }
    }
}

} // namespace

void DrawCache::Sweep(bool columns) {
    SweepUnused(Curves);
    if (columns)
        SweepUnused(Columns);
}

size_t DrawCache::Bytes() const {
    size_t bytes = (Curves.bucket_count() + Columns.bucket_count()) * sizeof(void*);
    for (const auto& [key, curve] : Curves)
        bytes += sizeof(key) + sizeof(curve) + curve.MarkName.capacity() + 2 * sizeof(void*);
    for (const auto& [key, column] : Columns)
        bytes += sizeof(key) + sizeof(column) + 2 * sizeof(void*) +
                 (column.Shown
                      ? sizeof(ColumnPicture) + column.Shown->Key.Rows.capacity() * sizeof(int) +
                            (column.Shown->Key.C.capacity() + column.Shown->Key.P.capacity()) *
                                sizeof(int32_t)
                      : 0);
    return bytes;
}

DrawOutcome DrawSection(Section& section, TChart& chart, double viewTop, double viewBottom,
                        DrawCache* cache, const DrawOptions& options) {
    DrawOutcome outcome;
    // Strips and shifts first, so that every group sees this repaint's edges whatever the list
    // order.
    const std::vector<double> shifts = FlattenShifts(section);
    for (size_t i = 0; i < section.Boreholes.size(); ++i) {
        carotagedata& e = section.Boreholes[i];
        e.Shift = shifts[i];
        const double d = StripHalfWidth(viewTop, viewBottom, e.Percent);
        e.ColumnLeft = e.HorizontalPosition - d;
        e.ColumnRight = e.HorizontalPosition + d;
    }
    outcome.LeftOutPoints = PrepareCurves(section, cache, options.MarkCurrent);
    const auto groups = GroupRanges(section, chart);
    std::vector<std::pair<size_t, QRect>> placed;
    bool laidOut = false;
    for (size_t i = 0; i < section.Boreholes.size(); ++i) {
        if (section.Boreholes[i].IsCarotage())
            DrawCurve(section, i, chart, groups);
        else if (const auto rect = PlaceColumn(section, i, chart, laidOut))
            placed.emplace_back(i, *rect);
    }
    // Without pictures (a figure paints the layers itself) the kept ones stay for the next call.
    if (cache)
        cache->Sweep(options.ColumnPictures);
    if (!options.ColumnPictures)
        return outcome;
    // Pictures once every box is known, so that their sizes can share one memory budget.
    const std::vector<QSize> sizes = PictureSizes(placed);
    for (size_t k = 0; k < placed.size(); ++k) {
        if (auto error = PaintColumn(section, placed[k].first, chart, placed[k].second, sizes[k],
                                     options.MarkCurrent, cache)) {
            outcome.Error = std::move(error);
            break;
        }
    }
    return outcome;
}

void PaintColumns(const Section& section, const TChart& chart, QPainter& painter,
                  bool markCurrent) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (size_t i = 0; i < section.Boreholes.size(); ++i) {
        const carotagedata& e = section.Boreholes[i];
        const TChartImageTool* tool = ImageToolOf(e);
        const TLineSeries* series = SeriesOf(e);
        if (e.IsCarotage() || !tool || !series || series->Count() == 0)
            continue;
        // The box of the series' points by this chart's axes, where the image tool would place
        // the picture, which covers its columns left to right - 1 and rows top to bottom - 1.
        const int x1 = chart.BottomAxis.CalcPosValue(series->MinXValue());
        const int x2 = chart.BottomAxis.CalcPosValue(series->MaxXValue());
        const int y1 = chart.LeftAxis.CalcPosValue(series->MinYValue());
        const int y2 = chart.LeftAxis.CalcPosValue(series->MaxYValue());
        const int left = std::min(x1, x2), right = std::max(x1, x2);
        const int top = std::min(y1, y2), bottom = std::max(y1, y2);
        if (right - left <= 0 || bottom - top <= 0)
            continue;
        const bool current = markCurrent && static_cast<int32_t>(i) == section.CurrentBorehole;
        painter.save();
        painter.setClipRect(QRect(left, top, right - left, bottom - top), Qt::IntersectClip);
        painter.translate(left, 0);
        PaintLayers(painter, e.P, e.C, current, right - left,
                    LayerRows(e, [&](double depth) { return chart.LeftAxis.CalcPosValue(depth); }));
        painter.restore();
    }
    painter.restore();
}

} // namespace kalvero
