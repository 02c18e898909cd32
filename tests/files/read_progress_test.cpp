// The progress of reading a project, stopping a read, and files that would take long to read.
#include "files/project_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

using namespace kalvero;

namespace {

using Calls = std::vector<std::pair<size_t, size_t>>;

// A section with one entry, to show whether a read kept it.
Section Former() {
    Section s;
    s.AppendEntry(EntryKind::Carotage);
    s.AppendEntry(EntryKind::Borehole);
    s.Current().Name = "former";
    return s;
}

bool IsFormer(const Section& s) {
    return s.Boreholes.size() == 2 && s.Boreholes[1].Name == "former" && s.CurrentBorehole == 1;
}

// Three entries, the last with a data file long enough to be asked about within it.
struct ThreeEntries {
    TempFolder Folder;
    std::string File;
    ThreeEntries() {
        Folder.Write("a.txt", "0 1 255 0\r\n5 1 255 0\r\n");
        std::string curve;
        for (int i = 0; i < 150000; ++i)
            curve += std::to_string(i) + " 1 0 0\r\n";
        Folder.Write("long.txt", curve);
        File = Folder.Write("p.crt", "a.txt\r\nA\r\n0 3 2 0 0 0 0\r\n"
                                     "no such file\r\n"
                                     "a.txt\r\nB\r\n10 3 2 0 0 0 0\r\n"
                                     "long.txt\r\nC\r\n20 3 0 0 0 0 0\r\n");
    }
};

TEST(ReadProgress, ToldAfterEveryLineUpToTheProjectsSize) {
    ThreeEntries project;
    const size_t size = std::filesystem::file_size(project.File);
    Calls calls;
    Section s;
    ASSERT_FALSE(ReadProject(s, project.File, [&](size_t done, size_t total) {
        calls.emplace_back(done, total);
        return true;
    }));
    ASSERT_EQ(s.Boreholes.size(), 3u);
    EXPECT_EQ(s.Boreholes[2].Points.size(), 150000u);
    // Three data-file lines and the line naming no file, twice within the long data file (every
    // 32768 pairs of lines), and once at the end.
    ASSERT_EQ(calls.size(), 7u);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, size) << i;
        EXPECT_LE(calls[i].first, size) << i;
        if (i > 0) {
            EXPECT_GE(calls[i].first, calls[i - 1].first) << i;
        }
    }
    EXPECT_EQ(calls.front().first, std::string("a.txt\r\n").size());
    EXPECT_EQ(calls.back().first, size);
}

// Wherever the read is stopped (at a project line, within a long data file, at the very end),
// the section is the one the user had and the read says it was cancelled; it asks no more.
TEST(ReadProgress, AStoppedReadKeepsTheSection) {
    ThreeEntries project;
    for (size_t stopAt : {1, 3, 5, 7}) {
        SCOPED_TRACE(stopAt);
        Section s = Former();
        size_t calls = 0;
        const FileStatus status = ReadProject(s, project.File, [&](size_t, size_t) {
            EXPECT_LT(calls, stopAt) << "asked again after the read was stopped";
            return ++calls < stopAt;
        });
        ASSERT_TRUE(status);
        EXPECT_EQ(status->Path, project.File);
        EXPECT_EQ(status->Reason, "the read was cancelled");
        EXPECT_TRUE(IsFormer(s));
        EXPECT_EQ(calls, stopAt);
    }
}

// A file that hardly ends is told apart by its first 64 KiB, never read to its end: a data file
// holding no text is passed over like a missing one, and a project file that holds no text and
// ends no line there is no project. A sparse file of 10 GiB or /proc/self/pagemap would
// otherwise be read for a minute or more.
TEST(ReadProject, FilesThatHardlyEndAreToldApartAtOnce) {
    TempFolder folder;
    const std::string sparse = folder / "sparse.txt";
    std::ofstream(sparse).close();
    std::filesystem::resize_file(sparse, uintmax_t{10} << 30);
    folder.Write("a.txt", "0 1 255 0\r\n5 1 255 0\r\n");
    const std::string gone = "no line of it names an existing data file";
    const struct {
        std::string Project;
        std::string Reason;
    } cases[] = {
        {folder.Write("p1.crt", sparse + "\r\nA\r\n0 3 2 0 0 0 0\r\n"), gone},
        {folder.Write("p2.crt", "/proc/self/pagemap\r\nA\r\n0 3 2 0 0 0 0\r\n"), gone},
        {sparse, "it holds no text"},
        {"/proc/self/pagemap", "it holds no text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Project);
        if (!std::filesystem::exists("/proc/self/pagemap") &&
            c.Project.find("pagemap") != std::string::npos)
            continue;
        Section s = Former();
        const FileStatus status = ReadProject(s, c.Project);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->Reason, c.Reason);
        EXPECT_TRUE(IsFormer(s));
    }

    // A data file of the sparse kind after a good one leaves the good one read.
    Section s;
    EXPECT_FALSE(ReadProject(s, folder.Write("p3.crt", "a.txt\r\nA\r\n0 3 2 0 0 0 0\r\n" + sparse +
                                                           "\r\nB\r\n5 3 2 0 0 0 0\r\n")));
    EXPECT_EQ(s.Boreholes.size(), 1u);

    // A project whose first 64 KiB hold a NUL byte but end lines is read as far as it names data
    // files: a NUL in a label costs nothing.
    Section withNul;
    EXPECT_FALSE(ReadProject(
        withNul, folder.Write("p4.crt", std::string("a.txt\r\nA\0B\r\n0 3 2 0 0 0 0\r\n", 25))));
    ASSERT_EQ(withNul.Boreholes.size(), 1u);
    EXPECT_EQ(withNul.Boreholes[0].Name, std::string("A\0B", 3));
}

} // namespace
