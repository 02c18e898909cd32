#include "files/project_file.h"
#include "files/side_file.h"

#include "save_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kalvero;
namespace fs = std::filesystem;

namespace {

using Contents = std::map<std::string, std::string>;

Section ThreeBoreholes() {
    return NumberedBoreholes(3, 2, 10);
}

// A side file of every kind of line, written as the program writes it.
const std::string FullText = "Kalvero 1\r\n"
                             "horizon\tTop of Jurassic\t255\t0\t2\t-1\t16777215\t1\r\n"
                             "horizon\tКровля мела\t16711680\t1\t3\t4\t65280\t0\r\n"
                             "marker\t0\tTop of Jurassic\t12.5\r\n"
                             "marker\t0\tКровля мела\t0.1\r\n"
                             "marker\t2\tTop of Jurassic\t-3.0000000000000004\r\n"
                             "marker\t2\tКровля мела\t1e-07\r\n"
                             "name\t1\tGR, API units\r\n"
                             "flatten\tКровля мела\r\n"
                             "unit\tft\r\n"
                             "fillname\t2\t255\tSandstone, fine\r\n"
                             "fillname\t4\t65280\tClay\r\n"
                             "figure\thscale\t1000\r\n"
                             "figure\ttitle\tLine 7\tnorth\r\n"
                             "legend\tfrom a later version\r\n"
                             "zz\r\n";

TEST(SideFile, ReadsAndWritesBackByteForByte) {
    Section s = ThreeBoreholes();
    // "figure" with a value holding a tab is no line of ours: it is kept as it came.
    const SideFileRead read = ApplySideFileText(s, FullText);
    EXPECT_EQ(read.BadLines, 1u);
    EXPECT_EQ(read.FirstBadLine, 14u);
    EXPECT_EQ(s.Boreholes[1].Name, "GR, API units");
    ASSERT_EQ(s.Horizons.size(), 2u);
    EXPECT_EQ(s.Horizons[1].Name, "Кровля мела");
    EXPECT_EQ(s.Horizons[1].LineColor, 0xFF0000);
    EXPECT_EQ(s.Horizons[1].Style, 1);
    EXPECT_EQ(s.Horizons[1].Width, 3);
    EXPECT_EQ(s.Horizons[1].FillPattern, 4);
    EXPECT_EQ(s.Horizons[1].FillColor, 0x00FF00);
    EXPECT_FALSE(s.Horizons[1].Span);
    ASSERT_EQ(s.Boreholes[0].Markers.size(), 2u);
    EXPECT_EQ(s.Boreholes[0].Markers[0].Depth, 12.5);
    EXPECT_TRUE(s.Boreholes[1].Markers.empty());
    EXPECT_EQ(s.Boreholes[2].Markers[0].Depth, -3.0000000000000004);
    EXPECT_EQ(s.FlattenOn, "Кровля мела");
    EXPECT_EQ(s.Unit, "ft");
    EXPECT_EQ((s.LegendNames[Fill{2, 255}]), "Sandstone, fine");
    ASSERT_EQ(s.FigureOptions.size(), 1u);
    EXPECT_EQ(s.UnknownSideLines, (std::vector<std::string>{"legend\tfrom a later version", "zz"}));

    std::string expected = FullText;
    expected.erase(expected.find("figure\ttitle"),
                   std::string("figure\ttitle\tLine 7\tnorth\r\n").size());
    EXPECT_EQ(SideFileText(s), expected);
    Section again = ThreeBoreholes();
    EXPECT_EQ(ApplySideFileText(again, expected).BadLines, 0u);
    EXPECT_EQ(SideFileText(again), expected);
}

TEST(SideFile, BadLinesAreSkippedAndCounted) {
    struct Case {
        const char* Line;
        const char* Why;
    };
    const Case cases[] = {
        {"horizon\tA\t0\t0\t2\t-1\t0", "seven fields"},
        {"horizon\t\t0\t0\t2\t-1\t0\t1", "no name"},
        {"horizon\tA\tred\t0\t2\t-1\t0\t1", "a colour that is no number"},
        {"horizon\tA\t0\t3\t2\t-1\t0\t1", "style 3"},
        {"horizon\tA\t0\t0\t0\t-1\t0\t1", "width 0"},
        {"horizon\tA\t0\t0\t2\t-2\t0\t1", "pattern -2"},
        {"horizon\tA\t0\t0\t2\t-1\t0\t2", "span 2"},
        {"horizon\tB\t0\t0\t2\t-1\t0\t1", "a second B"},
        {"marker\t3\tB\t1", "an entry past the last"},
        {"marker\t-1\tB\t1", "a negative entry"},
        {"marker\t0\t\t1", "no horizon"},
        {"marker\t0\tB\t1,5", "a decimal comma"},
        {"marker\t0\tB\tnan", "not a number"},
        {"marker\t0\tB\tinf", "no finite depth"},
        {"marker\t1\tB\t2", "a second marker of B in entry 1"},
        {"flatten\tC", "a horizon nobody holds"},
        {"unit\tkm", "an unknown unit"},
        {"fillname\t2\t255\t", "an empty name"},
        {"figure\t\t1", "no key"},
        {"name\t3\tGR", "a name of an entry past the last"},
        {"name\t0\t", "an empty name"},
    };
    for (const Case& c : cases) {
        Section s = ThreeBoreholes();
        const std::string text = std::string("Kalvero 1\n") +
                                 "horizon\tB\t0\t0\t2\t-1\t0\t1\n"
                                 "marker\t1\tB\t1.5\n" +
                                 c.Line + "\nmarker\t2\tB\t4\n";
        const SideFileRead read = ApplySideFileText(s, text);
        EXPECT_EQ(read.BadLines, 1u) << c.Why;
        EXPECT_EQ(read.FirstBadLine, 4u) << c.Why;
        // The good lines around it are read.
        EXPECT_EQ(s.Horizons.size(), 1u) << c.Why;
        EXPECT_EQ(s.Boreholes[1].Markers.size(), 1u) << c.Why;
        EXPECT_EQ(s.Boreholes[1].Markers[0].Depth, 1.5) << c.Why;
        EXPECT_EQ(s.Boreholes[2].Markers.size(), 1u) << c.Why;
        EXPECT_TRUE(s.UnknownSideLines.empty()) << c.Why;
    }
}

TEST(SideFile, MarkersWithoutAHorizonLineGetDefaultHorizons) {
    Section s = ThreeBoreholes();
    s.Horizons.push_back({"stale"});
    s.Boreholes[1].Markers.push_back({"stale", 1});
    // A byte order mark and bare LF line ends are read too; blank lines are passed over.
    const SideFileRead read = ApplySideFileText(
        s, "\xEF\xBB\xBFKalvero 1\n\nhorizon\tA\t7\t0\t2\t-1\t0\t1\nmarker\t0\tB\t1\n"
           "marker\t1\tC\t2\nmarker\t2\tB\t3\nmarker\t2\tA\t4\n");
    EXPECT_EQ(read.BadLines, 0u);
    ASSERT_EQ(s.Horizons.size(), 3u);
    EXPECT_EQ(s.Horizons[0].Name, "A");
    EXPECT_EQ(s.Horizons[1].Name, "B");
    EXPECT_EQ(s.Horizons[2].Name, "C");
    EXPECT_NE(s.Horizons[1].LineColor, s.Horizons[2].LineColor);
    EXPECT_TRUE(s.Horizons[1].Span);
    EXPECT_EQ(s.Horizons[1].FillPattern, -1);
    // What the section held before is replaced, not added to.
    ASSERT_EQ(s.Boreholes[1].Markers.size(), 1u);
    EXPECT_EQ(s.Boreholes[1].Markers[0].Name, "C");

    Section other = ThreeBoreholes();
    const SideFileRead notOurs =
        ApplySideFileText(other, "Layers 1\r\nhorizon\tA\t7\t0\t2\t-1\t0\t1\r\n");
    EXPECT_EQ(notOurs.FirstBadLine, 1u);
    EXPECT_TRUE(other.Horizons.empty());
}

TEST(SideFile, PathBesideTheProject) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/line 7.crt", "/data/line 7.kalvero"},
        {"LINE.CRT", "LINE.kalvero"},
        {"a.txt", "a.txt.kalvero"},
        {"/data/.crt", "/data/.crt.kalvero"},
        {"a.crt.bak", "a.crt.bak.kalvero"},
    };
    for (const auto& [project, side] : cases)
        EXPECT_EQ(SideFilePath(project), side) << project;
}

// A section with horizons and markers, and the same without: what the project keeps of them.
struct MarkedSection {
    Section Plain = ThreeBoreholes();
    Section Marked = ThreeBoreholes();
    MarkedSection() {
        EXPECT_EQ(ApplySideFileText(Marked, "Kalvero 1\nhorizon\tTop\t255\t2\t1\t3\t0\t0\n"
                                            "marker\t0\tTop\t2.25\nmarker\t2\tBase\t7\n"
                                            "flatten\tTop\n")
                      .BadLines,
                  0u);
    }
};

TEST(SideFile, KeepsTheNamesThatTheProjectFileCannot) {
    TempFolder folder;
    Section s = ThreeBoreholes();
    s.Boreholes[0].Name = "NPHI";
    s.Boreholes[1].Name = "200.0"; // the label the project file writes
    s.Boreholes[2].Name = "12.5";  // the label of a former position
    ASSERT_FALSE(WriteProject(s, folder / "p.crt"));
    EXPECT_EQ(ReadBytes(folder / "p.kalvero"), "Kalvero 1\r\nname\t0\tNPHI\r\n");
    Section read;
    ASSERT_FALSE(ReadProject(read, folder / "p.crt"));
    EXPECT_EQ(read.Boreholes[0].Name, "NPHI");
    EXPECT_EQ(read.Boreholes[1].Name, "200.0");
    EXPECT_EQ(read.Boreholes[2].Name, "300.0");
    // Names given in the window (none) or by the project file keep no side file.
    s.Boreholes[0].Name.clear();
    ASSERT_FALSE(WriteProject(s, folder / "p.crt"));
    EXPECT_FALSE(fs::exists(folder / "p.kalvero"));
}

TEST(SideFile, SavedBesideTheProjectWhoseFilesStayAsTheyWere) {
    MarkedSection sections;
    TempFolder plain, marked;
    ASSERT_FALSE(WriteProject(sections.Plain, plain / "p.crt"));
    ASSERT_FALSE(WriteProject(sections.Marked, marked / "p.crt"));
    Contents plainFiles = FolderContents(plain.Path);
    Contents markedFiles = FolderContents(marked.Path);
    ASSERT_TRUE(markedFiles.count("p.kalvero"));
    EXPECT_EQ(markedFiles["p.kalvero"].substr(5), SideFileText(sections.Marked));
    markedFiles.erase("p.kalvero");
    EXPECT_EQ(markedFiles, plainFiles);

    Section read;
    std::string warning;
    ASSERT_FALSE(ReadProject(read, marked / "p.crt", {}, &warning));
    EXPECT_EQ(warning, "");
    EXPECT_EQ(SideFileText(read), SideFileText(sections.Marked));
    EXPECT_EQ(read.FlattenOn, "Top");
    ASSERT_EQ(read.Boreholes[2].Markers.size(), 1u);
    EXPECT_EQ(read.Boreholes[2].Markers[0].Name, "Base");

    // A section that keeps nothing any more removes the side file in the same save.
    ASSERT_FALSE(WriteProject(sections.Plain, marked / "p.crt"));
    EXPECT_EQ(FolderContents(marked.Path), plainFiles);
    // Read over a section that had markers, a project without a side file clears them.
    ASSERT_FALSE(ReadProject(read, marked / "p.crt"));
    EXPECT_TRUE(SideFileHoldsNothing(read));
}

TEST(SideFile, ProblemsWarnButNeverStopTheOpening) {
    MarkedSection sections;
    TempFolder folder;
    ASSERT_FALSE(WriteProject(sections.Plain, folder / "p.crt"));
    Section read;
    std::string warning;

    folder.Write("p.kalvero", "Kalvero 1\r\nmarker\t9\tTop\t1\r\nmarker\t0\tTop\tdeep\r\n"
                              "marker\t1\tTop\t3\r\n");
    ASSERT_FALSE(ReadProject(read, folder / "p.crt", {}, &warning));
    EXPECT_EQ(warning, "2 lines of \"" + folder / "p.kalvero" +
                           "\" could not be read and were skipped (line 2: a marker names an "
                           "entry the project does not have)");
    EXPECT_EQ(read.Boreholes[1].Markers.size(), 1u);

    // A side file that cannot be read at all, or is not ours, is left alone by the next save
    // while the section keeps nothing of its own; once it does, the save replaces it.
    for (const bool folderInItsPlace : {true, false}) {
        fs::remove_all(folder / "p.kalvero");
        if (folderInItsPlace)
            fs::create_directory(folder / "p.kalvero");
        else
            folder.Write("p.kalvero", "notes of the user\n");
        ASSERT_FALSE(ReadProject(read, folder / "p.crt", {}, &warning));
        EXPECT_NE(warning.find("could not be read"), std::string::npos) << warning;
        EXPECT_NE(warning.find(folder / "p.kalvero"), std::string::npos) << warning;
        EXPECT_TRUE(SideFileHoldsNothing(read));
        ASSERT_FALSE(WriteProject(read, folder / "p.crt"));
        EXPECT_EQ(fs::is_directory(folder / "p.kalvero"), folderInItsPlace);
        if (!folderInItsPlace) {
            EXPECT_EQ(ReadBytes(folder / "p.kalvero"), "notes of the user\n");
            read.Horizons.push_back({"Top"});
            ASSERT_FALSE(WriteProject(read, folder / "p.crt"));
            EXPECT_EQ(ReadBytes(folder / "p.kalvero"), SideFileText(read));
        }
    }
}

} // namespace
