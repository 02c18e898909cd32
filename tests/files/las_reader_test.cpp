#include "files/las_file.h"

#include "las_test_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kalvero;
using namespace kalvero::las_fixtures;

namespace {

using Columns = std::vector<std::vector<double>>;

TEST(LasReader, EachTroubleReadAsDocumented) {
    struct Case {
        const char* File;
        std::vector<std::string> Curves;
        Columns Values;
        Warnings Expected;
        bool Wrap = false;
    };
    const Case cases[] = {
        {"plain_2.0.las",
         {"DEPT", "GR", "RHOB"},
         {{1500.0, 1500.1, 1500.2, 1500.3, 1500.4},
          {71.25, 72.5, Gap, 80, 81.75},
          {2.451, Gap, 2.46, 2.47, 2.475}},
         {}},
        // The depth alone on its line, the values over the lines after it; a row may end with a
        // line of one value, which is no depth.
        {"wrapped_2.0.las",
         {"DEPT", "DT", "RHOB", "NPHI", "RX0", "RESS", "RESM", "RESD", "SP"},
         {{910, 909.875, 909.75},
          {Gap, Gap, 123.4},
          {2692.7075, 2712.646, 2692.8137},
          {0.314, 0.2886, 0.273},
          {19.4086, 23.3987, 22.5909},
          {19.2, 23.1, 22.3},
          {13.1709, 13.6129, 13.6821},
          {12.2681, 12.4744, 12.6146},
          {-1.501, -1.472, -1.4804}},
         {},
         true},
        {"wrapped_1.2.las",
         {"DEPT", "GR", "CALI", "SP"},
         {{100, 100.25, 100.5}, {50.5, 51, 52.25}, {216, Gap, 217.5}, {-12, -12.5, -13}},
         {},
         true},
        {"wrap_undeclared.las",
         {"DEPT", "A", "B", "C"},
         {{1, 2}, {10, 11}, {20, 21}, {30, 31}},
         {{12, "WRAP NO, but the depth stands alone"}},
         true},
        // NULL matches by number; text in a numeric column is a gap, counted per curve.
        {"null_spellings.las",
         {"DEPT", "A", "B"},
         {{10, 11, 12, 13, 14}, {Gap, Gap, Gap, Gap, Gap}, {5, Gap, Gap, Gap, -999.2}},
         {{16, "A: 3 values are no readable numbers (the first \"N/A\")"},
          {16, "B: 2 values are no readable numbers (the first \"---\")"}}},
        {"null_minus9999.las", {"DEPT", "V"}, {{1, 2, 3}, {Gap, Gap, 1.5}}, {}},
        {"null_9999_25.las", {"DEPT", "V"}, {{1, 2, 3}, {Gap, Gap, 2.5}}, {}},
        {"null_minus999.las", {"DEPT", "V"}, {{1, 2, 3}, {Gap, Gap, -999.25}}, {}},
        {"no_null.las", {"DEPT", "V"}, {{1, 2}, {-999.25, 7}}, {}},
        {"comma_decimal.las",
         {"DEPT", "GR"},
         {{1200.5, 1200.6, 1200.7, 1200.8}, {12.75, Gap, 13, 1.5}},
         {{14, "a value with a decimal point where the file's numbers have a decimal comma"}}},
        {"mixed_marks.las",
         {"DEPT", "GR"},
         {{1.5, 2.5, 3.5}, {10.25, 1.5, Gap}},
         {{11, "\"1,5\" read as 1.5 (and 1 more value)"}}},
        {"number_forms.las",
         {"DEPT", "A", "B", "C"},
         {{1, 2, 3}, {150, Gap, -0.25}, {-0.0025, Gap, 5}, {0.5, 1e5, Gap}},
         {{13, "A: 1 value is no readable number (\"1e400\")"},
          {13, "B: 1 value is no readable number (\"0x10\")"},
          {14, "C: 1 value is no readable number (\"+-1\")"}}},
        {"duplicate_mnemonics.las",
         {"DEPT", "RES", "GR", "RES:2", "res:3", "GR:2"},
         {{1, 2}, {1.1, 2.1}, {10, 11}, {1.2, 2.2}, {1.3, 2.3}, {20, 21}},
         {{10, "the mnemonic RES is taken by an earlier curve: named RES:2"},
          {11, "the mnemonic res is taken by an earlier curve: named res:3"}}},
        {"short_and_long_lines.las",
         {"DEPT", "A", "B", "C"},
         {{1, 2, 3, 4}, {10, 20, 30, 40}, {100, 200, 300, Gap}, {1000, Gap, 3000, Gap}},
         {{13, "the line holds 3 values for 4 curves: the missing ones are gaps (and 1 more line)"},
          {14, "the line holds 5 values for 4 curves: the values beyond are left out"}}},
        {"las3_space.las",
         {"DEPT", "GR", "LITH"},
         {{500, 500.1, 500.2}, {50.5, 51.5, Gap}, {Gap, Gap, Gap}},
         {{18, "LITH: 3 values are no readable numbers (the first \"Sandy shale\")"},
          {21, "~Core_Definition holds data of another kind, not read"},
          {23, "~Core_Data | Core_Definition holds data of another kind, not read"}}},
        {"las3_comma.las",
         {"DEPT", "GR", "NPHI"},
         {{500, 500.1, 500.2}, {50.5, Gap, 52.5}, {0.25, 0.26, Gap}},
         {{13, "GR: 1 value is no readable number (an empty value)"}}},
        {"las3_tab.las",
         {"DEPT", "GR", "NPHI"},
         {{500, 500.1, 500.2}, {50.5, Gap, 52.5}, {0.25, 0.26, Gap}},
         {{13, "GR: 1 value is no readable number (an empty value)"}}},
        {"blank_and_comment_lines.las",
         {"DEPT", "V"},
         {{1, 2, 3}, {10, 20, 30}},
         {{4, "a blank line, skipped (and 1 more line)"},
          {16, "a blank line in the data, skipped (and 1 more line)"},
          {17, "a comment line in the data, skipped"}}},
        {"ctrl_z.las", {"DEPT", "V"}, {{1, 2}, {10, 20}}, {{10, "Ctrl+Z"}}},
        {"cr_only.las", {"DEPT", "V"}, {{1, 2}, {10, 20}}, {}},
        {"no_version.las",
         {"DEPT", "V"},
         {{1, 2}, {10, Gap}},
         {{1, "no ~V section: read as LAS 2.0"}}},
        {"section_order.las",
         {"DEPT", "GR"},
         {{1, 2}, {Gap, 5}},
         {{10, "~V is not the first section"}}},
        // NULL and the curves come after the data: read a second time with them.
        {"data_before_header.las",
         {"DEPT", "GR", "SP"},
         {{1, 2}, {Gap, 5}, {3, Gap}},
         {{8, "says how to read the data comes after it"}}},
        {"empty_sections.las", {"DEPT", "V"}, {{1}, {10}}, {}},
        {"stop_mismatch.las",
         {"DEPT", "V"},
         {{100.0, 100.1, 100.2}, {1, 2, 3}},
         {{6, "STOP 100.3 differs from the last depth 100.2"}}},
        {"depth_backwards.las",
         {"DEPT", "V"},
         {{10, 11, 10.5, 12, 12, 13}, {1, 2, 3, 4, 5, 6}},
         {{12, "the depth 10.5 steps back from 11: kept in file order"},
          {14, "the depth 12 repeats the row before"}}},
        {"header_only.las",
         {"DEPT", "GR"},
         {{}, {}},
         {{1, "no data section (~A): the curves have no values"}}},
        {"no_curves.las",
         {"DEPT", "CURVE2", "CURVE3"},
         {{1, 2}, {10, Gap}, {100, 200}},
         {{1, "no curve definitions for 3 columns"},
          {6, "the data comes before any curve definition"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const LasFile file = Read(Las + c.File);
        EXPECT_EQ(Mnemonics(file), c.Curves);
        ASSERT_EQ(file.Values.size(), c.Values.size());
        for (size_t k = 0; k < c.Values.size(); ++k)
            EXPECT_EQ(file.Values[k], c.Values[k]) << file.Curves[k].Mnemonic;
        EXPECT_EQ(file.RowCount, c.Values[0].size());
        EXPECT_EQ(file.Wrap, c.Wrap);
        ExpectWarnings(file, c.Expected);
    }
}

TEST(LasReader, HeaderSectionsAndItems) {
    const LasFile plain = Read(Las + "plain_2.0.las");
    EXPECT_EQ(plain.Version, "2.0");
    EXPECT_EQ(plain.Null, -999.25);
    EXPECT_EQ(plain.DepthUnit, "M");
    ASSERT_EQ(plain.WellItems.size(), 11u);
    EXPECT_EQ(plain.WellItem("loc")->Data, "55.7 N 52.4 E"); // points in the data
    EXPECT_EQ(plain.WellItem("DATE")->Description, "LOG DATE");
    EXPECT_EQ(plain.WellItem("UWI")->Line, 16u);
    EXPECT_EQ(plain.Curves[2].ApiCode, "45 350 02 00");
    EXPECT_EQ(plain.Curves[2].Unit, "G/CM3");
    EXPECT_EQ(plain.Curves[2].Description, "3 BULK DENSITY");
    ASSERT_EQ(plain.Parameters.size(), 2u);
    EXPECT_EQ(plain.Parameters[1].Data, "GEL CHEM");
    EXPECT_EQ(plain.Other, "Logged in one run.\nTool stuck at 1500.3 m for a moment.");
    EXPECT_EQ(*plain.CurveIndex("rhob"), 2u);

    // LAS 1.2 keeps a well item's information after the colon.
    const LasFile old = Read(Las + "wrapped_1.2.las");
    EXPECT_EQ(old.Version, "1.20");
    EXPECT_EQ(old.WellItem("WELL")->Data, "ANY ET AL 12-34");
    EXPECT_EQ(old.WellItem("COMP")->Data, "ANY OIL COMPANY INC.");
    EXPECT_EQ(old.WellItem("UWI")->Data, "");
    EXPECT_EQ(old.WellItem("STRT")->Data, "100.000");

    // LAS 3.0: formats and associations are no part of descriptions; ~Log_Parameter is ~P.
    const LasFile las3 = Read(Las + "las3_space.las");
    EXPECT_EQ(las3.VersionNumber, 3.0);
    EXPECT_EQ(las3.Curves[1].Description, "Gamma ray");
    EXPECT_EQ(las3.Curves[1].Format, "F");
    EXPECT_EQ(las3.Curves[2].Format, "S");
    EXPECT_EQ(las3.WellItem("STRT")->Description, "First Index Value");
    ASSERT_EQ(las3.Parameters.size(), 1u);
    EXPECT_EQ(las3.Parameters[0].Mnemonic, "BS");
    ASSERT_EQ(las3.UnreadSections.size(), 2u);
    EXPECT_EQ(las3.UnreadSections[1].Name, "Core_Data | Core_Definition");
    EXPECT_EQ(Read(Las + "las3_comma.las").Delimiter, LasDelimiter::Comma);
    EXPECT_EQ(Read(Las + "comma_decimal.las").DecimalMark, ',');
}

TEST(LasReader, MessyHeaderLines) {
    const LasFile file = Read(Las + "header_lines.las");
    struct Item {
        const char* Mnemonic;
        const char* Unit;
        const char* Data;
        const char* Description;
    };
    const Item well[] = {
        {"STRT", "M", "100", "First depth"},
        {"NULL", "", "-999.25", "Null value"},
        {"TIML", "hh:mm", "23:15 23-JAN-2001", "Time Logger: At Bottom"},
        {"DATE", "", "2021-06-14 12:30:00", "Log date"},
        {"BS", "", "1.5 M", "Bit size as text"},
        {"DRILLED", "", "12/11/2010", ""},
        {"HOLE DIA", "", "85.7", ""},
        {"COMP", "", "North Drilling", ""},
        {"STAT", "", "Texas : State", "second colon"},
    };
    ASSERT_EQ(file.WellItems.size(), std::size(well));
    for (size_t i = 0; i < std::size(well); ++i) {
        const LasItem& item = file.WellItems[i];
        EXPECT_EQ(item.Mnemonic, well[i].Mnemonic);
        EXPECT_EQ(item.Unit, well[i].Unit) << item.Mnemonic;
        EXPECT_EQ(item.Data, well[i].Data) << item.Mnemonic;
        EXPECT_EQ(item.Description, well[i].Description) << item.Mnemonic;
    }
    const Item curves[] = {{"DEPT", "M", "", "Depth"},
                           {"HKLA", "1000 lbf", "", "(RT)"},
                           {"PHI", "", "", "Porosity"},
                           {"GR", "GAPI", "", "Gamma ray"},
                           {"TDEP", ".1IN", "", "0.1-in depth"}};
    ASSERT_EQ(file.Curves.size(), std::size(curves));
    for (size_t i = 0; i < std::size(curves); ++i) {
        EXPECT_EQ(file.Curves[i].Mnemonic, curves[i].Mnemonic);
        EXPECT_EQ(file.Curves[i].Unit, curves[i].Unit);
        EXPECT_EQ(file.Curves[i].ApiCode, curves[i].Data);
        EXPECT_EQ(file.Curves[i].Description, curves[i].Description);
    }
    EXPECT_EQ(file.Values[4], std::vector<double>{1000});
    ExpectWarnings(file, {{10, "no point after the mnemonic: read as \"DRILLED\""},
                          {11, "no point after the mnemonic: read as \"HOLE DIA\""},
                          {12, "no colon"},
                          {14, "no header line (no point, no colon), skipped"},
                          {17, "the unit \"1000 lbf\" holds a blank"},
                          {18, "the unit \".\" read as no unit"}});
}

TEST(LasReader, EncodingsReachTheProgramAsUtf8) {
    struct Case {
        const char* File;
        LasEncoding Choice, Found;
    };
    const Case cases[] = {
        {"utf8.las", LasEncoding::Auto, LasEncoding::Utf8},
        {"utf8_bom.las", LasEncoding::Auto, LasEncoding::Utf8},
        {"utf16le_bom.las", LasEncoding::Auto, LasEncoding::Utf16LE},
        {"utf16be_bom.las", LasEncoding::Auto, LasEncoding::Utf16BE},
        {"utf16le_no_bom.las", LasEncoding::Auto, LasEncoding::Utf16LE},
        {"cp1251.las", LasEncoding::Auto, LasEncoding::Windows1251},
        {"cp866.las", LasEncoding::Auto, LasEncoding::Cp866},
        {"cp866.las", LasEncoding::Cp866, LasEncoding::Cp866},
        {"cp1251.las", LasEncoding::Windows1251, LasEncoding::Windows1251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const LasFile file = Read(Las + c.File, {c.Choice, LasValues::All, {}});
        EXPECT_EQ(file.Encoding, c.Found);
        EXPECT_EQ(file.WellItem("WELL")->Data, "Скважина 5-бис");
        EXPECT_EQ(file.WellItem("STRT")->Description, "Начальная глубина");
        EXPECT_EQ(Mnemonics(file), (std::vector<std::string>{"DEPT", "ГК", "ПС"}));
        EXPECT_EQ(file.Curves[1].Unit, "мкР/ч");
        EXPECT_EQ(file.Curves[2].Description, "Потенциал самопроизвольной поляризации");
        EXPECT_EQ(file.DepthUnit, "м");
        EXPECT_EQ(file.Other, "Каротаж выполнен в одну спуско-подъёмную операцию.");
        EXPECT_EQ(file.Values[2], (std::vector<double>{-12, -12.5, Gap}));
        EXPECT_TRUE(file.Warnings.empty());
    }
    const LasFile latin = Read(Las + "windows1252.las");
    EXPECT_EQ(latin.Encoding, LasEncoding::Windows1252);
    EXPECT_EQ(latin.WellItem("COMP")->Data, "Société Générale de Forage");
    EXPECT_EQ(latin.WellItem("SRVC")->Data, "Müller & Söhne – Logging");
    EXPECT_EQ(latin.Curves[1].Unit, "°C");
    // Names are told apart as the program sees them: bytes that are no UTF-8, read as UTF-8,
    // make two mnemonics alike.
    const LasFile alike = Read(Las + "cp866.las", {LasEncoding::Utf8, LasValues::All, {}});
    EXPECT_EQ(Mnemonics(alike),
              (std::vector<std::string>{"DEPT", "\uFFFD\uFFFD", "\uFFFD\uFFFD:2"}));
    // The caller's choice wins over the guess: the same bytes as CP866 read otherwise.
    const LasFile chosen = Read(Las + "cp1251.las", {LasEncoding::Cp866, LasValues::All, {}});
    EXPECT_EQ(chosen.Encoding, LasEncoding::Cp866);
    EXPECT_NE(chosen.WellItem("WELL")->Data, "Скважина 5-бис");
}

TEST(LasReader, RefusesWhatIsNoLogWithOneMessage) {
    TempFolder folder;
    const std::string pipe = folder / "pipe.las";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string Path, Reason;
    };
    const Case cases[] = {
        {Las + "point_cloud.las", "a LAS point cloud (binary, it starts with \"LASF\")"},
        {Las + "nul_bytes.las", "no text: the file holds NUL bytes"},
        {Las + "no_log.las", "neither curve definitions nor a data section"},
        {folder.Write("empty.las", ""), "neither curve definitions nor a data section"},
        {folder / "absent.las", "No such file or directory"},
        {folder.Path.string(), "Is a directory"},
        {pipe, "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
    };
    for (const Case& c : cases) {
        LasFile file;
        file.Version = "kept";
        const FileStatus error = ReadLasFile(c.Path, {}, file);
        ASSERT_TRUE(error) << c.Path;
        EXPECT_EQ(error->Path, c.Path);
        EXPECT_NE(error->Reason.find(c.Reason), std::string::npos) << error->Text();
        EXPECT_EQ(file.Version, "kept") << c.Path;
    }
}

TEST(LasReader, HeaderReadThenChosenCurves) {
    const LasFile header = Read(Las + "plain_2.0.las", {LasEncoding::Auto, LasValues::None, {}});
    EXPECT_EQ(header.RowCount, 5u);
    EXPECT_EQ(header.Curves[1].PresentCount, 4u);
    EXPECT_EQ(header.Curves[2].PresentCount, 4u);
    EXPECT_EQ(header.FirstDepth, 1500.0);
    EXPECT_EQ(header.LastDepth, 1500.4);
    EXPECT_EQ(header.MaxDepth, 1500.4);
    for (size_t c = 0; c < header.Curves.size(); ++c)
        EXPECT_FALSE(header.Kept(c));

    const LasFile chosen = Read(Las + "plain_2.0.las", {LasEncoding::Auto, LasValues::Chosen, {2}});
    EXPECT_TRUE(chosen.Kept(0));
    EXPECT_FALSE(chosen.Kept(1));
    EXPECT_TRUE(chosen.Kept(2));
    EXPECT_EQ(
        CurvePoints(chosen, 2, true),
        (arofcomplexM{
            {1500.0, 2.451}, {1500.1, Gap}, {1500.2, 2.46}, {1500.3, 2.47}, {1500.4, 2.475}}));
    EXPECT_TRUE(CurvePoints(chosen, 1, true).empty());
    // Columns named by their place are chosen the same way.
    const LasFile placed = Read(Las + "no_curves.las", {LasEncoding::Auto, LasValues::Chosen, {2}});
    EXPECT_EQ(placed.Values, (Columns{{1, 2}, {}, {100, 200}}));

    // A row without a readable depth stays in the data but makes no point.
    TempFolder folder;
    const LasFile holes = Read(folder.Write(
        "holes.las", "~V\nVERS. 2.0 :\n~W\nNULL. -999.25 :\n~C\nDEPT.M :\nV.U :\n~A\n1 10\n"
                     "-999.25 11\nx 12\n4 13\n"));
    EXPECT_EQ(holes.Values[0], (std::vector<double>{1, Gap, Gap, 4}));
    EXPECT_EQ(CurvePoints(holes, 1, false), (arofcomplexM{{1, 10}, {4, 13}}));
    EXPECT_EQ(holes.Curves[0].PresentCount, 2u);
    EXPECT_EQ(holes.MinDepth, 1);
}

TEST(LasUnits, ExactFactorsToMetres) {
    const std::pair<const char*, std::optional<LasLengthUnit>> spellings[] = {
        {"M", LasLengthUnit::Metre},
        {"m", LasLengthUnit::Metre},
        {"METRES", LasLengthUnit::Metre},
        {"м", LasLengthUnit::Metre},
        {"FT", LasLengthUnit::Foot},
        {"F", LasLengthUnit::Foot},
        {"feet", LasLengthUnit::Foot},
        {"FT.US", LasLengthUnit::UsSurveyFoot},
        {".1IN", LasLengthUnit::TenthInch},
        {"S", std::nullopt},
        {"", std::nullopt},
        {"MM", std::nullopt}};
    for (const auto& [text, unit] : spellings)
        EXPECT_EQ(LengthUnitOf(text), unit) << text;

    // The doubles nearest the exact lengths.
    EXPECT_EQ(ToMetres(100, LasLengthUnit::Foot), 30.48);
    EXPECT_EQ(ToMetres(1, LasLengthUnit::Foot), 0.3048);
    EXPECT_EQ(ToMetres(3937, LasLengthUnit::UsSurveyFoot), 1200);
    EXPECT_EQ(ToMetres(1, LasLengthUnit::UsSurveyFoot), 1200.0 / 3937.0);
    EXPECT_EQ(ToMetres(10, LasLengthUnit::TenthInch), 0.0254);
    EXPECT_EQ(ToMetres(12000, LasLengthUnit::TenthInch), 30.48);
    EXPECT_EQ(ToMetres(2.5, LasLengthUnit::Metre), 2.5);
    // A plain product with 0.3048 or 0.00254 misses these by a unit in the last place.
    EXPECT_EQ(ToMetres(3, LasLengthUnit::Foot), 0.9144);
    EXPECT_EQ(ToMetres(0.375, LasLengthUnit::Foot), 0.1143);
    EXPECT_EQ(ToMetres(5, LasLengthUnit::TenthInch), 0.0127);

    struct Case {
        const char* File;
        arofcomplexM Metres, Kept;
    };
    const Case cases[] = {
        {"feet.las",
         {{30.48, 10}, {30.7848, 11}, {31.0896, 12}},
         {{100, 10}, {101, 11}, {102, 12}}},
        {"us_feet.las", {{1200, 1}, {2400, 2}}, {{3937, 1}, {7874, 2}}},
        {"tenth_inch.las", {{0.0254, 1}, {30.48, 2}}, {{10, 1}, {12000, 2}}},
        {"plain_2.0.las",
         {{1500.0, 71.25}, {1500.1, 72.5}, {1500.2, Gap}, {1500.3, 80}, {1500.4, 81.75}},
         {{1500.0, 71.25}, {1500.1, 72.5}, {1500.2, Gap}, {1500.3, 80}, {1500.4, 81.75}}},
    };
    for (const Case& c : cases) {
        const LasFile file = Read(Las + c.File);
        EXPECT_EQ(CurvePoints(file, 1, true), c.Metres) << c.File;
        EXPECT_EQ(CurvePoints(file, 1, false), c.Kept) << c.File;
    }
}

} // namespace
