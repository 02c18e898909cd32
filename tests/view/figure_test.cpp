#include "view/figure.h"

#include "../files/temp_folder.h"
#include "chart/image_tool.h"
#include "extreme_sections.h"
#include "section_fixture.h"
#include "view/chart_objects.h"
#include "view/fills.h"
#include "view/section_document.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kalvero;
using kalvero::undotest::SectionBuilder;

namespace {

constexpr int32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, Black = 0;
constexpr int32_t Solid = 0, BackDiagonal = 5, Sandstone = 9, Limestone = 24, Dolomite = 25;

// The figures are read back by Debian's poppler-utils and librsvg2-bin, which scripts/setup.sh
// installs.
bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

void ExpectTools() {
    for (const char* tool : {"pdftoppm", "pdftotext", "rsvg-convert"})
        ASSERT_TRUE(Run(std::string("command -v ") + tool))
            << tool << " is missing: scripts/setup.sh installs it";
}

QImage PdfPage(const TempFolder& folder, const std::string& pdf, int page, int dpi) {
    const std::string out = folder / ("pdf-page-" + std::to_string(page));
    // Without smoothing, so that pixels are compared as painted.
    EXPECT_TRUE(Run("pdftoppm -r " + std::to_string(dpi) + " -aa no -aaVector no -f " +
                    std::to_string(page) + " -l " + std::to_string(page) + " -singlefile -png '" +
                    pdf + "' '" + out + "'"));
    return QImage(QString::fromStdString(out + ".png")).convertToFormat(QImage::Format_RGB32);
}

QImage SvgPicture(const TempFolder& folder, const std::string& svg, int dpi) {
    const std::string out = folder / "svg.png";
    EXPECT_TRUE(Run("rsvg-convert --dpi-x " + std::to_string(dpi) + " --dpi-y " +
                    std::to_string(dpi) + " '" + svg + "' -o '" + out + "'"));
    QImage image(QString::fromStdString(out));
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white); // rsvg leaves the page transparent
    QPainter(&opaque).drawImage(0, 0, image);
    return opaque;
}

std::string PdfText(const TempFolder& folder, const std::string& pdf) {
    EXPECT_TRUE(Run("pdftotext '" + pdf + "' '" + (folder / "text.txt") + "'"));
    return ReadBytes(folder / "text.txt");
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::array<double, 3> MeanColour(const QImage& image, const QRect& area) {
    double sum[3] = {0, 0, 0};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            sum[0] += qRed(line[x]), sum[1] += qGreen(line[x]), sum[2] += qBlue(line[x]);
    }
    const double n = double(area.width()) * area.height();
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

struct Mask {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Dark;
    bool At(int x, int y) const { return Dark[size_t(y) * Width + x]; }
};

Mask DarkPixels(const QImage& image, const QRect& area) {
    Mask mask{area.width(), area.height(), {}};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            mask.Dark.push_back(qGray(line[x]) < 160);
    }
    return mask;
}

// The share of pixels where the two masks agree, at the best shift of the second by up to a
// tile's size (the second is a tile larger each way).
double BestMatch(const Mask& first, const Mask& second) {
    double best = 0;
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 16; ++dx) {
            int same = 0;
            for (int y = 0; y < first.Height; ++y)
                for (int x = 0; x < first.Width; ++x)
                    same += first.At(x, y) == second.At(x + dx, y + dy);
            best = std::max(best, same / double(first.Width * first.Height));
        }
    return best;
}

class FigureTest : public testing::Test {
protected:
    void Open(Section section) {
        Doc.ResetSection(std::move(section));
        Doc.Chart1.SetSize(QSize(963, 447));
        Doc.Repaint(false);
    }
    // A layer's rectangle on the page in pixels, as the figure places it, less `inset` all round.
    QRect LayerPixels(const FigureSettings& settings, int dpi, size_t entry, double top,
                      double bottom, int inset) {
        Figure figure(Doc, settings, dpi);
        const carotagedata& e = Doc.Model().Boreholes[entry];
        const PointMm a = figure.PagePoint(0, e.ColumnLeft, top);
        const PointMm b = figure.PagePoint(0, e.ColumnRight, bottom);
        const auto px = [dpi](double mm) { return int(std::lround(mm * dpi / 25.4)); };
        return QRect(QPoint(px(a.X) + inset, px(a.Y) + inset),
                     QPoint(px(b.X) - inset, px(b.Y) - inset));
    }
    SectionDocument Doc;
    TempFolder Folder;
};

// The legend of a PDF, read back as text: every fill drawn, once, by the user's name where there
// is one; a fill only in a layer that takes no depth is not drawn and not listed.
TEST_F(FigureTest, LegendListsExactlyTheFillsInUse) {
    ExpectTools();
    Open(SectionBuilder()
             .Borehole(
                 "B1", 0, 0,
                 {{10, Red, Solid}, {10, Green, Sandstone}, {0, Blue, Limestone}, {5, Red, Solid}})
             .Curve("GK", 25, 0, {{0, 5}, {20, 7}}, {false, 0, Red, 1})
             .Borehole("B2", 50, 0, {{10, Green, Sandstone}, {10, Blue, BackDiagonal}})
             .Build());
    FillNames names;
    names[{Solid, Red}] = "Red clay";
    names[{Sandstone, Green}] = "Green sand";
    names[{Limestone, Blue}] = "Blue limestone";
    FigureSettings settings;
    settings.Title = "Legend check";
    settings.LegendNames = &names;
    const std::string pdf = Folder / "legend.pdf";
    const FigureExport written = ExportFigure(Doc, settings, pdf, 100);
    ASSERT_FALSE(written.Problem) << *written.Problem;
    ASSERT_FALSE(written.Error) << written.Error->Text();
    const std::string text = PdfText(Folder, pdf);
    EXPECT_EQ(Count(text, "Red clay"), 1) << text;
    EXPECT_EQ(Count(text, "Green sand"), 1);
    EXPECT_EQ(Count(text, "Back Diagonal"), 1); // no name of the user's: the pattern's
    EXPECT_EQ(Count(text, "Blue limestone"), 0);
    EXPECT_EQ(Count(text, "Limestone"), 0);
    EXPECT_EQ(Count(text, "Solid"), 0);
    for (const char* part : {"Legend check", "Lithology", "B1", "B2", "GK", "Curves"})
        EXPECT_GE(Count(text, part), 1) << part;
}

// The horizons' legend lists each horizon some entry holds, once, in the section's order; one
// without markers is not drawn and not listed. Each name is also written at its line's end.
TEST_F(FigureTest, HorizonLegendListsTheHorizonsDrawn) {
    ExpectTools();
    Section section = SectionBuilder()
                          .Borehole("B1", 0, 0, {{10, Red, Solid}, {10, Green, Sandstone}})
                          .Borehole("B2", 50, 0, {{12, Red, Solid}, {10, Green, Sandstone}})
                          .Build();
    section.Horizons = {{.Name = "Clay top"}, {.Name = "Unpicked"}, {.Name = "Sand top"}};
    section.Horizons[2].FillPattern = Sandstone;
    for (carotagedata& e : section.Boreholes) {
        e.Markers.push_back({"Sand top", e.Z[0]});
        e.Markers.push_back({"Clay top", 1});
    }
    Open(std::move(section));
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        FigureSettings settings;
        settings.Show.HorizonLegend = shown;
        const std::string pdf = Folder / "horizons.pdf";
        const FigureExport written = ExportFigure(Doc, settings, pdf, 100);
        ASSERT_FALSE(written.Problem) << *written.Problem;
        ASSERT_FALSE(written.Error) << written.Error->Text();
        const std::string text = PdfText(Folder, pdf);
        EXPECT_EQ(Count(text, "Horizons"), shown ? 1 : 0) << text;
        EXPECT_EQ(Count(text, "Clay top"), shown ? 2 : 1);
        EXPECT_EQ(Count(text, "Sand top"), shown ? 2 : 1);
        EXPECT_EQ(Count(text, "Unpicked"), 0);
        if (shown) {
            EXPECT_LT(text.find("Clay top", text.find("Horizons")),
                      text.find("Sand top", text.find("Horizons")));
        }
    }
}

// The same figure as PNG, PDF and SVG: the PDF and SVG keep lines, patterns and text as such (no
// column turned into a picture), and read back as pixels they show each fill as the PNG does:
// about the same colour and the same pattern, give or take where the pattern starts.
TEST_F(FigureTest, VectorFormatsShowTheFillsAsThePngDoes) {
    ExpectTools();
    const std::vector<undotest::Layer> layers = {
        {10, Red, Solid}, {10, Blue, BackDiagonal}, {10, Green, Limestone}, {10, Black, Dolomite}};
    Open(SectionBuilder().Borehole("B", 0, 0, layers).Build());
    constexpr int Dpi = 150;
    FigureSettings settings;
    settings.VerticalScale = 500; // each layer 20 mm
    settings.HorizontalScale = 100;
    for (const char* name : {"f.png", "f.pdf", "f.svg"}) {
        const FigureExport written = ExportFigure(Doc, settings, Folder / name, Dpi);
        ASSERT_FALSE(written.Problem || written.Error) << name;
    }
    const std::string svg = ReadBytes(Folder / "f.svg");
    EXPECT_EQ(svg.find("<image"), std::string::npos);
    EXPECT_NE(svg.find("<pattern id=\"kalvero-tile-17-00ff00\""), std::string::npos);
    EXPECT_NE(svg.find("<text"), std::string::npos);
    const std::string pdf = ReadBytes(Folder / "f.pdf");
    const QRegularExpression widths(QStringLiteral("/Width ([0-9]+)"));
    int images = 0;
    for (auto m = widths.globalMatch(QString::fromLatin1(pdf)); m.hasNext(); ++images)
        EXPECT_LE(m.next().captured(1).toInt(), 16) << "only tiles are pictures";
    EXPECT_GE(images, 2); // the two tiles, once each

    const QImage png(QString::fromStdString(Folder / "f.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.dotsPerMeterX(), std::lround(Dpi / 0.0254));
    const std::vector<std::pair<const char*, QImage>> others = {
        {"PDF", PdfPage(Folder, Folder / "f.pdf", 1, Dpi)},
        {"SVG", SvgPicture(Folder, Folder / "f.svg", Dpi)}};
    double top = 0;
    for (const undotest::Layer& layer : layers) {
        const QRect area = LayerPixels(settings, Dpi, 0, top, top + layer.H, 4);
        top += layer.H;
        ASSERT_GT(area.width(), 8);
        ASSERT_GT(area.height(), 40);
        const std::array<double, 3> expected = MeanColour(png, area);
        const Mask pattern = DarkPixels(png, area);
        for (const auto& [format, image] : others) {
            ASSERT_FALSE(image.isNull()) << format;
            const std::array<double, 3> mean = MeanColour(image, area);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(mean[c], expected[c], 30) << format << " code " << layer.Pattern;
            // A tile is its own pixels in every format, give or take where it starts. (Hatches
            // are the PDF's and SVG's own patterns, whose lines a reader may draw a little
            // thicker or thinner.)
            if (layer.Pattern >= FirstTileCode) {
                EXPECT_GT(BestMatch(pattern, DarkPixels(image, area.adjusted(0, 0, 16, 16))), 0.95)
                    << format << " code " << layer.Pattern;
            }
        }
    }
}

// A figure wider than the page at its scale is tiled, never shrunk: neighbouring pages show the
// same 10 mm of it, pixel for pixel, and carry crop marks; fitted to the page it takes one.
TEST_F(FigureTest, TiledPagesShareTheirOverlap) {
    Open(SectionBuilder()
             .Borehole("West", 0, 0, {{5, Red, Solid}, {5, Green, Sandstone}})
             .Borehole("East", 300, 0, {{10, Blue, BackDiagonal}})
             .Build());
    constexpr int Dpi = 100;
    FigureSettings settings;
    settings.Page = PaperSize::A4;
    settings.HorizontalScale = 1000; // 300 m across: half as wide again as the page
    settings.VerticalScale = 1000;
    QImage pages[2];
    {
        Figure figure(Doc, settings, Dpi);
        ASSERT_FALSE(figure.Problem()) << *figure.Problem();
        ASSERT_EQ(figure.PageCount(), 2);
        for (int page = 0; page < 2; ++page)
            pages[page] = PageImage(figure, page);
        // One metre is a millimetre on every page, wherever the page starts.
        for (int page = 0; page < 2; ++page)
            EXPECT_NEAR(figure.PagePoint(page, 300, 0).X - figure.PagePoint(page, 0, 0).X, 300,
                        25.4 / Dpi);
        EXPECT_NEAR(figure.PagePoint(0, 0, 0).X - figure.PagePoint(1, 0, 0).X, 180, 25.4 / Dpi);
    }
    const auto px = [](double mm) { return int(std::lround(mm * Dpi / 25.4)); };
    const int left = px(PageMarginMm), top = px(PageMarginMm);
    const int step = px(210 - 2 * PageMarginMm - TileOverlapMm);
    const int overlap = px(TileOverlapMm);
    int inked = 0;
    for (int y = top; y < top + px(150); ++y)
        for (int x = 0; x < overlap - 1; ++x) {
            const QRgb second = pages[1].pixel(left + x, y);
            ASSERT_EQ(pages[0].pixel(left + step + x, y), second) << x << "," << y;
            inked += qGray(second) < 128;
        }
    EXPECT_GT(inked, 0) << "the overlap shows some of the section";
    // Crop marks in the top margin, above the corners of each page's own part.
    const auto markAbove = [&](const QImage& page, int x) {
        for (int y = 0; y < top; ++y)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(page.pixel(x + dx, y)) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(markAbove(pages[0], left));
    EXPECT_TRUE(markAbove(pages[1], left + overlap));
    EXPECT_FALSE(markAbove(pages[1], left + overlap / 2));

    settings.HorizontalScale.reset();
    settings.VerticalScale.reset();
    const Figure fitted(Doc, settings, Dpi);
    EXPECT_EQ(fitted.PageCount(), 1);
    EXPECT_LE(PaperLength(300, fitted.HorizontalScale(), LengthUnit::Metre), 190);
}

// Distances on paper follow the scale in the section's unit, whatever else is on the page.
TEST_F(FigureTest, ScalesHoldInEitherUnit) {
    Open(SectionBuilder().Borehole("B", 0, 0, {{100, Red, Solid}}).Build());
    for (const LengthUnit unit : {LengthUnit::Metre, LengthUnit::Foot}) {
        FigureSettings settings;
        settings.Unit = unit;
        settings.Page = PaperSize::A3;
        settings.VerticalScale = 500;
        settings.HorizontalScale = 20;
        const Figure figure(Doc, settings, 300);
        ASSERT_FALSE(figure.Problem());
        const PointMm top = figure.PagePoint(0, 0, 0), bottom = figure.PagePoint(0, 0, 100);
        const PointMm right = figure.PagePoint(0, 2, 0);
        EXPECT_NEAR(bottom.Y - top.Y, PaperLength(100, 500, unit), 25.4 / 300);
        EXPECT_NEAR(right.X - top.X, PaperLength(2, 20, unit), 25.4 / 300);
    }
}

// The figure borrows the document's chart; the window then shows its section as it did.
TEST_F(FigureTest, GivesTheChartBackAsItWas) {
    Open(undotest::Profile(2));
    TChart& chart = Doc.Chart1;
    chart.BottomAxis.SetMinMax(12, 28);
    chart.LeftAxis.SetMinMax(1, 6);
    Doc.RepaintInView();
    const QFont font = chart.Font;
    const QMargins margins = chart.Margins;
    const QImage picture = ImageToolOf(Doc.Model().Boreholes[0])->Shown();
    ASSERT_FALSE(picture.isNull());
    const QString mark = SeriesOf(Doc.Model().Boreholes[2])->Label(0);
    ASSERT_EQ(mark, "GK");
    {
        FigureSettings settings;
        settings.Page = PaperSize::A4;
        Figure figure(Doc, settings, 300);
        ASSERT_FALSE(figure.Problem());
        QImage page(figure.PagePixels() / 4, QImage::Format_RGB32);
        QPainter painter(&page);
        painter.scale(0.25, 0.25);
        figure.PaintPage(painter, 0);
        EXPECT_TRUE(ImageToolOf(Doc.Model().Boreholes[0])->Shown().isNull());
        EXPECT_TRUE(SeriesOf(Doc.Model().Boreholes[2])->Label(0).isEmpty());
    }
    EXPECT_EQ(chart.Size(), QSize(963, 447));
    EXPECT_EQ(chart.Font, font);
    EXPECT_EQ(chart.Margins, margins);
    EXPECT_EQ(chart.BottomAxis.Minimum(), 12);
    EXPECT_EQ(chart.BottomAxis.Maximum(), 28);
    EXPECT_EQ(chart.LeftAxis.Minimum(), 1);
    EXPECT_EQ(chart.LeftAxis.Maximum(), 6);
    EXPECT_EQ(chart.BottomAxis.StartPosition, 5);
    EXPECT_TRUE(chart.Color.isValid());
    EXPECT_EQ(ImageToolOf(Doc.Model().Boreholes[0])->Shown(), picture);
    EXPECT_EQ(SeriesOf(Doc.Model().Boreholes[2])->Label(0), mark);
    EXPECT_EQ(undotest::DataOf(Doc.Model()), undotest::DataOf(undotest::Profile(2)));
}

TEST_F(FigureTest, RefusesFiguresItCannotPrint) {
    struct Case {
        Section Entries;
        std::optional<double> Vertical;
        std::optional<PaperSize> Page;
        double Dpi;
        const char* Problem;
    };
    const Section deep = SectionBuilder().Borehole("B", 0, 0, {{1000, Red, Solid}}).Build();
    const Case cases[] = {
        {Section(), {}, {}, 300, "no entries"},
        {deep, 1, PaperSize::A4, 300, "pages of A4, more than 250"}, // 1000 m down at 1:1
        {deep, 1, {}, 300, "would need a page of"},
        {deep, {}, {}, 5, "resolution"},
        {deep, -2, {}, 300, "positive"},
    };
    for (const Case& c : cases) {
        Open(c.Entries);
        FigureSettings settings;
        settings.VerticalScale = c.Vertical;
        settings.Page = c.Page;
        const Figure figure(Doc, settings, c.Dpi);
        ASSERT_TRUE(figure.Problem()) << c.Problem;
        EXPECT_NE(figure.Problem()->find(c.Problem), std::string::npos) << *figure.Problem();
        EXPECT_EQ(figure.PageCount(), 0);
    }
    const FigureExport refused = ExportFigure(Doc, {}, Folder / "refused.pdf", 5);
    EXPECT_TRUE(refused.Problem);
    EXPECT_TRUE(refused.Files.empty());
    EXPECT_TRUE(ReadBytes(Folder / "refused.pdf").empty());
}

// Sections at the edges of what a project can describe give a figure on one page, or a reason why
// not, both on a page given and on one that fits, and the page paints.
TEST_F(FigureTest, ExtremeSectionsGiveAFigureOrAReason) {
    for (const Extreme& extreme : ExtremeCases) {
        SCOPED_TRACE(extreme.Name);
        Section section;
        extreme.Build(section);
        Open(std::move(section));
        for (const std::optional<PaperSize> page :
             {std::optional(PaperSize::A4), std::optional<PaperSize>()}) {
            FigureSettings settings;
            settings.Page = page;
            Figure figure(Doc, settings, 50);
            if (figure.Problem()) {
                EXPECT_FALSE(figure.Problem()->empty());
                EXPECT_EQ(figure.PageCount(), 0);
                continue;
            }
            // Fitted to a page, a figure takes that one page, however far its values reach.
            EXPECT_EQ(figure.PageCount(), 1);
            EXPECT_GT(figure.HorizontalScale(), 0);
            EXPECT_GT(figure.VerticalScale(), 0);
            if (!page)
                continue; // painted once, on the page given
            const QImage image = PageImage(figure, 0);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), figure.PagePixels());
        }
    }
}

TEST(FigureFiles, PagesOfPicturesAreNumbered) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(PagePictureNames("out.svg", 1), Names{"out.svg"});
    EXPECT_EQ(PagePictureNames("dir/out.png", 3),
              (Names{"dir/out-1.png", "dir/out-2.png", "dir/out-3.png"}));
    EXPECT_EQ(PagePictureNames("dir.v2/out.PNG", 2),
              (Names{"dir.v2/out-1.PNG", "dir.v2/out-2.PNG"}));
    EXPECT_EQ(PagePictureNames("dir.v2/out", 2), (Names{"dir.v2/out-1", "dir.v2/out-2"}));
}

} // namespace
