#include "files/atomic_write.h"
#include "files/project_file.h"
#include "files/side_file.h"

#include "save_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/stat.h>

using namespace kalvero;
namespace fs = std::filesystem;

namespace {

using Contents = std::map<std::string, std::string>;

// A project folder before a save and the same after it. The folder "work" holds the project,
// three data files (one a link to a set-user-id file in "elsewhere") and a file of the user's;
// the save changes two data files, adds one, leaves one out, and rewrites the project, which in
// one variant is a link to a file in "elsewhere". The former section has markers, which the new
// one has not: its side file goes; in the variant, the new one has them, and it comes.
class SaveScene {
public:
    explicit SaveScene(bool projectThroughLink) {
        fs::create_directories(Root / "work");
        fs::create_directories(Root / "elsewhere");
        if (projectThroughLink)
            fs::create_symlink("../elsewhere/real.crt", Root / "work/p.crt");
        Section former = NumberedBoreholes(3, 1, 10);
        if (!projectThroughLink)
            ApplySideFileText(former, "Kalvero 1\nmarker\t1\tTop\t2\n");
        EXPECT_FALSE(WriteProject(former, Project()));
        fs::rename(Root / "work/200_0.txt", Root / "elsewhere/shared.txt");
        ::chmod((Root / "elsewhere/shared.txt").c_str(), 04755);
        fs::create_symlink("../elsewhere/shared.txt", Root / "work/200_0.txt");
        Root.Write("work/notes.txt", "the user's own");
        New.Boreholes = NumberedBoreholes(2, 2, 20).Boreholes;
        New.Boreholes.push_back(NumberedBoreholes(4, 3, 30).Boreholes[3]); // at 400
        if (projectThroughLink)
            ApplySideFileText(New, "Kalvero 1\nmarker\t2\tBase\t9\n");
        Before = Now();
        fs::copy(Root.Path, Saved.Path,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        EXPECT_FALSE(WriteProject(New, Project()));
        After = Now();
        Reset();
    }

    std::string Project() const { return Root / "work/p.crt"; }
    Contents Now() const { return FolderContents(Root.Path); }
    void Reset() {
        for (const char* folder : {"work", "elsewhere"}) {
            fs::remove_all(Root.Path / folder);
            fs::copy(Saved.Path / folder, Root.Path / folder,
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
    }
    // Opens the project as the program does, which settles a save left unfinished, and tells
    // whether the folders then hold the files before the save, after it, or something else.
    std::string Outcome() const {
        Section opened;
        const FileStatus error = ReadProject(opened, Project());
        if (error)
            return "open failed: " + error->Text();
        const Contents now = Now();
        return now == Before ? "before" : now == After ? "after" : "mixed";
    }

    Section New;
    Contents Before, After;

private:
    MemoryFolder Root, Saved;
};

enum class Break { Fail, Kill };

// The save with its k-th step broken: failing with EIO, or the program killed right before it.
// Where links are refused (a folder of another user's files), every former file is moved aside.
std::string BreakStep(const SaveScene& scene, Break how, int k, bool refuseLinks) {
    int step = 0;
    SaveOptions options;
    options.Fault = [&](SaveStep kind, const std::string&) {
        if (++step == k) {
            if (how == Break::Kill)
                ::_exit(99);
            return EIO;
        }
        return refuseLinks && kind == SaveStep::Link ? EPERM : 0;
    };
    if (how == Break::Kill) {
        const int status = InChild(
            [&] { return WriteProject(scene.New, scene.Project(), nullptr, options) ? 1 : 0; });
        if (status != 99 && status != 0)
            return "the save ended with " + std::to_string(status);
        return scene.Outcome();
    }
    const FileStatus error = WriteProject(scene.New, scene.Project(), nullptr, options);
    if (error && error->Path.find(scene.Project().substr(0, scene.Project().size() - 5)) != 0)
        return "an error naming another folder: " + error->Text();
    const std::string outcome = scene.Outcome();
    // A failed save leaves the former files; one that reported success, the new ones.
    if (outcome != (error ? "before" : "after"))
        return outcome + (error ? " after the error " + error->Text() : " after success");
    return outcome;
}

TEST(InterruptedSave, EveryStepBrokenLeavesTheFormerOrTheNewFilesAndNothingElse) {
    for (const bool throughLink : {false, true}) {
        SaveScene scene(throughLink);
        ASSERT_NE(scene.Before, scene.After);
        int steps = 0;
        SaveOptions counting;
        counting.Fault = [&](SaveStep, const std::string&) { return ++steps, 0; };
        ASSERT_FALSE(WriteProject(scene.New, scene.Project(), nullptr, counting));
        ASSERT_EQ(scene.Now(), scene.After);
        ASSERT_GT(steps, 30);
        for (const Break how : {Break::Fail, Break::Kill}) {
            for (const bool refuseLinks : {false, true}) {
                std::map<std::string, int> outcomes;
                for (int k = 1; k <= steps; ++k) {
                    scene.Reset();
                    const std::string outcome = BreakStep(scene, how, k, refuseLinks);
                    ++outcomes[outcome];
                    EXPECT_TRUE(outcome == "before" || outcome == "after")
                        << (throughLink ? "project through a link, " : "")
                        << (how == Break::Kill ? "killed" : "failed") << " at step " << k
                        << (refuseLinks ? " without links" : "") << ": " << outcome;
                }
                // Breaks early take the save back; breaks in the last clearing up leave it done.
                EXPECT_GT(outcomes["before"], 0);
                EXPECT_GT(outcomes["after"], 0);
            }
        }
    }
}

TEST(InterruptedSave, OpeningSaysWhatWasDoneAndSavingSettlesFirst) {
    SaveScene scene(false);
    // Killed once the new files are on the disk: finished on opening.
    int step = 0;
    SaveOptions killAtRename;
    killAtRename.Fault = [&](SaveStep kind, const std::string&) {
        if (kind == SaveStep::Replace && ++step == 2)
            ::_exit(99);
        return 0;
    };
    ASSERT_EQ(InChild([&] {
                  return WriteProject(scene.New, scene.Project(), nullptr, killAtRename) ? 1 : 0;
              }),
              99);
    std::string notice;
    ASSERT_FALSE(SettleInterruptedSave(scene.Project(), &notice));
    EXPECT_EQ(notice, "An interrupted save of \"" + scene.Project() + "\" was finished");
    EXPECT_EQ(scene.Now(), scene.After);
    ASSERT_FALSE(SettleInterruptedSave(scene.Project(), &notice));
    EXPECT_EQ(notice, "") << "nothing left to settle";

    // Killed while the new files were written: undone by the next save, which says so.
    scene.Reset();
    SaveOptions killAtWrite;
    killAtWrite.Fault = [](SaveStep kind, const std::string&) {
        if (kind == SaveStep::Write)
            ::_exit(99);
        return 0;
    };
    ASSERT_EQ(InChild([&] {
                  return WriteProject(scene.New, scene.Project(), nullptr, killAtWrite) ? 1 : 0;
              }),
              99);
    EXPECT_TRUE(
        fs::exists(scene.Project().substr(0, scene.Project().size() - 5) + ".kalvero-journal"));
    ASSERT_FALSE(WriteProject(scene.New, scene.Project(), &notice));
    EXPECT_EQ(notice, "An interrupted save of \"" + scene.Project() +
                          "\" was undone: its former files are kept");
    EXPECT_EQ(scene.Now(), scene.After);
}

// Journals as they may be found: cut short by the end of a program (settled), or damaged, or come
// with the folder from elsewhere naming files that no save of ours touches (refused, and nothing
// touched).
TEST(InterruptedSave, JournalsCutShortAreSettledAndStrangeOnesRefused) {
    const std::string head = "kalvero-journal 1 p.crt\n";
    const std::string ours = "file . .kalvero-1.new .kalvero-1.old 100_0.txt\n";
    struct Case {
        const char* What;
        std::string Journal;
        bool Refused;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"its first line cut short", "kalvero-journ", false},
        {"cut short before ready", head + ours + "rea", false},
        {"ready, the renames not begun", head + ours + "ready\n", false},
        {"not a journal", "hello\n", true},
        {"a target outside the folder", head + "file . .kalvero-1.new .kalvero-1.old ../x\n", true},
        {"a hidden target", head + "file . .kalvero-1.new .kalvero-1.old .profile\nready\n", true},
        {"a temporary name not ours", head + "file . notes.txt .kalvero-1.old 100_0.txt\n", true},
        {"a file kept that is not listed", head + ours + "ready\nkept 3\n", true},
        {"an unknown line", head + ours + "rm -rf\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempFolder folder;
        const std::string project = folder / "p.crt";
        ASSERT_FALSE(WriteProject(NumberedBoreholes(1, 1, 1), project));
        const Contents saved = FolderContents(folder.Path);
        folder.Write(".kalvero-1.new", "the new text");
        folder.Write("notes.txt", "the user's notes");
        folder.Write(".kalvero-journal", c.Journal);
        const Contents before = FolderContents(folder.Path);
        Section opened;
        const FileStatus error = ReadProject(opened, project);
        if (c.Refused) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->Text(),
                      "Cannot open \"" + project +
                          "\": the folder holds a save journal (.kalvero-journal) "
                          "that this program cannot read; move it out of the folder");
            EXPECT_EQ(FolderContents(folder.Path), before);
            continue;
        }
        ASSERT_FALSE(error) << error->Text();
        Contents expected = saved;
        expected["notes.txt"] = "0644 the user's notes";
        if (c.Journal.ends_with("ready\n")) // finished: the new text replaced the data file
            expected["100_0.txt"] = "0644 the new text";
        else if (c.Journal.size() < head.size()) // not one whole line: nothing was begun
            expected[".kalvero-1.new"] = "0644 the new text";
        EXPECT_EQ(FolderContents(folder.Path), expected);
    }
}

// A save into a folder of 10,000 data files killed at random moments: each time the folder must
// open as the one project or the other, whole, with nothing left over. The figures over many
// more kills come from bench/kill_save.
TEST(InterruptedSave, RandomKillsOfALargeSave) {
    MemoryFolder folder;
    const std::string project = folder / "p.crt";
    const Section sections[2] = {NumberedBoreholes(10000, 1, 1), NumberedBoreholes(10000, 2, 5)};
    Contents expected[2];
    auto start = std::chrono::steady_clock::now();
    for (int i : {0, 1}) {
        start = std::chrono::steady_clock::now();
        ASSERT_FALSE(WriteProject(sections[i], project));
        expected[i] = FolderContents(folder.Path);
    }
    const auto saveTime = std::chrono::steady_clock::now() - start;
    std::mt19937 random(2027);
    std::uniform_real_distribution<double> within(0, 1);
    int holds = 1;
    constexpr int Trials = 3;
    for (int trial = 0; trial < Trials; ++trial) {
        // One kill in each third of the save's time (and a little after it).
        const double moment = 1.1 * (trial + within(random)) / Trials;
        const int next = 1 - holds;
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(WriteProject(sections[next], project) ? 1 : 0);
        std::this_thread::sleep_for(
            std::chrono::duration_cast<std::chrono::microseconds>(saveTime * moment));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // What opening does first; the folder then holds exactly the files of one save, which
        // open as its section.
        ASSERT_FALSE(SettleInterruptedSave(project, nullptr));
        const Contents now = FolderContents(folder.Path);
        ASSERT_TRUE(now == expected[0] || now == expected[1])
            << "trial " << trial << ": " << now.size() << " names, neither set";
        holds = now == expected[0] ? 0 : 1;
    }
}

} // namespace
