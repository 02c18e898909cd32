#include "files/line_reader.h"

#include "model/numbers.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace kalvero;

namespace {

// The reader's block size: line ends and long lines are tried where one block ends.
constexpr size_t Block = 1 << 18;
constexpr size_t Cap = LineReader::MaxLineLength;

std::vector<std::string> LinesOf(const std::string& bytes) {
    TempFolder folder;
    LineReader reader(folder.Write("f.txt", bytes));
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line))
        lines.emplace_back(line);
    EXPECT_FALSE(reader.Status());
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, TheFirstLineEndDecidesHowLinesEnd) {
    struct Case {
        const char* What;
        std::string Bytes;
        Lines Expected;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\nc", {"a", "b", "c"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"a stray CR in a CR LF file", "a\r\nNorth\rSouth\r\nc\r\n", {"a", "North\rSouth", "c"}},
        {"a stray CR in a LF file", "a\nb\rc\n", {"a", "b\rc"}},
        {"a CR before the end of the file", "a\nb\r", {"a", "b"}},
        {"only the CR just before the LF is dropped", "a\nb\r\r\n", {"a", "b\r"}},
        {"an empty first line", "\r\nx\ry", {"", "x\ry"}},
        {"a lone CR first: CR only", "a\rb\rc", {"a", "b", "c"}},
        {"a lone CR first: then any end", "a\rb\nc\r\nd\re", {"a", "b", "c", "d", "e"}},
        {"an empty first line of a CR file", "\rx\ny", {"", "x", "y"}},
        {"a byte order mark first",
         "\xEF\xBB\xBF"
         "a\rb",
         {"a", "b"}},
        {"the last line without its end", "a", {"a"}},
        {"an empty last line", "a\n\n", {"a", ""}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesOf(c.Bytes), c.Expected) << c.What;
}

TEST(LineReader, LineEndsWhereABlockEnds) {
    // The second line, with a CR inside, slides over the end of the first block, so that each of
    // its bytes and its end (both bytes of a CR LF) fall there in turn.
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const bool anyEnd = std::string(end) == "\r";
        for (size_t shift = 0; shift < 16; ++shift) {
            const std::string first(Block - 14 + shift, 'x');
            const Lines got = LinesOf(first + end + "North\rSouth" + end + "z" + end);
            const Lines expected =
                anyEnd ? Lines{first, "North", "South", "z"} : Lines{first, "North\rSouth", "z"};
            EXPECT_EQ(got, expected) << "end "
                                     << (anyEnd           ? "CR"
                                         : end[0] == '\r' ? "CR LF"
                                                          : "LF")
                                     << ", shift " << shift;
        }
    }
}

TEST(LineReader, ALongLineIsCutBetweenItems) {
    // The line holds "45 7" after blanks, ending near the reader's cap: an item that the
    // cap would split is left out, never read as a shorter number.
    struct Case {
        size_t Before; // bytes of "45 7" before the cap
        arofdoubleM Expected;
    };
    const Case cases[] = {
        {0, {}},      // 45 lies beyond the cap
        {1, {}},      // the cap falls between 4 and 5
        {2, {45}},    // 45 ends at the cap, the blank after it is cut
        {3, {45}},    // 7 lies beyond the cap
        {4, {45, 7}}, // the line is exactly as long as the cap
        {5, {45, 7}},
    };
    for (const Case& c : cases) {
        for (const char* end : {"\r\n", "\n"}) {
            const std::string line = "1 " + std::string(Cap - 2 - c.Before, ' ') + "45 7";
            const Lines lines = LinesOf(line + end + "next" + end);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_LE(lines[0].size(), Cap);
            arofdoubleM numbers;
            SplitToDoubles(lines[0], 0, numbers);
            arofdoubleM expected = c.Expected;
            expected.insert(expected.begin(), 1);
            EXPECT_EQ(numbers, expected) << c.Before << " bytes before the cap";
            EXPECT_EQ(lines[1], "next");
        }
    }
    // A line of one item longer than the cap keeps nothing of it.
    EXPECT_EQ(LinesOf(std::string(Cap + 1, '7') + "\n1"), (Lines{"", "1"}));
    // A CR that ends a LF line is no part of it, even right at the cap.
    EXPECT_EQ(LinesOf(std::string(Cap, '7') + "\r\n1")[0].size(), Cap);
}

} // namespace
