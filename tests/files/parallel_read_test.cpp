// Reading a project's data files on helper threads gives what a read on one thread gives: the
// same entries, the same error after the same entries, the same calls of the progress.
#include "files/project_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <sstream>
#include <utility>
#include <vector>

using namespace kalvero;

namespace {

using Calls = std::vector<std::pair<size_t, size_t>>;

// Forty entries of every kind and length: boreholes, curves, one whose short numbers line leaves
// the kind to its data file, lines naming no data file, and curves long enough for the progress to
// be asked within them, some only over the end of one file and the start of the next.
struct ManyEntries {
    TempFolder Folder;
    std::string File;
    std::vector<std::string> DataFiles; // in the project's order
    ManyEntries() {
        std::string project;
        for (int k = 0; k < 40; ++k) {
            std::string data;
            const int lines = k % 7 == 3 ? 20000 + 977 * k : 2 + k;
            for (int i = 0; i < lines; ++i)
                data += std::to_string(i) + (k % 2 ? " 1 255 4\r\n" : " 7.5 0 0\r\n");
            const std::string name = "d" + std::to_string(k) + ".txt";
            DataFiles.push_back(Folder.Write(name, data));
            if (k % 9 == 4)
                project += "no such file\r\n";
            project +=
                name + "\r\nE" + std::to_string(k) + "\r\n" + std::to_string(10 * k) +
                (k == 17 ? " 3\r\n" : " 3 " + std::to_string(k % 2 ? 2 : 0) + " 0 0 0 0\r\n");
        }
        File = Folder.Write("p.crt", project);
    }
};

// What a read gave, written out to compare.
struct Outcome {
    std::string Entries, Status;
    Calls Progress;
    bool operator==(const Outcome&) const = default;
};

std::string Describe(const Section& s) {
    std::ostringstream out;
    for (const carotagedata& e : s.Boreholes) {
        out << e.Name << ' ' << e.DataFile << ' ' << e.Kind << ' ' << e.HorizontalPosition << ' '
            << e.Points.size() << ' ' << e.Z.size() << ':';
        for (const auto& [depth, value] : e.Points)
            out << depth << ',' << value << ' ';
        for (size_t k = 0; k < e.Z.size(); ++k)
            out << e.Z[k] << '/' << e.H[k] << '/' << e.C[k] << '/' << e.P[k] << ' ';
        out << '\n';
    }
    return out.str();
}

// Reads with the given helpers; the progress says no at its `stopAt`-th call (0: never).
Outcome Read(const ManyEntries& project, int helpers, size_t stopAt,
             std::function<FileStatus(const std::string&)> fault = {}) {
    Section s;
    s.AppendEntry(EntryKind::Borehole);
    s.Current().Name = "former";
    Outcome outcome;
    ProjectReadOptions options;
    options.Helpers = helpers;
    options.Fault = std::move(fault);
    options.Progress = [&](size_t done, size_t total) {
        outcome.Progress.emplace_back(done, total);
        return outcome.Progress.size() != stopAt;
    };
    const FileStatus status = ReadProjectWith(s, project.File, options);
    outcome.Status = status ? status->Text() : "read";
    outcome.Entries = Describe(s);
    return outcome;
}

TEST(ParallelRead, GivesWhatOneThreadGives) {
    const ManyEntries project;
    const Outcome alone = Read(project, 0, 0);
    ASSERT_EQ(alone.Status, "read");
    EXPECT_EQ(std::count(alone.Entries.begin(), alone.Entries.end(), '\n'), 40);
    // Each data-file line, the lines naming none, within the long files, and the end.
    EXPECT_GT(alone.Progress.size(), 45u);

    const std::string failing = project.DataFiles[23];
    const auto failAt = [&](const std::string& file) -> FileStatus {
        if (file == failing)
            return FileError{"read", file, "Input/output error"};
        return std::nullopt;
    };
    const auto runOutAt = [&](const std::string& file) -> FileStatus {
        if (file == failing)
            throw std::bad_alloc();
        return std::nullopt;
    };
    for (const int helpers : {1, 2, 3}) {
        SCOPED_TRACE(helpers);
        EXPECT_EQ(Read(project, helpers, 0), alone);

        // A data file failing part-way: the entries before it, its error, no more asking.
        for (const auto& fault : {std::function<FileStatus(const std::string&)>(failAt),
                                  std::function<FileStatus(const std::string&)>(runOutAt)}) {
            const Outcome failed = Read(project, helpers, 0, fault);
            EXPECT_EQ(failed, Read(project, 0, 0, fault));
            EXPECT_NE(failed.Status.find(failing), std::string::npos) << failed.Status;
            EXPECT_EQ(std::count(failed.Entries.begin(), failed.Entries.end(), '\n'), 23);
        }

        // Stopped at a project line, within a long data file, at the end: the former section,
        // and not one call more.
        for (const size_t stopAt : {size_t{1}, size_t{12}, size_t{20}, alone.Progress.size()}) {
            SCOPED_TRACE(stopAt);
            const Outcome stopped = Read(project, helpers, stopAt);
            EXPECT_EQ(stopped, Read(project, 0, stopAt));
            EXPECT_EQ(stopped.Progress.size(), stopAt);
            EXPECT_EQ(stopped.Status,
                      "Cannot read \"" + project.File + "\": the read was cancelled");
            EXPECT_EQ(stopped.Entries.rfind("former ", 0), 0u) << stopped.Entries;
        }
    }
}

// The helpers read every data file once, whatever the order they are taken in.
TEST(ParallelRead, ReadsEachDataFileOnce) {
    const ManyEntries project;
    std::atomic<int> reads{0};
    std::vector<std::atomic<int>> each(project.DataFiles.size());
    Section s;
    ProjectReadOptions options;
    options.Helpers = 3;
    options.Fault = [&](const std::string& file) -> FileStatus {
        ++reads;
        for (size_t k = 0; k < project.DataFiles.size(); ++k)
            if (project.DataFiles[k] == file)
                ++each[k];
        return std::nullopt;
    };
    ASSERT_FALSE(ReadProjectWith(s, project.File, options));
    EXPECT_EQ(reads, 40);
    for (size_t k = 0; k < each.size(); ++k)
        EXPECT_EQ(each[k], 1) << project.DataFiles[k];
}

} // namespace
