// Memory that runs out while a project is read: the read stops with an error naming the data
// file, and the program goes on. The read runs in a child process with little address space.
#include "files/project_file.h"

#include "save_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>

using namespace kalvero;

namespace {

// The address space the process uses now, in bytes.
size_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024;
    return 0;
}

TEST(ReadProject, RunningOutOfMemoryNamesTheDataFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer ends the program where memory runs out instead of throwing";
#endif
    TempFolder folder;
    std::string big;
    for (int i = 0; i < 1000000; ++i)
        big += std::to_string(i) + " 1 0 0\r\n";
    folder.Write("small.txt", "0 1 0 0\r\n");
    folder.Write("big.txt", big);
    const std::string project = folder.Write(
        "p.crt", "small.txt\r\n1\r\n1 3 0 0 0 0 0\r\nbig.txt\r\n2\r\n2 3 0 0 0 0 0\r\n");
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const int status = InChild([&] {
        // 16 MB more than now: the million points of big.txt need about 24.
        const rlimit limit{AddressSpaceInUse() + (16 << 20), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        Section section;
        const FileStatus error = ReadProject(section, project);
        const std::string said = (error ? error->Text() : "no error") + ", " +
                                 std::to_string(section.Boreholes.size()) + " entries";
        return ::write(pipe[1], said.data(), said.size()) > 0 ? 0 : 1;
    });
    ::close(pipe[1]);
    char said[512] = {};
    const ssize_t got = ::read(pipe[0], said, sizeof said - 1);
    ::close(pipe[0]);
    ASSERT_EQ(status, 0);
    ASSERT_GT(got, 0);
    EXPECT_EQ(std::string(said),
              "Cannot read \"" + folder / "big.txt" + "\": not enough memory, 1 entries");
}

} // namespace
