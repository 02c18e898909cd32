// kalvero-cli las-dump: the LAS file as read, as JSON.
#include "cli/commands.h"

#include "../files/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

const std::string Las = std::string(KALVERO_TEST_DATA) + "/las/";

struct CliRun {
    int Status;
    std::string Out, Err;
};

CliRun LasDump(const std::string& arguments) {
    TempFolder folder;
    const std::string command = std::string(KALVERO_CLI) + " " + arguments + " >" +
                                (folder / "out") + " 2>" + (folder / "err");
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(folder / "out"),
            ReadBytes(folder / "err")};
}

TEST(LasDump, PrintsTheFileAsRead) {
    const CliRun run = LasDump("las-dump " + Las + "plain_2.0.las");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out,
              "{\"version\":\"2.0\",\"wrap\":false,\"null\":-999.25,\"depthUnit\":\"M\","
              "\"well\":{\"STRT\":\"1500.0\",\"STOP\":\"1500.4\",\"STEP\":\"0.1\","
              "\"NULL\":\"-999.25\",\"COMP\":\"North Drilling\",\"WELL\":\"Well 12-7\","
              "\"FLD\":\"Kama\",\"LOC\":\"55.7 N 52.4 E\",\"SRVC\":\"Logging Co\","
              "\"DATE\":\"2021-06-14\",\"UWI\":\"100123401234W500\"},"
              "\"curves\":[{\"mnemonic\":\"DEPT\",\"unit\":\"M\",\"description\":\"1 DEPTH\","
              "\"values\":[1500,1500.1,1500.2,1500.3,1500.4]},"
              "{\"mnemonic\":\"GR\",\"unit\":\"GAPI\",\"description\":\"2 GAMMA RAY\","
              "\"values\":[71.25,72.5,null,80,81.75]},"
              "{\"mnemonic\":\"RHOB\",\"unit\":\"G/CM3\",\"description\":\"3 BULK DENSITY\","
              "\"values\":[2.451,null,2.46,2.47,2.475]}],\"warnings\":[]}\n");
    EXPECT_TRUE(run.Err.empty());
}

TEST(LasDump, GapsWarningsAndTexts) {
    const CliRun nulls = LasDump("las-dump " + Las + "null_spellings.las");
    ASSERT_EQ(nulls.Status, 0) << nulls.Err;
    for (const char* part :
         {"\"null\":-999.25,", "\"values\":[null,null,null,null,null]",
          "\"values\":[5,null,null,null,-999.2]",
          "\"warnings\":[{\"line\":16,\"text\":\"A: 3 values are no readable numbers (the first "
          "\\\"N/A\\\"), read as gaps\"},{\"line\":16,\"text\":\"B: 2 values are no readable "
          "numbers (the first \\\"---\\\"), read as gaps\"}]}"})
        EXPECT_NE(nulls.Out.find(part), std::string::npos) << part << "\n" << nulls.Out;

    // No NULL line, a whole-file warning without a line, and texts of a code page as UTF-8.
    const CliRun noVersion = LasDump("las-dump " + Las + "no_version.las");
    ASSERT_EQ(noVersion.Status, 0) << noVersion.Err;
    EXPECT_NE(noVersion.Out.find("{\"version\":null,\"wrap\":false,\"null\":-999.25,"),
              std::string::npos);
    const CliRun noNull = LasDump("las-dump " + Las + "no_null.las");
    EXPECT_NE(noNull.Out.find("\"null\":null,"), std::string::npos) << noNull.Out;
    EXPECT_NE(noNull.Out.find("\"values\":[-999.25,7]"), std::string::npos) << noNull.Out;
    const CliRun cyrillic = LasDump("las-dump " + Las + "cp866.las");
    EXPECT_NE(cyrillic.Out.find("\"WELL\":\"Скважина 5-бис\""), std::string::npos);
    EXPECT_NE(cyrillic.Out.find("{\"mnemonic\":\"ГК\",\"unit\":\"мкР/ч\",\"description\":"
                                "\"Гамма-каротаж\",\"values\":[8.5,9,9.5]}"),
              std::string::npos)
        << cyrillic.Out;
    const CliRun wrapped = LasDump("las-dump " + Las + "wrapped_2.0.las");
    EXPECT_NE(wrapped.Out.find("\"wrap\":true,\"null\":-999.25,\"depthUnit\":\"FT\""),
              std::string::npos);
}

TEST(LasDump, RefusedOrMissingFilesAreNamed) {
    for (const std::string& file :
         {Las + "point_cloud.las", Las + "nul_bytes.las", Las + "no_log.las", Las + "absent.las"}) {
        const CliRun run = LasDump("las-dump " + file);
        EXPECT_EQ(run.Status, 1) << file;
        EXPECT_TRUE(run.Out.empty()) << file;
        EXPECT_NE(run.Err.find("kalvero-cli: Cannot "), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find(file), std::string::npos) << run.Err;
    }
    EXPECT_NE(LasDump("las-dump " + Las + "point_cloud.las").Err.find("LAS point cloud"),
              std::string::npos);
}

TEST(LasDump, UsageErrors) {
    for (const char* bad : {"las-dump", "las-dump a.las b.las", "las-dump a.las --view 10x10"}) {
        const CliRun run = LasDump(bad);
        EXPECT_EQ(run.Status, 2) << bad;
        EXPECT_NE(run.Err.find("Usage:"), std::string::npos) << bad;
        EXPECT_TRUE(run.Out.empty()) << bad;
    }
    EXPECT_NE(LasDump("--help").Out.find("kalvero-cli las-dump FILE.las"), std::string::npos);
}

} // namespace
