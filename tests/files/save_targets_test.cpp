// Where a save's files go: through a link the user named as the project, over links where the
// program names data files, under the longest names, never a project file over its own data file.
#include "files/project_file.h"

#include "save_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace kalvero;
namespace fs = std::filesystem;

namespace {

bool AnyLeftOver(const std::map<std::string, std::string>& contents) {
    for (const auto& [name, what] : contents)
        if (name.find(".kalvero") != std::string::npos)
            return true;
    return false;
}

TEST(WriteProject, AProjectNameThatIsALinkIsWrittenThrough) {
    const Section section = NumberedBoreholes(2, 2, 40);
    TempFolder reference;
    ASSERT_FALSE(WriteProject(section, reference / "p.crt"));
    const std::string projectText = ReadBytes(reference / "p.crt");
    struct Case {
        const char* What;
        const char* Link;      // what work/p.crt leads to
        const char* Reached;   // the file that gets the project, under the root
        bool FormerFile;       // the reached file exists before the save
        const char* ChainLink; // work/chain.crt leads on, when the case has it
    };
    const Case cases[] = {
        {"a link beside it", "real.crt", "work/real.crt", true, nullptr},
        {"a link into another folder", "../elsewhere/real.crt", "elsewhere/real.crt", true,
         nullptr},
        {"a chain of links", "chain.crt", "elsewhere/real.crt", true, "../elsewhere/real.crt"},
        {"a link to no file yet", "../elsewhere/new.crt", "elsewhere/new.crt", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempFolder root;
        fs::create_directories(root.Path / "work");
        fs::create_directories(root.Path / "elsewhere");
        if (c.FormerFile)
            root.Write(c.Reached, "the former project");
        if (c.ChainLink)
            fs::create_symlink(c.ChainLink, root.Path / "work/chain.crt");
        fs::create_symlink(c.Link, root.Path / "work/p.crt");
        for (int save = 0; save < 2; ++save) { // the second replaces a former file in any case
            const FileStatus error = WriteProject(section, root / "work/p.crt");
            ASSERT_FALSE(error) << error->Text();
            const auto contents = FolderContents(root.Path);
            EXPECT_EQ(contents.at("work/p.crt"), std::string("-> ") + c.Link);
            EXPECT_EQ(contents.at(c.Reached), "0644 " + projectText);
            EXPECT_EQ(contents.count("work/100_0.txt") + contents.count("work/200_0.txt"), 2u);
            EXPECT_FALSE(AnyLeftOver(contents));
        }
        Section back;
        ASSERT_FALSE(ReadProject(back, root / "work/p.crt"));
        EXPECT_EQ(back.Boreholes.size(), 2u);
    }
}

// Data-file names are the program's own: a link under such a name is replaced by a file, and the
// file the link led to (here a set-user-id program) keeps its bytes, while the new data file
// takes its permissions but never its set-user-id or set-group-id bit.
TEST(WriteProject, ADataFileLinkIsReplacedAndNoSetIdBitIsCarriedOver) {
    TempFolder root;
    fs::create_directories(root.Path / "work");
    fs::create_directories(root.Path / "elsewhere");
    const std::string tool = root.Write("elsewhere/tool", "a program");
    ASSERT_EQ(::chmod(tool.c_str(), 06755), 0);
    fs::create_symlink("../elsewhere/tool", root.Path / "work/100_0.txt");
    ASSERT_FALSE(WriteProject(NumberedBoreholes(1, 1, 5), root / "work/p.crt"));
    EXPECT_FALSE(fs::is_symlink(root.Path / "work/100_0.txt"));
    EXPECT_EQ(Permissions(root.Path / "work/100_0.txt"), "0755");
    EXPECT_EQ(Permissions(tool), "6755");
    EXPECT_EQ(ReadBytes(tool), "a program");
}

TEST(WriteProject, ProjectNamesUpToTheLongestAFileMayHave) {
    TempFolder folder;
    for (const size_t length : {241, 242, 250, 255}) {
        const std::string name = std::string(length - 4, 'p') + ".crt";
        for (int save = 0; save < 2; ++save) {
            const FileStatus error = WriteProject(NumberedBoreholes(2, 1, save), folder / name);
            ASSERT_FALSE(error) << length << ": " << error->Text();
        }
        Section back;
        ASSERT_FALSE(ReadProject(back, folder / name));
        EXPECT_EQ(back.Boreholes.size(), 2u);
        EXPECT_EQ(back.Boreholes[0].C, arofintM{1});
    }
    EXPECT_FALSE(AnyLeftOver(FolderContents(folder.Path)));
}

TEST(WriteProject, RefusesAProjectFileNameThatADataFileTakes) {
    const Section section = NumberedBoreholes(4, 1, 3); // 100_0.txt ... 400_0.txt
    struct Case {
        const char* Name;
        const char* LinkTo; // the project name is a link to this, when given
        bool Refused;
    };
    const Case cases[] = {
        {"400_0.txt", nullptr, true},
        {"400_0.TXT", nullptr, true}, // the same file where names ignore case
        {"p.crt", "100_0.txt", true},
        {"p.crt", "./300_0.txt", true},
        {"400_0.crt", nullptr, false},
        {"p.crt", "../elsewhere/100_0.txt", false}, // another folder's file of that name
        {"500_0.txt", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.LinkTo ? std::string(" -> ") + c.LinkTo : ""));
        TempFolder root;
        fs::create_directories(root.Path / "work");
        fs::create_directories(root.Path / "elsewhere");
        if (c.LinkTo)
            fs::create_symlink(c.LinkTo, root.Path / "work" / c.Name);
        ASSERT_FALSE(WriteProject(NumberedBoreholes(4, 2, 9), root / "work/former.crt"));
        const auto before = FolderContents(root.Path);
        const std::string project = root / ("work/" + std::string(c.Name));
        const FileStatus error = WriteProject(section, project);
        if (!c.Refused) {
            EXPECT_FALSE(error) << error->Text();
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Text(), "Cannot write \"" + project +
                                     "\": one of the project's data files has this name; choose "
                                     "another name for the project file");
        EXPECT_EQ(FolderContents(root.Path), before);
    }
}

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
