#include "cli/commands.h"
#include "cli/json_writer.h"

#include "../files/limited_folder.h"
#include "cli_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sys/wait.h>

using namespace kalvero;

namespace {

const std::string Example = std::string(KALVERO_TEST_DATA) + "/example/";

TEST(Cli, HelpVersionAndUsageErrors) {
    const CliRun help = RunCli("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("kalvero-cli dump PROJECT.crt"), std::string::npos);
    const CliRun version = RunCli("--version");
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out.rfind("kalvero-cli ", 0), 0u);

    for (const char* bad : {"", "frobnicate x.crt", "dump", "dump a.crt b.crt", "save a.crt",
                            "dump a.crt --colour red", "dump a.crt --view"}) {
        const CliRun run = RunCli(bad);
        EXPECT_EQ(run.Status, 2) << bad;
        EXPECT_NE(run.Err.find("Usage:"), std::string::npos) << bad;
        EXPECT_TRUE(run.Out.empty()) << bad;
    }
}

TEST(Cli, FileErrorsNameThePath) {
    TempFolder folder;
    const CliRun missing = RunCli("dump " + (folder / "absent.crt"));
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find(folder / "absent.crt"), std::string::npos);
    EXPECT_NE(missing.Err.find("No such file or directory"), std::string::npos);

    const CliRun unwritable = RunCli("save " + Example + "demo.crt " + (folder / "no/dir/out.crt"));
    EXPECT_EQ(unwritable.Status, 1);
    EXPECT_NE(unwritable.Err.find("no/dir"), std::string::npos);
}

TEST(Cli, DumpPrintsTheProject) {
    const CliRun run = RunCli("dump " + Example + "demo.crt");
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (const char* part :
         {"{\"current\":0,\"entries\":[{\"name\":\"100.0\",\"dataFile\":\"",
          "100_0.txt\",\"kind\":2,\"logarithmic\":false,\"horizontalPosition\":100,"
          "\"positionFromSurface\":0,\"percent\":3,\"normType\":0,\"dataIndex\":0,"
          "\"curveColor\":0,\"H\":[5,7.5],\"Z\":[5,12.5],\"C\":[255,65280],\"P\":[0,2],",
          "\"positionFromSurface\":2.5",
          "\"points\":[[0,10],[1,12.5],[2,11]],\"markers\":[]}],\"horizons\":[],"
          "\"flatten\":null}\n"})
        EXPECT_NE(run.Out.find(part), std::string::npos) << part;
}

TEST(Cli, SaveWritesTheSameFiles) {
    TempFolder folder;
    const CliRun run = RunCli("save " + Example + "demo.crt " + (folder / "copy.crt"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadBytes(folder / "copy.crt"), ReadBytes(Example + "demo.crt"));
    EXPECT_EQ(ReadBytes(folder / "100_0.txt"), ReadBytes(Example + "100_0.txt"));
    EXPECT_EQ(ReadBytes(folder / "250_0.txt"), ReadBytes(Example + "250_0.txt"));
}

TEST(Cli, SaveRefusesADataFileNameAndTellsOfAnInterruptedSave) {
    TempFolder folder;
    const CliRun clash = RunCli("save " + Example + "demo.crt " + (folder / "250_0.txt"));
    EXPECT_EQ(clash.Status, 1);
    EXPECT_EQ(clash.Err, "kalvero-cli: Cannot write \"" + folder / "250_0.txt" +
                             "\": one of the project's data files has this name; choose another "
                             "name for the project file\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path));

    // A save into the project's folder that was cut short while writing: undone before reading.
    const std::string project = folder / "p.crt";
    ASSERT_EQ(RunCli("save " + Example + "demo.crt " + project).Status, 0);
    folder.Write(".kalvero-1.new", "half a data file");
    folder.Write(".kalvero-journal",
                 "kalvero-journal 1 p.crt\nfile . .kalvero-1.new .kalvero-1.old 100_0.txt\n");
    const CliRun settled = RunCli("save " + project + " " + (folder / "copy.crt"));
    EXPECT_EQ(settled.Status, 0);
    EXPECT_EQ(settled.Err, "kalvero-cli: An interrupted save of \"" + project +
                               "\" was undone: its former files are kept\n");
    EXPECT_EQ(ReadBytes(folder / "copy.crt"), ReadBytes(Example + "demo.crt"));
    EXPECT_FALSE(std::filesystem::exists(folder / ".kalvero-1.new"));
}

// The demo saved into the folder as p.crt, with the side file given beside it.
std::string DemoWithSideFile(const TempFolder& folder, const std::string& side) {
    const std::string project = folder / "p.crt";
    EXPECT_EQ(RunCli("save " + Example + "demo.crt " + project).Status, 0);
    folder.Write("p.kalvero", side);
    return project;
}

TEST(Cli, SaveCarriesTheSideFileAndTellsOfSkippedLines) {
    TempFolder folder;
    const std::string project =
        DemoWithSideFile(folder, "Kalvero 1\r\nhorizon\tTop\t255\t1\t2\t-1\t16777215\t1\r\n"
                                 "marker\t1\tTop\t4.5\r\nmarker\t7\tTop\t1\r\nlater\tkind\r\n");
    const CliRun run = RunCli("save " + project + " " + (folder / "copy.crt"));
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "kalvero-cli: 1 line of \"" + folder / "p.kalvero" +
                           "\" could not be read and was skipped (line 4: a marker names an "
                           "entry the project does not have)\n");
    EXPECT_EQ(ReadBytes(folder / "copy.kalvero"),
              "Kalvero 1\r\nhorizon\tTop\t255\t1\t2\t-1\t16777215\t1\r\n"
              "marker\t1\tTop\t4.5\r\nlater\tkind\r\n");
    // The project file and data files are those of the project without markers.
    EXPECT_EQ(ReadBytes(folder / "copy.crt"), ReadBytes(Example + "demo.crt"));
}

// What the side file holds is in the dump: the markers with their entries, the horizons, the
// flattening, and in the view the shifts and the line it gives.
TEST(Cli, DumpShowsWhatTheSideFileHolds) {
    TempFolder folder;
    // The curve's top is 2.5 below the surface: its marker lies at 5.5, the borehole's at 4. (The
    // strips are wider when flattened, as the view then reaches higher.)
    const std::string project =
        DemoWithSideFile(folder, "Kalvero 1\r\nhorizon\tTop\t255\t1\t2\t-1\t16777215\t0\r\n"
                                 "marker\t0\tTop\t4\r\nmarker\t1\tTop\t3\r\nflatten\tTop\r\n");
    const CliRun run = RunCli("dump " + project + " --view 300x200");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    for (const char* part :
         {"\"markers\":[{\"name\":\"Top\",\"depth\":4}]}",
          "\"markers\":[{\"name\":\"Top\",\"depth\":3}]}],",
          "\"horizons\":[{\"name\":\"Top\",\"lineColor\":255,\"style\":1,\"width\":2,"
          "\"fillPattern\":-1,\"fillColor\":16777215,\"span\":false}],\"flatten\":\"Top\"",
          "\"shifts\":[0,-1.5],\"correlation\":[{\"horizon\":\"Top\",\"segments\":[[100.42,4,"
          "249.58,4]],"})
        EXPECT_NE(run.Out.find(part), std::string::npos) << part << "\n" << run.Out;
    // --flatten none shows it as it lies.
    const CliRun plain = RunCli("dump " + project + " --view 300x200 --flatten none");
    ASSERT_EQ(plain.Status, 0) << plain.Err;
    EXPECT_NE(plain.Out.find("\"flatten\":null,\"view\""), std::string::npos) << plain.Out;
    EXPECT_NE(plain.Out.find("\"shifts\":[0,0],\"correlation\":[{\"horizon\":\"Top\","
                             "\"segments\":[[100.375,4,249.625,5.5]],"),
              std::string::npos)
        << plain.Out;
}

uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(Cli, RenderWritesEachFormat) {
    TempFolder folder;
    const CliRun png =
        RunCli("render " + Example + "demo.crt " + (folder / "s.png") + " --size 300x200");
    ASSERT_EQ(png.Status, 0) << png.Err;
    const std::string bytes = ReadBytes(folder / "s.png");
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 4), "\x89PNG");
    EXPECT_EQ(BigEndian(bytes, 16), 300u);
    EXPECT_EQ(BigEndian(bytes, 20), 200u);

    ASSERT_EQ(RunCli("render " + Example + "demo.crt " + (folder / "s.svg")).Status, 0);
    EXPECT_NE(ReadBytes(folder / "s.svg").find("<svg"), std::string::npos);
    ASSERT_EQ(RunCli("render " + Example + "demo.crt " + (folder / "S.PDF")).Status, 0);
    EXPECT_EQ(ReadBytes(folder / "S.PDF").substr(0, 5), "%PDF-");

    EXPECT_EQ(RunCli("render " + Example + "demo.crt " + (folder / "s.gif")).Status, 2);
    EXPECT_EQ(RunCli("render " + Example + "demo.crt " + (folder / "s.png --size 0x5")).Status, 2);
    const CliRun unwritable = RunCli("render " + Example + "demo.crt " + (folder / "no/s.png"));
    EXPECT_EQ(unwritable.Status, 1);
    EXPECT_NE(unwritable.Err.find(folder / "no/s.png"), std::string::npos);
}

TEST(Cli, DumpWithView) {
    const CliRun run = RunCli("dump " + Example + "demo.crt --view 800x600");
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (const char* part :
         {"\"view\":{\"bottomAxis\":[100,250],\"leftAxis\":[0,12.5],\"viewTop\":0,"
          "\"viewBottom\":12.5,\"error\":null,\"entries\":[{\"columnLeft\":99.625,"
          "\"columnRight\":100.375,\"curveMean\":0,\"curveMin\":0,\"curveMax\":0,"
          "\"series\":[[99.625,0,\"\",false],[100.375,12.5,\"\",false]],\"picture\":[",
          "{\"columnLeft\":249.625,\"columnRight\":250.375,",
          "\"series\":[[249.25,0,\"\",true],[250,1,\"\",true],",
          "\"picture\":null}],\"shifts\":[0,0],\"correlation\":[],\"unitFills\":[]}}\n"})
        EXPECT_NE(run.Out.find(part), std::string::npos) << part << "\n" << run.Out;
}

// --flatten takes a horizon of the project or none; the demo has no horizons.
TEST(Cli, FlattenOnAHorizonOfTheProject) {
    const CliRun none = RunCli("dump " + Example + "demo.crt --flatten none");
    ASSERT_EQ(none.Status, 0) << none.Err;
    EXPECT_NE(none.Out.find("\"flatten\":null}\n"), std::string::npos);
    TempFolder folder;
    for (const std::string& command :
         {"dump " + Example + "demo.crt --view 300x200 --flatten Top",
          "render " + Example + "demo.crt " + (folder / "out.png") + " --flatten 'Top sand'"}) {
        const CliRun unknown = RunCli(command);
        EXPECT_EQ(unknown.Status, 2) << command;
        EXPECT_NE(unknown.Err.find("no horizon named \""), std::string::npos) << unknown.Err;
        EXPECT_TRUE(unknown.Out.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "out.png"));
    EXPECT_EQ(RunCli("dump " + Example + "demo.crt --flatten").Status, 2);
}

TEST(Cli, SectionFileAndBitmaps) {
    TempFolder folder;
    const std::string picture = std::string(KALVERO_TEST_DATA) + "/golden/demo_320x200.png";
    const std::string section = folder.Write("s.sec", picture + "\r\n0 0 1000 200\r\n");
    const CliRun dump = RunCli("dump " + Example + "demo.crt --view 640x480 --section " + section);
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    EXPECT_NE(dump.Out.find("\"bottomAxis\":[0,1000],\"leftAxis\":[0,200]"), std::string::npos);
    const CliRun bad = RunCli("dump " + Example + "demo.crt --section " + (folder / "none.sec"));
    EXPECT_EQ(bad.Status, 1);
    EXPECT_NE(bad.Err.find(folder / "none.sec"), std::string::npos);

    const CliRun exported =
        RunCli("export-bitmaps " + Example + "demo.crt " + folder.Path.string());
    ASSERT_EQ(exported.Status, 0) << exported.Err;
    EXPECT_EQ(ReadBytes(folder / "100_0.bmp").substr(0, 2), "BM");
    EXPECT_TRUE(ReadBytes(folder / "250_0.bmp").empty()); // a curve has no column picture
    EXPECT_EQ(RunCli("export-bitmaps " + Example + "demo.crt " + (folder / "missing")).Status, 1);
    EXPECT_EQ(RunCli("export-bitmaps " + Example + "demo.crt").Status, 2);
}

// Every command that writes, into a folder that refuses the writes: status 1, one line naming the
// file, and the files saved there before read back unchanged.
TEST(Cli, FailedWritesKeepFormerFilesAndSayWhichFile) {
    using Limit = LimitedFolder::Limit;
    const std::string demo = Example + "demo.crt ";
    for (const Limit limit : {Limit::ReadOnly, Limit::Full}) {
        for (const std::string& command :
             {"save " + demo + "@/demo.crt", "export-bitmaps " + demo + "@",
              "render " + demo + "@/demo.png --size 320x200"}) {
            SCOPED_TRACE(command + (limit == Limit::Full ? " (full)" : " (read-only)"));
            LimitedFolder folder(limit);
            if (!folder.Ready()) {
                std::cout << "[ skipped  ] " << folder.WhyNot() << "\n";
                continue;
            }
            const std::string arguments = command.substr(0, command.find('@')) + folder / "" +
                                          command.substr(command.find('@') + 1);
            ASSERT_EQ(RunCli(arguments).Status, 0) << "the first write";
            const auto before = folder.Contents();
            folder.Apply();

            const CliRun failed = RunCli(arguments);
            EXPECT_EQ(failed.Status, 1);
            EXPECT_EQ(std::count(failed.Err.begin(), failed.Err.end(), '\n'), 1) << failed.Err;
            EXPECT_NE(failed.Err.find("Cannot write \"" + folder / ""), std::string::npos)
                << failed.Err;
            EXPECT_EQ(folder.Contents(), before);
        }
    }
}

TEST(JsonWriter, NumbersAndTexts) {
    std::string out;
    JsonWriter json(out);
    json.BeginArray()
        .Number(0.1)
        .Number(1e300)
        .Number(-0.0)
        .Number(std::numeric_limits<double>::infinity())
        .Number(std::nan(""))
        .Integer(-2147483648LL)
        .String("a\"b\\c\n\x01")
        .String("\xC3\xA9") // valid UTF-8 stays
        .String("\xE9")     // a Latin-1 byte becomes its character
        .String("\xED\xA0\x80")
        .EndArray();
    EXPECT_EQ(out, "[0.1,1e+300,-0,null,null,-2147483648,\"a\\\"b\\\\c\\u000a\\u0001\","
                   "\"\xC3\xA9\",\"\xC3\xA9\",\"\xC3\xAD\xC2\xA0\xC2\x80\"]");
}

TEST(CliArguments, Sizes) {
    struct Case {
        const char* Text;
        bool Valid;
    };
    for (const Case& c : {Case{"1920x1080", true}, Case{"1x1", true}, Case{"0x10", false},
                          Case{"10x", false}, Case{"x10", false}, Case{"10X10", false},
                          Case{"-5x10", false}, Case{"10x10x", false}, Case{"99999x10", false}})
        EXPECT_EQ(ParsePixelSize(c.Text).has_value(), c.Valid) << c.Text;
}

} // namespace
