#pragma once

// The layout of a figure, shared by its parts: figure.cpp makes it, figure_furniture.cpp measures
// and paints the furniture. Lengths are in millimetres, from the top left of the drawing (the
// figure without its title block) or of the page, unless a name says pixels.
#include "model/figure_layout.h"
#include "model/figure_page.h"
#include "model/fill.h"
#include "view/figure.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace kalvero {

struct FigureFonts {
    QFont AxisNumbers, AxisTitle, Label, LegendTitle, Legend, Title, TitleBlock;
};

// A font of the given size in points at the resolution, set as a pixel size, as the chart's
// labels are, so that measuring and painting agree on every device.
QFont FigureFont(double points, bool bold, double dpi);
FigureFonts MakeFigureFonts(double dpi);

struct EntryLabel {
    QString Text;
    double Centre = 0; // across the drawing
    double Width = 0;  // of the text written level
    bool Upright = false;
};

struct FillRow {
    Fill Value;
    QString Name;
};

struct CurveRow {
    QColor Color;
    QString Label, Range;
    bool Logarithmic = false;
};

struct HorizonRow {
    Horizon Value;
    QString Name;
};

struct TitleBlockText {
    QString Title, Project, Author, Date, Scales;
};

struct FigurePlan {
    double Dpi = 0;
    LengthUnit Unit = LengthUnit::Metre;
    FigureFurniture Show;
    double HScale = 0, VScale = 0;
    ValueSpan X, Depth; // the view: the section's range across and down
    FigureFonts Fonts;

    // The drawing.
    SizeMm Drawing;
    QRectF Plot;
    double LeftBand = 0;   // left of the plot: the depth labels and the axis title
    double LabelZone = 0;  // above the plot: the entries' labels
    double BottomBand = 0; // below the plot: the distance labels and the axis title
    std::vector<EntryLabel> Labels;
    std::vector<FillRow> Fills;
    std::vector<CurveRow> Curves;
    std::vector<HorizonRow> Horizons;
    ScaleBar Across, Down;
    // The furniture boxes; an empty rectangle for a legend with nothing to list.
    QRectF FillBox, CurveBox, HorizonBox, ScaleBox;

    // The pages.
    SizeMm Page;
    QRectF Region; // where the drawing shows on every page
    TitleBlockText TitleText;
    QRectF TitleBlock;
    Tiling Tiles;

    double Px(double mm) const { return mm * Dpi / 25.4; }
    double Mm(double px) const { return px * 25.4 / Dpi; }
    // Where the drawing's origin lies on the page, in whole pixels, so that every page lays the
    // chart on the same pixel grid and neighbouring pages show the same pixels where they overlap.
    QPoint DrawingOffsetPixels(int page) const;
};

// Text sizes in millimetres at the plan's resolution.
double TextWidth(const FigurePlan& plan, const QFont& font, const QString& text);
double TextHeight(const FigurePlan& plan, const QFont& font);

// The room an axis title takes beside its axis's labels: none when the titles are left out.
double AxisTitleBand(const FigurePlan& plan);
// The bands around the plot: left of it the depth labels (as wide as given) and the axis title,
// below it the distance labels and the axis title, above it the entries' labels.
double LeftBandWidth(const FigurePlan& plan, double depthLabelsWidth);
double BottomBandHeight(const FigurePlan& plan);
double LabelZoneHeight(const FigurePlan& plan);

// The furniture: each box's size, and its painting at the box's place in the plan. Painting works
// in the drawing's pixels (or the page's, for the title block and crop marks).
SizeMm FillLegendSize(const FigurePlan& plan);
SizeMm CurveLegendSize(const FigurePlan& plan);
SizeMm HorizonLegendSize(const FigurePlan& plan);
SizeMm ScaleBoxSize(const FigurePlan& plan);
SizeMm TitleBlockSize(const FigurePlan& plan, double maxWidth);

void PaintEntryLabels(QPainter& painter, const FigurePlan& plan);
void PaintAxisTitles(QPainter& painter, const FigurePlan& plan);
void PaintFillLegend(QPainter& painter, const FigurePlan& plan);
void PaintCurveLegend(QPainter& painter, const FigurePlan& plan);
void PaintHorizonLegend(QPainter& painter, const FigurePlan& plan);
void PaintScaleBox(QPainter& painter, const FigurePlan& plan);
void PaintTitleBlock(QPainter& painter, const FigurePlan& plan, int page);
void PaintCropMarks(QPainter& painter, const FigurePlan& plan, int page);

} // namespace kalvero
