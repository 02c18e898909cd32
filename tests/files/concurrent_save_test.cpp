// Saves of one project from two programs at once (two windows, a window and kalvero-cli) take turns
// through the folder's lock; one that cannot get its turn soon says why and changes nothing.
#include "files/folder_lock.h"
#include "files/project_file.h"

#include "save_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace kalvero;
using namespace std::chrono_literals;

namespace {

TEST(ConcurrentSaves, ASaveThatFindsTheFolderBusyWaitsAWhileThenSaysWhy) {
    TempFolder folder;
    const std::string project = folder / "p.crt";
    ASSERT_FALSE(WriteProject(NumberedBoreholes(2, 1, 1), project));
    const auto before = FolderContents(folder.Path);
    {
        const SaveOptions plain;
        FolderLock other; // as another program's save in progress holds it
        ASSERT_FALSE(other.Take(folder / "", project, "write", SaveCalls(plain)));
        SaveOptions brief;
        brief.LockWait = 100ms;
        const FileStatus error = WriteProject(NumberedBoreholes(3, 2, 5), project, nullptr, brief);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Text(), "Cannot write \"" + project +
                                     "\": another program is saving into this folder; try again "
                                     "when it has finished");
        auto now = FolderContents(folder.Path);
        EXPECT_EQ(now.erase(".kalvero-lock"), 1u);
        EXPECT_EQ(now, before);
    }
    ASSERT_FALSE(WriteProject(NumberedBoreholes(3, 2, 5), project));
    EXPECT_EQ(FolderContents(folder.Path).size(), 4u) << "the project, three data files";
}

TEST(ConcurrentSaves, TwoProgramsSavingAtOnceLeaveOneWholeProject) {
    const kalvero::Section sections[2] = {NumberedBoreholes(100, 1, 1),
                                          NumberedBoreholes(100, 3, 7)};
    std::map<std::string, std::string> expected[2];
    for (int i : {0, 1}) {
        TempFolder reference;
        ASSERT_FALSE(WriteProject(sections[i], reference / "p.crt"));
        expected[i] = FolderContents(reference.Path);
    }
    MemoryFolder folder;
    const std::string project = folder / "p.crt";
    for (int round = 0; round < 4; ++round) {
        // Both begin at the same moment, so that their saves overlap.
        const auto start = std::chrono::steady_clock::now() + 30ms;
        pid_t children[2];
        for (int i : {0, 1}) {
            children[i] = ::fork();
            if (children[i] == 0) {
                std::this_thread::sleep_until(start);
                ::_exit(WriteProject(sections[i], project) ? 1 : 0);
            }
        }
        for (pid_t child : children) {
            int status = -1;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const auto now = FolderContents(folder.Path);
        EXPECT_TRUE(now == expected[0] || now == expected[1]) << "round " << round << ": mixed";
    }
}

} // namespace
