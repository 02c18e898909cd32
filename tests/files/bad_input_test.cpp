// Every reader against the inputs a user's disk can hold; docs/bad-input.md is this table in words.
#include "files/carotage_import.h"
#include "files/las_file.h"
#include "files/palette_file.h"
#include "files/project_file.h"
#include "files/section_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalvero;

namespace {

// What a reader made of its input, in a few words: compared against the table below.
using Summary = std::function<std::string(const TempFolder&, const std::string& path)>;

std::string ErrorWords(const FileStatus& error) {
    return error ? "error: " + error->Reason : "";
}

std::string EntryWords(const Section& section) {
    std::string words = std::to_string(section.Boreholes.size()) + " entries";
    for (const carotagedata& e : section.Boreholes) {
        EXPECT_EQ(e.H.size(), e.Z.size());
        EXPECT_EQ(e.C.size(), e.Z.size());
        EXPECT_EQ(e.P.size(), e.Z.size());
        words += ", " + std::to_string(e.Z.size()) + " layers";
    }
    return words;
}

// A section holding one entry before the read: shows whether a failed read kept it.
Section Former() {
    Section s;
    s.AppendEntry(EntryKind::Carotage);
    s.Current().Name = "former";
    return s;
}

// Reads the project and says what the section holds, or that a failure kept it as it was.
std::string ReadIntoFormer(const std::string& project) {
    Section s = Former();
    const FileStatus error = ReadProject(s, project);
    const bool kept = s.Boreholes.size() == 1 && s.Boreholes[0].Name == "former";
    return error ? ErrorWords(error) + ", " + (kept ? "section kept" : EntryWords(s))
                 : EntryWords(s);
}

std::string ReadAsProject(const TempFolder& folder, const std::string& path) {
    folder.Write("d.txt", "0 1 255 0\r\n10 1 255 0\r\n");
    return ReadIntoFormer(path);
}

std::string ReadAsDataFile(const TempFolder& folder, const std::string& path) {
    return ReadIntoFormer(folder.Write("p.crt", path + "\r\nWell\r\n100 25 2 0 0 0 0\r\n"));
}

std::string ReadAsSectionFile(const TempFolder& folder, const std::string& path) {
    folder.Write("pic.png", "");
    SectionFileContent content;
    if (FileStatus error = ReadSectionFile(path, content))
        return ErrorWords(error);
    std::string words =
        content.PicturePath.empty() ? "no picture" : FileNameOf(content.PicturePath);
    if (content.Corners)
        words += ", corners";
    return words;
}

std::string ReadAsPalette(const TempFolder&, const std::string& path) {
    FillPalette palette = StartPalette();
    const FileStatus error = ReadPaletteFile(path, palette);
    if (error) {
        EXPECT_EQ(palette, StartPalette()) << "a refused palette file changes nothing";
        return error->Reason.substr(0, error->Reason.find(" (")).insert(0, "error: ");
    }
    return "read, first " + std::to_string(palette[0].PatternCode) + " " +
           std::to_string(palette[0].Color) + ", last " + std::to_string(palette[10].PatternCode) +
           " " + std::to_string(palette[10].Color);
}

std::string ReadAsImport(const TempFolder&, const std::string& path) {
    arofcomplexM points = {{1, 2}};
    const FileStatus error = ImportCarotage(path, points);
    std::string words =
        (error ? ErrorWords(error) + ", " : "") + std::to_string(points.size()) + " points";
    if (!points.empty())
        words += ", last " + NumberToText(0, 1, points.back().first) + " " +
                 NumberToText(0, 1, points.back().second);
    return words;
}

std::string ReadAsLas(const TempFolder&, const std::string& path) {
    LasFile file;
    file.Version = "former";
    const FileStatus error = ReadLasFile(path, {}, file);
    if (error) {
        EXPECT_EQ(file.Version, "former") << "a refused file changes nothing";
        return ErrorWords(error);
    }
    size_t gaps = 0;
    for (size_t c = 1; c < file.Values.size(); ++c)
        gaps += static_cast<size_t>(
            std::count(file.Values[c].begin(), file.Values[c].end(), MissingValue));
    const auto count = [](size_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    std::string words = count(file.Curves.size(), "curve") + ", " + count(file.RowCount, "row");
    if (gaps)
        words += ", " + count(gaps, "gap");
    if (!file.Warnings.empty())
        words += ", " + count(file.Warnings.size(), "warning");
    return words;
}

struct Reader {
    const char* Name;
    Summary Read;
    std::string Sample; // a good file of its kind, which some rows alter
};

const Reader Readers[] = {
    {"project", ReadAsProject, "d.txt\r\nWell\r\n100 25 2 0 0 0 0\r\n"},
    {"data file", ReadAsDataFile, "0 1 255 0\r\n10 1 255 0\r\n20 1 65280 1\r\n30 1 65280 1\r\n"},
    {"section file", ReadAsSectionFile, "pic.png\r\n0 0 100 50\r\n"},
    {"palette", ReadAsPalette,
     "0 255\r\n1 255\r\n2 255\r\n3 255\r\n4 255\r\n5 255\r\n6 255\r\n7 255\r\n8 255\r\n9 "
     "255\r\n10 255\r\n"},
    {"import", ReadAsImport, "depth value\r\n100 5\r\n101 6\r\n"},
    {"LAS", ReadAsLas,
     "~V\r\nVERS. 2.0 :\r\nWRAP. NO :\r\n~C\r\nDEPT.M :\r\nV.U :\r\n~A\r\n1 10\r\n2 20\r\n"},
};

enum class Kind { Bytes, Missing, Unreadable, Folder, Pipe, Device };

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The sample with its line ends replaced: the first by `first`, then in turn by `second` and
// `third`.
std::string WithLineEnds(const std::string& s, const char* first, const char* second,
                         const char* third) {
    std::string text;
    size_t start = 0;
    for (size_t at = s.find("\r\n"), i = 0; at != std::string::npos;
         at = s.find("\r\n", start), ++i) {
        text += s.substr(start, at - start);
        text += i == 0 ? first : i % 2 ? second : third;
        start = at + 2;
    }
    return text + s.substr(start);
}

std::string Lines(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line + "\r\n";
    return text;
}

struct Row {
    const char* Name;
    Kind Type;
    std::function<std::string(const std::string& sample)> Make;
    std::array<const char*, 6> Expected; // project, data file, section file, palette, import, LAS
};

std::string Garbage() {
    std::mt19937 random(7);
    std::string bytes(64 * 1024, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

const std::string Certificate = "-----BEGIN CERTIFICATE-----\n"
                                "MIIBszCCAVmgAwIBAgIUdGVzdCBjZXJ0aWZpY2F0ZSBmb3IgS2Fsdm\n"
                                "ZXJvMAoGCCqGSM49BAMCMBQxEjAQBgNVBAMMCWxvY2FsaG9zdDAeFw0y\n"
                                "-----END CERTIFICATE-----\n";

std::vector<Row> Rows() {
    const auto same = [](const std::string& sample) { return sample; };
    return {
        {"missing file",
         Kind::Missing,
         same,
         {"error: No such file or directory, section kept",
          "error: no line of it names an existing data file, section kept",
          "error: No such file or directory", "error: No such file or directory",
          "error: No such file or directory, 1 points, last 1.0 2.0",
          "error: No such file or directory"}},
        {"unreadable file",
         Kind::Unreadable,
         same,
         {"error: Permission denied, section kept", "error: Permission denied, section kept",
          "error: Permission denied", "error: Permission denied",
          "error: Permission denied, 1 points, last 1.0 2.0", "error: Permission denied"}},
        {"folder given as a file",
         Kind::Folder,
         same,
         {"error: Is a directory, section kept",
          "error: no line of it names an existing data file, section kept", "error: Is a directory",
          "error: Is a directory", "error: Is a directory, 1 points, last 1.0 2.0",
          "error: Is a directory"}},
        {"a pipe (it would block)",
         Kind::Pipe,
         same,
         {"error: Not a regular file, section kept", "error: Not a regular file, section kept",
          "error: Not a regular file", "error: Not a regular file",
          "error: Not a regular file, 1 points, last 1.0 2.0", "error: Not a regular file"}},
        {"a device that never ends (/dev/zero)",
         Kind::Device,
         same,
         {"error: Not a regular file, section kept", "error: Not a regular file, section kept",
          "error: Not a regular file", "error: Not a regular file",
          "error: Not a regular file, 1 points, last 1.0 2.0", "error: Not a regular file"}},
        {"empty file",
         Kind::Bytes,
         [](const std::string&) { return std::string(); },
         {"0 entries", "1 entries, 0 layers", "no picture",
          "error: line 1 does not hold a pattern code and a colour", "0 points",
          "error: neither curve definitions nor a data section (~A): no LAS log"}},
        // A data file with a NUL byte in its first 64 KiB is no text: passed over like a missing
        // one. Elsewhere a NUL makes the item it touches unreadable.
        {"binary garbage",
         Kind::Bytes,
         [](const std::string&) { return Garbage(); },
         {"error: no line of it names an existing data file, section kept",
          "error: no line of it names an existing data file, section kept", "no picture",
          "error: line 1 does not hold a pattern code and a colour", "0 points",
          "error: no text: the file holds NUL bytes"}},
        {"NUL bytes in a line",
         Kind::Bytes,
         [](std::string s) { return s.replace(s.find(' '), 0, 1, '\0'); },
         {"1 entries, 1 layers", "error: no line of it names an existing data file, section kept",
          "pic.png", "error: line 1 does not hold a pattern code and a colour",
          "2 points, last 101.0 6.0", "error: no text: the file holds NUL bytes"}},
        {"100 MB line first",
         Kind::Bytes,
         [](const std::string& s) { return std::string(100 << 20, '7') + "\r\n" + s; },
         {"1 entries, 1 layers", "1 entries, 2 layers", "no picture",
          "error: line 1 does not hold a pattern code and a colour", "2 points, last 101.0 6.0",
          "2 curves, 2 rows, 2 warnings"}},
        {"CR-only line ends",
         Kind::Bytes,
         [](const std::string& s) { return Replace(s, "\r\n", "\r"); },
         {"1 entries, 1 layers", "1 entries, 2 layers", "pic.png, corners",
          "read, first 0 255, last 10 255", "2 points, last 101.0 6.0", "2 curves, 2 rows"}},
        {"LF and CR LF mixed",
         Kind::Bytes,
         [](const std::string& s) { return WithLineEnds(s, "\n", "\r\n", "\n"); },
         {"1 entries, 1 layers", "1 entries, 2 layers", "pic.png, corners",
          "read, first 0 255, last 10 255", "2 points, last 101.0 6.0", "2 curves, 2 rows"}},
        {"a lone CR first, then any line ends",
         Kind::Bytes,
         [](const std::string& s) { return WithLineEnds(s, "\r", "\n", "\r\n"); },
         {"1 entries, 1 layers", "1 entries, 2 layers", "pic.png, corners",
          "read, first 0 255, last 10 255", "2 points, last 101.0 6.0", "2 curves, 2 rows"}},
        // The first line ends with LF: a lone CR is then a character of its line, and an item
        // holding one ("5\r101") is unreadable. The project's label takes in its numbers line.
        {"lone CRs within the lines of a LF file",
         Kind::Bytes,
         [](const std::string& s) { return WithLineEnds(s, "\n", "\r", "\n"); },
         {"1 entries, 1 layers", "1 entries, 0 layers", "pic.png, corners",
          "error: line 7 does not hold a pattern code and a colour", "1 points, last 100.0 6.0",
          "2 curves, 2 rows"}},
        {"byte order mark",
         Kind::Bytes,
         [](const std::string& s) { return "\xEF\xBB\xBF" + s; },
         {"1 entries, 1 layers", "1 entries, 2 layers", "pic.png, corners",
          "read, first 0 255, last 10 255", "2 points, last 101.0 6.0", "2 curves, 2 rows"}},
        {"trailing Ctrl+Z",
         Kind::Bytes,
         [](const std::string& s) { return s + "\x1a"; },
         {"1 entries, 1 layers", "1 entries, 2 layers", "pic.png, corners",
          "read, first 0 255, last 10 255", "2 points, last 101.0 6.0",
          "2 curves, 2 rows, 1 warning"}},
        {"nan, inf, 1e400",
         Kind::Bytes,
         [](const std::string&) {
             return Lines("nan inf 1e400 2", 11) + Lines("-inf 5 1e400 3", 2);
         },
         {"error: no line of it names an existing data file, section kept", "1 entries, 0 layers",
          "no picture", "error: line 1 does not hold a pattern code and a colour",
          "2 points, last 5.0 3.0",
          "error: neither curve definitions nor a data section (~A): no LAS log"}},
        {"numbers with two commas",
         Kind::Bytes,
         [](const std::string&) { return Lines("1,2,3 4,5,6 7 8", 12); },
         {"error: no line of it names an existing data file, section kept", "1 entries, 0 layers",
          "no picture", "read, first 7 8, last 7 8", "12 points, last 7.0 8.0",
          "error: neither curve definitions nor a data section (~A): no LAS log"}},
        {"huge integers",
         Kind::Bytes,
         [](const std::string&) {
             return Lines("99999999999999999999 -99999999999999999999 4294967296 1", 12);
         },
         {"error: no line of it names an existing data file, section kept", "1 entries, 6 layers",
          "no picture", "read, first 2147483647 -2147483648, last 2147483647 -2147483648",
          "12 points, last 100000000000000000000.0 -100000000000000000000.0",
          "error: neither curve definitions nor a data section (~A): no LAS log"}},
        {"a certificate",
         Kind::Bytes,
         [](const std::string&) { return Certificate; },
         {"error: no line of it names an existing data file, section kept", "1 entries, 0 layers",
          "no picture", "error: line 1 does not hold a pattern code and a colour", "0 points",
          "error: neither curve definitions nor a data section (~A): no LAS log"}},
    };
}

// Root reads any file whatever its mode: an unreadable file is read as nobody instead.
struct AsNobody {
    bool Active = ::geteuid() == 0 && ::seteuid(65534) == 0;
    ~AsNobody() {
        if (Active) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
};

TEST(BadInput, EveryReaderAgainstEveryInput) {
    for (const Row& row : Rows()) {
        for (size_t r = 0; r < std::size(Readers); ++r) {
            const Reader& reader = Readers[r];
            SCOPED_TRACE(std::string(row.Name) + " / " + reader.Name);
            TempFolder folder;
            std::filesystem::permissions(folder.Path, std::filesystem::perms::all);
            const std::string path = row.Type == Kind::Device ? "/dev/zero" : folder / "input.txt";
            if (row.Type == Kind::Folder) {
                std::filesystem::create_directories(path);
            } else if (row.Type == Kind::Pipe) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
            } else if (row.Type == Kind::Bytes || row.Type == Kind::Unreadable) {
                folder.Write("input.txt", row.Make(reader.Sample));
            }
            std::string got;
            if (row.Type == Kind::Unreadable) {
                ::chmod(path.c_str(), 0);
                folder.Write("d.txt", "0 1 255 0\r\n"); // written before giving up root
                folder.Write("pic.png", "");
                AsNobody nobody;
                got = reader.Read(folder, path);
            } else {
                got = reader.Read(folder, path);
            }
            EXPECT_EQ(got, row.Expected[r]);
        }
    }
}

// The troubles of LAS files in particular, each in a file of tests/data/las/: the "LAS files"
// table of docs/bad-input.md.
TEST(BadInput, LasFilesAgainstTheirTable) {
    const std::pair<const char*, const char*> rows[] = {
        {"point_cloud.las",
         "error: a LAS point cloud (binary, it starts with \"LASF\"), not a well log"},
        {"no_log.las", "error: neither curve definitions nor a data section (~A): no LAS log"},
        {"wrapped_2.0.las", "9 curves, 3 rows, 2 gaps"},
        {"wrapped_1.2.las", "4 curves, 3 rows, 1 gap"},
        {"wrap_undeclared.las", "4 curves, 2 rows, 1 warning"},
        {"null_spellings.las", "3 curves, 5 rows, 8 gaps, 2 warnings"},
        {"no_null.las", "2 curves, 2 rows"},
        {"comma_decimal.las", "2 curves, 4 rows, 1 gap, 1 warning"},
        {"mixed_marks.las", "2 curves, 3 rows, 1 gap, 1 warning"},
        {"number_forms.las", "4 curves, 3 rows, 3 gaps, 3 warnings"},
        {"utf16le_bom.las", "3 curves, 3 rows, 1 gap"},
        {"utf16le_no_bom.las", "3 curves, 3 rows, 1 gap"},
        {"cp866.las", "3 curves, 3 rows, 1 gap"},
        {"duplicate_mnemonics.las", "6 curves, 2 rows, 2 warnings"},
        {"short_and_long_lines.las", "4 curves, 4 rows, 3 gaps, 2 warnings"},
        {"las3_comma.las", "3 curves, 3 rows, 2 gaps, 1 warning"},
        {"las3_space.las", "3 curves, 3 rows, 4 gaps, 3 warnings"},
        {"blank_and_comment_lines.las", "2 curves, 3 rows, 3 warnings"},
        {"no_version.las", "2 curves, 2 rows, 1 gap, 1 warning"},
        {"section_order.las", "2 curves, 2 rows, 1 gap, 1 warning"},
        {"data_before_header.las", "3 curves, 2 rows, 2 gaps, 1 warning"},
        {"empty_sections.las", "2 curves, 1 row"},
        {"stop_mismatch.las", "2 curves, 3 rows, 1 warning"},
        {"depth_backwards.las", "2 curves, 6 rows, 2 warnings"},
        {"header_only.las", "2 curves, 0 rows, 1 warning"},
        {"no_curves.las", "3 curves, 2 rows, 1 gap, 2 warnings"},
        {"header_lines.las", "5 curves, 1 row, 6 warnings"},
        {"ctrl_z.las", "2 curves, 2 rows, 1 warning"},
    };
    TempFolder folder;
    for (const auto& [file, expected] : rows)
        EXPECT_EQ(ReadAsLas(folder, std::string(KALVERO_TEST_DATA) + "/las/" + file), expected)
            << file;
}

} // namespace
