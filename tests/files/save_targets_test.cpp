// Where a save's files go.
#include "files/project_file.h"

#include <gtest/gtest.h>

#include <set>

using namespace kalvero;

namespace {

TEST(DataFileNames, ManyEntriesAtOnePositionAndNamesTakenAlready) {
    UniqueNames names;
    std::vector<std::string> given;
    for (const char* base : {"a", "a", "a_4", "a", "a", "b", "a_2"})
        given.push_back(names.Take(base, ".txt"));
    EXPECT_EQ(given, (std::vector<std::string>{"a.txt", "a_2.txt", "a_4.txt", "a_3.txt", "a_5.txt",
                                               "b.txt", "a_2_2.txt"}));

    Section section;
    for (int i = 0; i < 16000; ++i) {
        section.AppendEntry(EntryKind::Borehole);
        section.Current().HorizontalPosition = 100;
    }
    const std::vector<std::string> files = DataFileNames(section);
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 16000u);
    EXPECT_EQ(files[0], "100_0.txt");
    EXPECT_EQ(files[1], "100_0_2.txt");
    EXPECT_EQ(files[15999], "100_0_16000.txt");
}

} // namespace
