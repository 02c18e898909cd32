#include "cli_run.h"

#include "files/las_file.h"
#include "files/project_file.h"

#include <gtest/gtest.h>

using namespace kalvero;

namespace {

const std::string Las = std::string(KALVERO_TEST_DATA) + "/las/";

TEST(CliLas, ImportIntoANewProjectThenExportReadsBack) {
    TempFolder folder;
    const std::string project = folder / "new.crt";
    const CliRun imported =
        RunCli("import-las " + (folder / "none.crt") + " " + Las + "plain_2.0.las " + project +
               " --curve GR --curve RHOB --position 12.5");
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    Section section;
    ASSERT_FALSE(ReadProject(section, project));
    ASSERT_EQ(section.Boreholes.size(), 2u);
    // The project file keeps the position in the label line; the mnemonic is not kept there.
    EXPECT_EQ(section.Boreholes[0].HorizontalPosition, 12.5);
    EXPECT_EQ(section.Boreholes[0].Points.size(), 5u);
    EXPECT_EQ(section.Boreholes[0].DataIndex, section.Boreholes[1].DataIndex);
    EXPECT_EQ(section.Boreholes[1].Points[1].second, MissingValue);

    struct Case {
        std::string options;
        std::vector<size_t> entries; // written, in order
    };
    for (const Case& c :
         {Case{"", {0}}, Case{"--entry 1", {1}}, Case{"--entry 1 --group", {0, 1}}}) {
        SCOPED_TRACE(c.options);
        const std::string out = folder / "out.las";
        const CliRun exported = RunCli("export-las " + project + " " + out + " " + c.options);
        ASSERT_EQ(exported.Status, 0) << exported.Err;
        LasFile back;
        ASSERT_FALSE(ReadLasFile(out, {}, back));
        ASSERT_EQ(back.Curves.size(), c.entries.size() + 1);
        for (size_t k = 0; k < c.entries.size(); ++k)
            EXPECT_EQ(CurvePoints(back, k + 1, false), section.Boreholes[c.entries[k]].Points);
    }
}

TEST(CliLas, FeetBecomeMetresUnlessKept) {
    TempFolder folder;
    for (const bool keep : {false, true}) {
        const std::string project = folder / (keep ? "kept.crt" : "metres.crt");
        const CliRun run = RunCli("import-las " + (folder / "none.crt") + " " + Las + "feet.las " +
                                  project + " --curve GR" + (keep ? " --keep-units" : ""));
        ASSERT_EQ(run.Status, 0) << run.Err;
        Section section;
        ASSERT_FALSE(ReadProject(section, project));
        EXPECT_EQ(section.Boreholes[0].Points[1].first, keep ? 101 : 101 * 0.3048);
    }
}

TEST(CliLas, Refusals) {
    TempFolder folder;
    const std::string out = folder / "out.crt";
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"import-las none.crt " + Las + "plain_2.0.las " + out, 2, "--curve"},
        {"import-las none.crt " + Las + "plain_2.0.las " + out + " --curve XX", 2, "no curve XX"},
        {"import-las none.crt " + Las + "plain_2.0.las " + out + " --curve DEPT", 2, "depth"},
        {"import-las none.crt " + Las + "point_cloud.las " + out + " --curve GR", 1,
         "point_cloud.las"},
        {"export-las " + std::string(KALVERO_TEST_DATA) + "/example/demo.crt " +
             (folder / "x.las") + " --entry 0",
         2, "no curve"},
        {"export-las " + std::string(KALVERO_TEST_DATA) + "/example/demo.crt " +
             (folder / "x.las") + " --entry x",
         2, "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.Status, c.status) << run.Err;
        EXPECT_NE(run.Err.find(c.says), std::string::npos) << run.Err;
    }
}

} // namespace
