#include "model/figure_page.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>

using namespace kalvero;

namespace {

TEST(FigurePage, PaperSizesByNameAndOrientation) {
    struct Case {
        const char* Name;
        PaperSize Size;
        double Width, Height; // portrait, mm
    };
    const Case cases[] = {
        {"A4", PaperSize::A4, 210, 297},
        {"a3", PaperSize::A3, 297, 420},
        {"A2", PaperSize::A2, 420, 594},
        {"A1", PaperSize::A1, 594, 841},
        {"A0", PaperSize::A0, 841, 1189},
        {"letter", PaperSize::Letter, 215.9, 279.4},
        {"TABLOID", PaperSize::Tabloid, 279.4, 431.8},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(PaperSizeFromName(c.Name), c.Size) << c.Name;
        const SizeMm portrait = PaperDimensions(c.Size, false);
        const SizeMm landscape = PaperDimensions(c.Size, true);
        EXPECT_EQ(portrait.Width, c.Width) << c.Name;
        EXPECT_EQ(portrait.Height, c.Height) << c.Name;
        EXPECT_EQ(landscape.Width, c.Height) << c.Name;
        EXPECT_EQ(landscape.Height, c.Width) << c.Name;
        EXPECT_EQ(PaperSizeFromName(PaperSizeName(c.Size)), c.Size);
    }
    for (const char* unknown : {"", "A5", "A4 ", "Legal", "A"})
        EXPECT_FALSE(PaperSizeFromName(unknown)) << unknown;
}

TEST(FigurePage, ScaleToPaperAndBackInEitherUnit) {
    EXPECT_DOUBLE_EQ(PaperLength(100, 500, LengthUnit::Metre), 200);
    EXPECT_DOUBLE_EQ(PaperLength(1200, 1000, LengthUnit::Metre), 1200);
    EXPECT_DOUBLE_EQ(PaperLength(100, 500, LengthUnit::Foot), 60.96);
    EXPECT_DOUBLE_EQ(SectionLength(200, 500, LengthUnit::Metre), 100);
    EXPECT_DOUBLE_EQ(SectionLength(60.96, 500, LengthUnit::Foot), 100);
    EXPECT_EQ(LengthUnitFromSymbol("m"), LengthUnit::Metre);
    EXPECT_EQ(LengthUnitFromSymbol("ft"), LengthUnit::Foot);
    EXPECT_FALSE(LengthUnitFromSymbol("km"));
    EXPECT_EQ(LengthUnitSymbol(LengthUnit::Foot), "ft");
}

TEST(FigurePage, FitTakesTheSmallestRoundScaleThatFits) {
    struct Case {
        double Length, Available;
        LengthUnit Unit;
        std::optional<double> Scale;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {100, 200, LengthUnit::Metre, 500},   // exactly round
        {100, 199, LengthUnit::Metre, 600},   // 502.5: the next round scale
        {100, 250, LengthUnit::Metre, 400},   // 400 is round
        {6.8, 170, LengthUnit::Metre, 40},    //
        {1310, 260, LengthUnit::Metre, 6000}, // 5038.5
        {1000, 100, LengthUnit::Metre, 10000}, {0.01, 500, LengthUnit::Metre, 0.02},
        {100, 200, LengthUnit::Foot, 200},     // 152.4
        {7.49, 1, LengthUnit::Metre, 7500},    // 7490
        {7.51, 1, LengthUnit::Metre, 10000},   // 7510
        {0, 100, LengthUnit::Metre, {}},       // nothing to fit
        {-5, 100, LengthUnit::Metre, {}},      //
        {100, 0, LengthUnit::Metre, {}},       // no room
        {100, -3, LengthUnit::Metre, {}},      //
        {inf, 100, LengthUnit::Metre, {}},     //
        {1e300, 1e-300, LengthUnit::Metre, {}} // beyond any number
    };
    for (const Case& c : cases) {
        const auto scale = FitScale(c.Length, c.Available, c.Unit);
        ASSERT_EQ(scale.has_value(), c.Scale.has_value()) << c.Length << " in " << c.Available;
        if (!scale)
            continue;
        EXPECT_NEAR(*scale, *c.Scale, *c.Scale * 1e-12) << c.Length << " in " << c.Available;
        EXPECT_LE(PaperLength(c.Length, *scale, c.Unit), c.Available * (1 + 1e-12));
    }
}

TEST(FigurePage, NumberAndScaleTexts) {
    const std::pair<double, const char*> numbers[] = {
        {5, "5"},
        {2.5, "2.5"},
        {1.0 / 3, "0.333"},
        {1000, "1000"},
        {-12.34, "-12.3"},
        {0, "0"},
        {51.49, "51.5"},
        {0.000123456, "0.000123"},
        {-0.0001, "-0.0001"},
        {1e14, "100000000000000"},
        {1.25e300, "1.25e+300"},
        {-2e15, "-2e+15"},
        {1.234e-7, "1.23e-07"},
        {std::numeric_limits<double>::infinity(), "?"},
    };
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(ShortNumberText(value, 3), text) << value;
    EXPECT_EQ(ScaleText(1000), "1:1000");
    EXPECT_EQ(ScaleText(2500), "1:2500");
    EXPECT_EQ(ScaleText(1000.0 / 3), "1:333.33");
    EXPECT_EQ(ScaleText(12.5), "1:12.5");
    EXPECT_EQ(ScaleText(5e15), "1:5e+15");
    EXPECT_DOUBLE_EQ(VerticalExaggeration(1000, 200), 5);
}

// A4 portrait less its margins and a title band: each page shows 190 x 250 mm of the figure.
TEST(FigurePage, TilingCountsPagesWithTheOverlap) {
    const SizeMm area{190, 250};
    const double overlap = 10;
    struct Case {
        double Width;
        int Columns;
    };
    const Case cases[] = {
        {100, 1}, {190, 1}, {190 + 1e-10, 1}, // within a rounding error of the page
        {191, 2}, {370, 2},                   // two pages cover 2 x 190 - 10
        {371, 3}, {380, 3},                   // twice the page needs a third for the overlap
        {550, 3}, {551, 4},
    };
    for (const Case& c : cases) {
        Tiling tiling = TileGrid({c.Width, 100}, area, overlap);
        EXPECT_EQ(tiling.Columns, c.Columns) << c.Width;
        EXPECT_EQ(tiling.Rows, 1) << c.Width;
        ListTiles(tiling, area, overlap);
        ASSERT_EQ(tiling.Pages.size(), size_t(c.Columns));
        for (size_t k = 1; k < tiling.Pages.size(); ++k) {
            // Each page starts where its neighbour's last `overlap` millimetres start.
            EXPECT_DOUBLE_EQ(tiling.Pages[k - 1].X + area.Width - tiling.Pages[k].X, overlap);
        }
        EXPECT_GE(tiling.Pages.back().X + area.Width, c.Width - 1e-9)
            << "the last page reaches the end";
    }
}

TEST(FigurePage, TiledPagesComeInReadingOrder) {
    const SizeMm area{190, 250};
    Tiling tiling = TileGrid({300, 400}, area, 10);
    ASSERT_EQ(tiling.Columns, 2);
    ASSERT_EQ(tiling.Rows, 2);
    ListTiles(tiling, area, 10);
    const std::vector<std::array<double, 4>> expected = {
        {0, 0, 0, 0}, {0, 1, 180, 0}, {1, 0, 0, 240}, {1, 1, 180, 240}};
    ASSERT_EQ(tiling.Pages.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(tiling.Pages[k].Row, expected[k][0]) << k;
        EXPECT_EQ(tiling.Pages[k].Column, expected[k][1]) << k;
        EXPECT_DOUBLE_EQ(tiling.Pages[k].X, expected[k][2]) << k;
        EXPECT_DOUBLE_EQ(tiling.Pages[k].Y, expected[k][3]) << k;
    }
    // A figure beyond any printing is counted, never listed; an overlap as wide as the page leaves
    // it nothing new to show.
    const Tiling huge = TileGrid({1e300, 1e300}, area, 10);
    EXPECT_EQ(huge.Columns, MaxTilesAlong);
    EXPECT_EQ(huge.Rows, MaxTilesAlong);
    EXPECT_EQ(TileGrid({500, 100}, area, 190).Columns, 0);
    EXPECT_EQ(TileGrid({std::numeric_limits<double>::infinity(), 100}, area, 10).Columns, 0);
}

TEST(FigurePage, ScaleBarsAreRoundAndFit) {
    struct Case {
        double Scale, MaxMm;
        double Length, PaperMm;
        int Divisions;
    };
    const Case cases[] = {
        {1000, 60, 50, 50, 5},      // 60 m would fit: 50 is the round length below
        {200, 30, 5, 25, 5},        //
        {1000, 25, 20, 20, 4},      // a 2 is cut in four
        {6000, 60, 200, 33.333, 4}, //
        {1500, 30, 20, 13.333, 4},  //
        {100000, 60, 5000, 50, 5},  //
        {1, 60, 0.05, 50, 5},       //
        {500, 100, 50, 100, 5},     // exactly the longest
    };
    for (const Case& c : cases) {
        const ScaleBar bar = ChooseScaleBar(c.Scale, LengthUnit::Metre, c.MaxMm);
        EXPECT_NEAR(bar.Length, c.Length, c.Length * 1e-12) << c.Scale;
        EXPECT_NEAR(bar.PaperMm, c.PaperMm, 1e-3) << c.Scale;
        EXPECT_EQ(bar.Divisions, c.Divisions) << c.Scale;
        EXPECT_LE(bar.PaperMm, c.MaxMm * (1 + 1e-12));
    }
    const ScaleBar feet = ChooseScaleBar(1000, LengthUnit::Foot, 60);
    EXPECT_EQ(feet.Length, 100); // 100 ft take 30.48 mm, 200 ft 60.96
    EXPECT_EQ(ChooseScaleBar(1000, LengthUnit::Metre, 0).Divisions, 0);
}

TEST(FigurePage, AxisRangesEndOnRoundValues) {
    struct Case {
        double Low, High, Pad;
        double RoundLow, RoundHigh;
    };
    const Case cases[] = {
        {0, 100, 0, 0, 100},       // already round
        {0, 125, 0, 0, 125},       // a step of 5
        {0, 123.4, 0, 0, 125},     //
        {-3, 3, 0.05, -3.4, 3.4},  // padded, then a step of 0.2
        {5, 5, 0, 4, 6},           // no width: one each side
        {100, 0, 0, 0, 100},       // either order
        {-1320, -20, 0, -1350, 0}, // a step of 50
        {12.5, 131.7, 0, 10, 135}, //
    };
    for (const Case& c : cases) {
        const ValueSpan span = RoundedSpan(c.Low, c.High, c.Pad);
        EXPECT_NEAR(span.Low, c.RoundLow, 1e-9) << c.Low << " " << c.High;
        EXPECT_NEAR(span.High, c.RoundHigh, 1e-9) << c.Low << " " << c.High;
    }
}

} // namespace
