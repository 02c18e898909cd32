// The pieces under the LAS reader: header lines cut into fields, lines across the reader's
// blocks, and the bound on warnings.
#include "files/las_file.h"
#include "files/las_header.h"

#include "las_test_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kalvero;
using namespace kalvero::las_fixtures;

namespace {

TEST(LasReader, HeaderLineFields) {
    struct Case {
        const char* Line;
        bool Curve;
        const char *Mnemonic, *Unit, *Data, *Description;
    };
    const Case cases[] = {
        {" STRT.M   1500.0 : START DEPTH", false, "STRT", "M", "1500.0", "START DEPTH"},
        {"STRT.M           635.0000:", false, "STRT", "M", "635.0000", ""},
        {"COMP.             COMPANY:   ANY OIL", false, "COMP", "", "COMPANY", "ANY OIL"},
        {"DEPT .M : 1 DEPTH", true, "DEPT", "M", "", "1 DEPTH"},
        {"GR  .GAPI: GAMMA RAY", true, "GR", "GAPI", "", "GAMMA RAY"},
        {"TDEP..1IN : 0.1-in", true, "TDEP", ".1IN", "", "0.1-in"},
        {"TIME. 12:30:00 :Start", false, "TIME", "", "12:30:00", "Start"},
        {"NOTE. Lat: 52 : Location", false, "NOTE", "", "Lat: 52", "Location"},
        {"SP.COND .US/M : EC", false, "SP", "COND", ".US/M", "EC"},
        {"DEPT.M", true, "DEPT", "M", "", ""},
        {"TEMP.deg C : temperature", true, "TEMP", "deg C", "", "temperature"},
        {"WELL.  A.B : Well", false, "WELL", "", "A.B", "Well"},
        {"GR:2.GAPI : Gamma", true, "GR:2", "GAPI", "", "Gamma"},
        {"GR : Gamma ray", true, "GR", "", "", "Gamma ray"},
        {"MNEM", false, "MNEM", "", "", ""},
    };
    for (const Case& c : cases) {
        const las::HeaderLine h = las::SplitHeaderLine(c.Line, c.Curve);
        EXPECT_EQ(h.Mnemonic, c.Mnemonic) << c.Line;
        EXPECT_EQ(h.Unit, c.Unit) << c.Line;
        EXPECT_EQ(h.Data, c.Data) << c.Line;
        EXPECT_EQ(h.Description, c.Description) << c.Line;
    }
}

TEST(LasReader, BlockBoundariesAndLongLines) {
    // Rows enough to cross the reader's 1 MiB blocks, so that a CR LF, a number and a UTF-16
    // character fall on every kind of boundary somewhere; each row must read whole.
    std::string text = "~V\r\nVERS. 2.0 :\r\n~C\r\nDEPT.M :\r\nV.U :\r\n~O\r\n";
    for (int i = 0; i < 3000; ++i)
        text += "Примечание " + std::to_string(i) + " ≈ 😀\r\n";
    text += "~A\r\n";
    const int rows = 70000;
    for (int i = 0; i < rows; ++i)
        text += std::to_string(i) + ".5 " + std::to_string(i % 977) + "\r\n";
    TempFolder folder;
    std::string utf16 = "\xFF\xFE";
    for (size_t i = 0; i < text.size();) {
        // A tiny UTF-8 decoder, enough for the test's characters.
        const unsigned char c = text[i];
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
            code = code << 6 | (text[i + k] & 0x3F);
        i += length;
        const auto unit = [&](uint32_t u) { utf16 += char(u & 0xFF), utf16 += char(u >> 8); };
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    for (const std::string& bytes : {text, utf16}) {
        const LasFile file = Read(folder.Write("big.las", bytes));
        ASSERT_EQ(file.RowCount, static_cast<size_t>(rows));
        for (int i = 0; i < rows; i += 997) {
            EXPECT_EQ(file.Values[0][i], i + 0.5);
            EXPECT_EQ(file.Values[1][i], i % 977);
        }
        EXPECT_EQ(file.Values[0].back(), rows - 0.5);
        EXPECT_EQ(file.Other.substr(file.Other.rfind('\n') + 1), "Примечание 2999 ≈ 😀");
        EXPECT_TRUE(file.Warnings.empty());
    }

    // A line beyond the cap keeps its start and the lines after it read on.
    const std::string huge(20 << 20, '7');
    const LasFile cut = Read(folder.Write(
        "cut.las", "~V\r\nVERS. 2.0 :\r\n~C\r\nDEPT.M :\r\n~O\r\n" + huge + "\r\n~A\r\n5\r\n"));
    EXPECT_EQ(cut.Values[0], std::vector<double>{5});
    EXPECT_EQ(cut.Other.size(), 16u << 20);
    ExpectWarnings(cut, {{6, "longer than 16 MiB"}});
}

TEST(LasReader, WarningsStayFew) {
    // A header of garbage gives each trouble its warning, up to a limit, then their count.
    std::string text = "~V\nVERS. 2.0 :\n~W\n";
    for (int i = 0; i < 5000; ++i)
        text += "garbage words " + std::to_string(i) + "\n";
    text += "~C\nDEPT.M :\n~A\n";
    for (int i = 0; i < 5000; ++i)
        text += "1 x\n\n#\nword\n";
    TempFolder folder;
    const LasFile file = Read(folder.Write("noisy.las", text));
    EXPECT_LE(file.Warnings.size(), 210u);
    EXPECT_EQ(file.Warnings.front().Text, "4800 more warnings, not listed");
    EXPECT_TRUE(std::any_of(file.Warnings.begin(), file.Warnings.end(), [](const LasWarning& w) {
        return w.Text == "a blank line in the data, skipped (and 4999 more lines)";
    }));
}

} // namespace
