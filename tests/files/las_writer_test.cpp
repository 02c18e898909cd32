#include "files/las_file.h"
#include "files/las_writer.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace kalvero;

namespace {

const std::string Expected = std::string(KALVERO_TEST_DATA) + "/las/expected/";
constexpr double Gap = MissingValue;

LasToWrite TwoCurves(const arofcomplexM& gamma, const arofcomplexM& resistivity) {
    return {"Скважина 7: west",
            "M",
            {{"Гамма каротаж", "мкР/ч", &gamma}, {"res. deep: 1", "OHM M", &resistivity}}};
}

TEST(LasWriter, MatchesTheCommittedFiles) {
    // Irregular depths, a gap, a depth one curve lacks, a point without a value and one at a
    // depth the curve holds twice.
    const arofcomplexM gamma = {{100, 12.5}, {100.5, Gap}, {101.25, 14}, {102, 15.125}};
    const arofcomplexM resistivity = {{100, 2.25}, {101.25, 3}, {101.25, 3.5}, {103, 1e-7}};
    TempFolder folder;
    ASSERT_FALSE(WriteLasFile(folder / "two.las", TwoCurves(gamma, resistivity)));
    EXPECT_EQ(ReadBytes(folder / "two.las"), ReadBytes(Expected + "two_curves.las"));

    // Even depths get their step, in the fewest digits that place every depth.
    arofcomplexM even;
    for (int i = 0; i <= 10; ++i)
        even.emplace_back(1500 + i * 0.1, i * i);
    ASSERT_FALSE(WriteLasFile(folder / "even.las", {"W1", "FT", {{"GR", "GAPI", &even}}}));
    EXPECT_EQ(ReadBytes(folder / "even.las"), ReadBytes(Expected + "even_step.las"));
}

// Writes the curves, reads the file back and compares every curve's points with the ones
// written: the same depths and values, sorted by depth, each value where it was.
void ExpectRoundTrip(const std::vector<arofcomplexM>& curves) {
    LasToWrite las{"W", "M", {}};
    for (size_t c = 0; c < curves.size(); ++c)
        las.Curves.push_back({"C" + std::to_string(c), "", &curves[c]});
    TempFolder folder;
    ASSERT_FALSE(WriteLasFile(folder / "r.las", las));
    LasFile file;
    ASSERT_FALSE(ReadLasFile(folder / "r.las", {}, file));
    // A depth a curve holds twice takes two rows, which reading tells; nothing else is told.
    for (const LasWarning& warning : file.Warnings)
        EXPECT_NE(warning.Text.find("repeats the row before"), std::string::npos) << warning.Text;
    ASSERT_EQ(file.Curves.size(), curves.size() + 1);
    for (size_t c = 0; c < curves.size(); ++c) {
        arofcomplexM expected = curves[c];
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        arofcomplexM got = CurvePoints(file, c + 1, false);
        // Rows that other curves' depths added are gaps of this one.
        const auto gapsOnly = [&](arofcomplexM points) {
            points.erase(std::remove_if(points.begin(), points.end(),
                                        [](const auto& p) { return p.second == Gap; }),
                         points.end());
            return points;
        };
        if (curves.size() == 1) {
            EXPECT_EQ(got, expected);
        }
        EXPECT_EQ(gapsOnly(got), gapsOnly(expected)) << "curve " << c;
    }
}

TEST(LasWriter, WhatIsWrittenReadsBack) {
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    ExpectRoundTrip({{{0.1 + 0.2, 1.0 / 3}, {1e-300, -0.0}, {2, max}, {3, tiny}, {4, -1e21}}});
    ExpectRoundTrip({{{5, 1}, {1, 2}, {3, Gap}, {1, 4}}}); // unsorted, a repeated depth
    ExpectRoundTrip({{{1, 10}, {2, 20}}, {{1.5, -1}, {2, -2}, {2, -3}}, {}});
    // A value equal to the usual NULL makes another NULL, so it reads back as itself.
    ExpectRoundTrip({{{1, -999.25}, {2, Gap}, {-9999.25, 3}}});
    ExpectRoundTrip({{{1, 1}}});
}

TEST(LasWriter, NullAndStepInTheHeader) {
    const arofcomplexM taken = {{1, -999.25}, {2, -9999.25}, {3, Gap}};
    const std::string text = LasText({"W", "M", {{"V", "", &taken}}});
    EXPECT_NE(text.find(" NULL.  -99999.25 : NULL VALUE\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" STEP.M         1 : STEP\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 3 -99999.25\r\n"), std::string::npos) << text;

    const arofcomplexM uneven = {{1, 1}, {2, 2}, {4, 4}};
    EXPECT_NE(LasText({"W", "M", {{"V", "", &uneven}}}).find(" 0 : STEP\r\n"), std::string::npos);
    const arofcomplexM none;
    EXPECT_NE(LasText({"W", "M", {{"V", "", &none}}}).find("~A DEPT V\r\n"), std::string::npos);
}

TEST(LasWriter, MnemonicsAreSafeAndUnique) {
    EXPECT_EQ(LasMnemonics({"GR", "gr", "Gamma ray", "ГК", "ПС", "Сопротивление", "a.b:c", "", "  ",
                            "DEPT", "GR", "~#!", "Ёж-1", "res_2"}),
              (std::vector<std::string>{"GR", "GR_2", "GAMMA_RAY", "GK", "PS", "SOPROTIVLENIE",
                                        "A_B_C", "CURVE", "CURVE_2", "DEPT_2", "GR_3", "CURVE_3",
                                        "EZH-1", "RES_2"}));
}

TEST(LasWriter, AFailedWriteNamesTheFile) {
    TempFolder folder;
    const arofcomplexM points = {{1, 1}};
    const FileStatus error =
        WriteLasFile(folder / "no/such/out.las", {"W", "M", {{"V", "", &points}}});
    ASSERT_TRUE(error);
    EXPECT_NE(error->Text().find(folder / "no/such/out.las"), std::string::npos);
}

} // namespace
