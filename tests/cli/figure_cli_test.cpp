#include "cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

const std::string Figures = std::string(KALVERO_TEST_DATA) + "/figure/";
const std::string Profile = std::string(KALVERO_TEST_DATA) + "/../../examples/profile.crt";

// The figures are read back by Debian's poppler-utils, which scripts/setup.sh installs.
std::string Shell(const std::string& command) {
    TempFolder folder;
    const int status = std::system((command + " >" + (folder / "out") + " 2>&1").c_str());
    EXPECT_EQ(status, 0) << command << "\n" << ReadBytes(folder / "out");
    return ReadBytes(folder / "out");
}

void ExpectPoppler() {
    for (const char* tool : {"pdfinfo", "pdftoppm", "pdftotext"})
        ASSERT_EQ(std::system((std::string("command -v ") + tool + " >/dev/null").c_str()), 0)
            << tool << " is missing: scripts/setup.sh installs it";
}

// A binary grey map as pdftoppm writes it: "P5", width, height, 255, then a byte a pixel.
struct GreyMap {
    int Width = 0, Height = 0;
    std::string Pixels;
    int At(int x, int y) const { return static_cast<unsigned char>(Pixels[size_t(y) * Width + x]); }
};

GreyMap ReadGreyMap(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    std::istringstream header(bytes);
    std::string magic;
    int maximum = 0;
    GreyMap map;
    header >> magic >> map.Width >> map.Height >> maximum;
    EXPECT_EQ(magic, "P5");
    EXPECT_EQ(maximum, 255);
    const size_t start = size_t(header.tellg()) + 1; // one blank after the maximum
    map.Pixels = bytes.substr(start);
    EXPECT_EQ(map.Pixels.size(), size_t(map.Width) * map.Height);
    return map;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// One borehole of one solid red layer 100 m thick, at 1:500 down on A4: read back at 254 dots an
// inch, where a tenth of a millimetre is a pixel, it is 200 mm long; the page is A4 to the
// thousandth of a point; the text is text.
TEST(CliFigure, TheColumnMeasuresTrueOnPaper) {
    ExpectPoppler();
    TempFolder folder;
    const std::string pdf = folder / "column.pdf";
    const CliRun run = RunCli("figure " + Figures + "one_column.crt " + pdf +
                              " --vscale 500 --page A4 --title 'Measured column' --author "
                              "'Test Author'");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, pdf + "\n");
    const std::string info = Shell("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;

    Shell("pdftoppm -r 254 -gray -aa no -aaVector no -singlefile '" + pdf + "' '" +
          (folder / "page") + "'");
    const GreyMap page = ReadGreyMap(folder / "page.pgm");
    EXPECT_NEAR(page.Width, 2100, 1);
    EXPECT_NEAR(page.Height, 2970, 1);
    // The column is the run of red (grey 76) far longer than the legend's swatch; measured from
    // outline to outline at every pixel across it, the least run is the column (a tick of the axis
    // below it can only add to a run).
    const auto red = [](int grey) { return grey > 60 && grey < 100; };
    std::vector<int> columns;
    for (int x = 0; x < page.Width; ++x) {
        int reds = 0;
        for (int y = 0; y < page.Height; ++y)
            reds += red(page.At(x, y));
        if (reds > 1000)
            columns.push_back(x);
    }
    ASSERT_GT(columns.size(), 20u);
    int shortest = page.Height;
    for (size_t k = 3; k + 3 < columns.size(); ++k) {
        const int x = columns[k];
        int y = 0;
        while (!red(page.At(x, y)))
            ++y;
        int top = y, bottom = y;
        while (top > 0 && page.At(x, top - 1) < 200)
            --top;
        while (bottom + 1 < page.Height && page.At(x, bottom + 1) < 200)
            ++bottom;
        shortest = std::min(shortest, bottom - top + 1);
    }
    EXPECT_NEAR(shortest / 10.0, 200.0, 0.2) << "millimetres";

    const std::string text = Shell("pdftotext '" + pdf + "' -");
    for (const char* part :
         {"Measured column", "Test Author", "Column", "Lithology", "Solid", "Distance (m)",
          "Depth (m)", "Vertical 1:500", "Page 1 of 1", "one_column.crt"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// Every entry's label and every legend name is text in the PDF, also labels turned upright
// where they would meet.
TEST(CliFigure, LabelsAndLegendNamesStayText) {
    ExpectPoppler();
    TempFolder folder;
    const std::string profile = folder / "profile.pdf";
    ASSERT_EQ(RunCli("figure " + Profile + " " + profile + " --page A4 --landscape").Status, 0);
    const std::string text = Shell("pdftotext '" + profile + "' -");
    for (const char* label : {"0.0", "200.0", "300.0", "400.0", "600.0", "700.0", "800.0", "1000.0",
                              "1100.0", "1200.0"})
        EXPECT_NE(text.find(std::string(label) + "\n"), std::string::npos) << label;
    for (const char* name : {"Solid", "Sandstone", "Silt", "Diagonal", "Shale", "Dolomite",
                             "Horizontal", "Back Diagonal"})
        EXPECT_NE(text.find(std::string(name) + "\n"), std::string::npos) << name;
    EXPECT_EQ(Count(text, "Sandstone"), 1);
    EXPECT_NE(text.find("200.0, 600.0, 1000.0"), std::string::npos) << "a curve group";
    EXPECT_NE(text.find("log"), std::string::npos);

    const std::string crowded = folder / "crowded.pdf";
    ASSERT_EQ(RunCli("figure " + Figures + "crowded.crt " + crowded + " --hscale 2000").Status, 0);
    const std::string upright = Shell("pdftotext '" + crowded + "' -");
    for (const char* part :
         {"Borehole North", "Borehole South", "Sand", "Back Diagonal", "Limestone"})
        EXPECT_NE(upright.find(part), std::string::npos) << part << "\n" << upright;
}

// At a fixed scale a figure wider than the page goes over as many pages as it needs: one PDF of
// them all, or a numbered SVG or PNG per page; fitted to the page it takes one.
TEST(CliFigure, LargerFiguresAreTiled) {
    ExpectPoppler();
    TempFolder folder;
    const std::string crowded = Figures + "crowded.crt ";
    const std::string tiled = "--hscale 30 --vscale 1000 --page A4 --dpi 50";
    ASSERT_EQ(RunCli("figure " + crowded + (folder / "tiled.pdf") + " " + tiled).Status, 0);
    EXPECT_NE(Shell("pdfinfo '" + (folder / "tiled.pdf") + "'").find("Pages:           2\n"),
              std::string::npos);
    const CliRun svg = RunCli("figure " + crowded + (folder / "tiled.svg") + " " + tiled);
    ASSERT_EQ(svg.Status, 0) << svg.Err;
    EXPECT_EQ(svg.Out, (folder / "tiled-1.svg") + "\n" + (folder / "tiled-2.svg") + "\n");
    EXPECT_NE(ReadBytes(folder / "tiled-2.svg").find("Page 2 of 2"), std::string::npos);
    EXPECT_TRUE(ReadBytes(folder / "tiled.svg").empty());
    ASSERT_EQ(RunCli("figure " + crowded + (folder / "fit.pdf") + " --page A4").Status, 0);
    EXPECT_NE(Shell("pdfinfo '" + (folder / "fit.pdf") + "'").find("Pages:           1\n"),
              std::string::npos);

    // Without a page the page fits the figure; a PNG keeps its resolution.
    ASSERT_EQ(RunCli("figure " + crowded + (folder / "fit.png") + " --dpi 72").Status, 0);
    const std::string png = ReadBytes(folder / "fit.png");
    const size_t phys = png.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    const auto word = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(png[at + i]);
        return value;
    };
    EXPECT_EQ(word(phys + 4), 2835u); // 72 dots an inch, in dots a metre
    EXPECT_EQ(word(phys + 8), 2835u);
}

// What the command line leaves out comes from the choices the window kept with the project in its
// side file, with the section's unit and its legend names; what it gives wins, a page given being
// portrait unless --landscape.
TEST(CliFigure, StartsFromTheChoicesKeptWithTheProject) {
    ExpectPoppler();
    TempFolder folder;
    folder.Write("p.crt", ReadBytes(Figures + "one_column.crt"));
    folder.Write("column.txt", ReadBytes(Figures + "column.txt"));
    folder.Write("p.kalvero", "Kalvero 1\r\nunit\tft\r\nfillname\t0\t255\tRed marl\r\n"
                              "figure\ttitle\tKept title\r\nfigure\tpage\tA4\r\n"
                              "figure\torientation\tlandscape\r\nfigure\tvscale\t500\r\n"
                              "figure\tscale-bars\thidden\r\n");
    const std::string pdf = folder / "f.pdf";
    const struct {
        std::string Options, Page, Title;
    } cases[] = {
        {"", "841.89 x 595.276 pts (A4)", "Kept title"},
        {"--title Given --page A3", "841.89 x 1190.55 pts (A3)", "Given"},
        {"--landscape --vscale 1000", "841.89 x 595.276 pts (A4)", "Kept title"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli("figure " + (folder / "p.crt") + " " + pdf + " " + c.Options);
        ASSERT_EQ(run.Status, 0) << c.Options << run.Err;
        EXPECT_NE(Shell("pdfinfo '" + pdf + "'").find(c.Page), std::string::npos) << c.Options;
        const std::string text = Shell("pdftotext '" + pdf + "' -");
        for (const std::string& part :
             {c.Title, std::string("Red marl"), std::string("Depth (ft)")})
            EXPECT_NE(text.find(part), std::string::npos) << c.Options << ": " << part;
        EXPECT_EQ(text.find("Scale\n"), std::string::npos) << c.Options << ": no scale bars";
        EXPECT_NE(text.find(c.Options.find("1000") == std::string::npos ? "Vertical 1:500"
                                                                        : "Vertical 1:1000"),
                  std::string::npos)
            << c.Options;
    }
}

TEST(CliFigure, UsageAndFileErrors) {
    EXPECT_NE(RunCli("--help").Out.find("kalvero-cli figure PROJECT.crt OUT.pdf|OUT.svg|OUT.png"),
              std::string::npos);
    TempFolder folder;
    const std::string column = "figure " + Figures + "one_column.crt " + (folder / "f.pdf");
    for (const std::string& bad :
         {column + " --hscale abc", column + " --hscale 0", column + " --vscale -5",
          column + " --hscale 1:", column + " --page A5", column + " --dpi 10",
          column + " --dpi 3e2", column + " --landscape", column + " --size 10x10",
          column + " --title", "figure " + Figures + "one_column.crt",
          "figure " + Figures + "one_column.crt " + (folder / "f.gif")}) {
        const CliRun run = RunCli(bad);
        EXPECT_EQ(run.Status, 2) << bad;
        EXPECT_NE(run.Err.find("Usage:"), std::string::npos) << bad;
    }
    const CliRun flatten = RunCli(column + " --flatten 'Top sand'");
    EXPECT_EQ(flatten.Status, 2);
    EXPECT_NE(flatten.Err.find("no horizon named \"Top sand\""), std::string::npos);
    const CliRun pages = RunCli(column + " --vscale 1 --page A4");
    EXPECT_EQ(pages.Status, 2);
    EXPECT_NE(pages.Err.find("more than 250"), std::string::npos) << pages.Err;
    EXPECT_TRUE(ReadBytes(folder / "f.pdf").empty());

    const CliRun missing = RunCli("figure " + (folder / "none.crt") + " " + (folder / "f.pdf"));
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find(folder / "none.crt"), std::string::npos);
    const CliRun unwritable =
        RunCli("figure " + Figures + "one_column.crt " + (folder / "no/f.svg"));
    EXPECT_EQ(unwritable.Status, 1);
    EXPECT_NE(unwritable.Err.find(folder / "no/f.svg"), std::string::npos);
}

} // namespace
