#pragma once

#include "files/file_error.h"
#include "model/figure_layout.h"
#include "model/figure_legend.h"
#include "model/figure_page.h"

#include <QImage>
#include <QPageLayout>
#include <QSize>
#include <QString>

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace kalvero {

class SectionDocument;
struct FigurePlan;
struct ChartState;

// The parts of a figure around the section, each of which may be left out.
struct FigureFurniture {
    bool EntryLabels = true;
    bool AxisTitles = true;
    bool FillLegend = true;
    bool CurveLegend = true;
    bool HorizonLegend = true;
    bool ScaleBars = true; // with the scales written out
    bool TitleBlock = true;
    bool operator==(const FigureFurniture&) const = default;
};

// What a figure for a report shows, and on what paper.
struct FigureSettings {
    // 1:N across and down, in the section's unit; none fits that direction to the page.
    std::optional<double> HorizontalScale, VerticalScale;
    // None: the page fits the figure exactly; a direction without a scale is then fitted to an A4
    // landscape page first.
    std::optional<PaperSize> Page;
    bool Landscape = false;
    QString Title, Author;
    QString Date;        // as printed; empty for today's date
    QString ProjectName; // the project's file name, for the title block
    LengthUnit Unit = LengthUnit::Metre;
    FigureFurniture Show;
    // The user's names of fills for the legend, or none. Not owned.
    const FillNames* LegendNames = nullptr;
};

// The name a legend gives a fill: the user's own where there is one, else its pattern's ("Solid"
// for a plain colour, the tile's name for a tile).
QString LegendName(const Fill& fill, const FillNames* userNames);

// The resolution of a figure where the output has none of its own: a PNG file by default.
inline constexpr int DefaultFigureDpi = 300;
inline constexpr int MinFigureDpi = 30;
inline constexpr int MaxFigureDpi = 2400;

// A figure of the document's section, laid out for a resolution: the section at true scales,
// drawn by the document's own chart and renderer as the window draws it, with axis titles, the
// entries' labels, legends of fills and curves, scale bars and a title block; on one page, or tiled
// over as many as it needs with crop marks and an overlap, never shrunk.
//
// It borrows the document's chart: while the figure lives the chart has the figure's size, view
// and fonts; when it goes the chart is given back as it was, and a section drawn before is drawn
// anew in its former view.
class Figure {
public:
    Figure(SectionDocument& doc, const FigureSettings& settings, double dpi);
    ~Figure();
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    // Why the figure cannot be made (an empty section, no room for the section on the page, more
    // pages than are worth printing, a page larger than any printer takes); nothing when it can.
    // A figure with a problem has no pages.
    const std::optional<std::string>& Problem() const { return Problem_; }

    double Dpi() const;
    double HorizontalScale() const;
    double VerticalScale() const;
    int PageCount() const;
    // Every page's size, and the same in pixels at Dpi().
    SizeMm PageSize() const;
    QSize PagePixels() const;
    // Where a point of the section (position, depth) lies on a page, in millimetres from the
    // page's top left; it may lie off the page.
    PointMm PagePoint(int page, double position, double depth) const;

    // Paints the page (counted from 0) with its top left at the painter's origin, one painter
    // unit a pixel at Dpi().
    void PaintPage(QPainter& painter, int page);

private:
    void PaintDrawing(QPainter& painter);

    SectionDocument& Doc_;
    std::unique_ptr<ChartState> Saved_;
    bool DrawnBefore_ = false;
    std::unique_ptr<FigurePlan> Plan_;
    std::optional<std::string> Problem_;
};

// Paints every page onto the device, each after the first on a new page; the device's page is set
// to the figure's, without margins. A device of another resolution gets the figure scaled to it.
// A figure with a problem paints nothing, and the device is left untouched. False when the
// device cannot be painted on (a printer's file that cannot be written).
//
// progress hears of every page before it is painted and once more at the end (pages done, pages
// in all); when it answers false no further page is painted.
using PageProgress = std::function<bool(int done, int pages)>;
bool PaintPages(QPagedPaintDevice& device, Figure& figure, const PageProgress& progress = {});

// The figure's page, without margins, as a printer or PDF writer takes it.
QPageLayout FigurePageLayout(const Figure& figure);

// The page as a picture at the figure's resolution, which the picture records (dots per metre);
// a null image when there is no memory for it.
QImage PageImage(Figure& figure, int page);

// The file names of a figure of `pages` pages written as pictures: `path` itself for one page,
// NAME-1.EXT, NAME-2.EXT, ... beside it for several.
std::vector<std::string> PagePictureNames(const std::string& path, int pages);

struct FigureExport {
    std::optional<std::string> Problem; // the figure cannot be made (see Figure::Problem)
    FileStatus Error;                   // a file cannot be written
    std::vector<std::string> Files;     // written
    bool Stopped = false;               // progress asked to stop: a PDF is not written at all,
                                        // of several pictures those in Files are
    double HorizontalScale = 0, VerticalScale = 0;
};

// Writes the figure into a file of the format its name asks for (".pdf", ".svg", ".png"): a PDF
// holds every page, an SVG or PNG is written per page (see PagePictureNames), all of them
// replaced together or not at all. PDF and SVG keep lines, patterns and text as such; the
// resolution decides a PNG's pixels and the grid every format lays the chart on.
FigureExport ExportFigure(SectionDocument& doc, const FigureSettings& settings,
                          const std::string& path, int dpi = DefaultFigureDpi,
                          const PageProgress& progress = {});

} // namespace kalvero
