// Kills saves of a large project at random moments and counts what the folder holds afterwards.
// After each kill the folder is settled as opening it does, and must hold exactly the files of
// the one save or of the other: prints the count of mixed outcomes and of files left over, which
// must both be 0 (the exit status is 1 otherwise).
//   kill_save [ENTRIES (10000)] [KILLS (120)] [FOLDER (a fresh one under /tmp)]
#include "files/atomic_write.h"
#include "files/project_file.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace kalvero;
namespace fs = std::filesystem;
using Contents = std::map<std::string, std::string>;

namespace {

Section Boreholes(int count, int layers, int colour) {
    Section s;
    for (int i = 0; i < count; ++i) {
        s.AppendEntry(EntryKind::Borehole);
        carotagedata& e = s.Current();
        e.HorizontalPosition = 100.0 * (i + 1);
        e.H.assign(static_cast<size_t>(layers), 2.5);
        e.C.assign(static_cast<size_t>(layers), colour + i);
        e.P.assign(static_cast<size_t>(layers), i % 7);
        BottomsFromThickness(e);
    }
    return s;
}

Contents FolderContents(const fs::path& folder) {
    Contents contents;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        contents[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return contents;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int kills = argc > 2 ? std::atoi(argv[2]) : 120;
    const fs::path folder =
        argc > 3 ? fs::path(argv[3])
                 : fs::temp_directory_path() / ("kalvero-kill-save-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string project = (folder / "p.crt").string();
    const Section sections[2] = {Boreholes(entries, 1, 1), Boreholes(entries, 2, 5)};
    Contents expected[2];
    double saveSeconds = 0;
    for (int i : {0, 1}) {
        const auto start = std::chrono::steady_clock::now();
        if (FileStatus error = WriteProject(sections[i], project)) {
            std::fprintf(stderr, "%s\n", error->Text().c_str());
            return 2;
        }
        saveSeconds = Seconds(std::chrono::steady_clock::now() - start);
        expected[i] = FolderContents(folder);
    }
    std::set<std::string> known;
    for (const Contents& c : expected)
        for (const auto& [name, bytes] : c)
            known.insert(name);

    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<double> moment(0, 1.1 * saveSeconds);
    int holds = 1, mixed = 0, leftovers = 0, endedFirst = 0, finished = 0, undone = 0;
    int former = 0, whole = 0;
    for (int k = 0; k < kills; ++k) {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(WriteProject(sections[1 - holds], project) ? 1 : 0);
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        endedFirst += WIFEXITED(status);
        std::string notice;
        if (FileStatus error = SettleInterruptedSave(project, &notice)) {
            std::fprintf(stderr, "kill %d: %s\n", k, error->Text().c_str());
            ++mixed;
            continue;
        }
        finished += notice.find("was finished") != std::string::npos;
        undone += notice.find("was undone") != std::string::npos;
        const Contents now = FolderContents(folder);
        for (const auto& [name, bytes] : now)
            leftovers += !known.count(name);
        if (now == expected[holds]) {
            ++former;
        } else if (now == expected[1 - holds]) {
            ++whole;
            holds = 1 - holds;
        } else {
            ++mixed;
        }
    }
    fs::remove_all(folder);
    std::printf("%d entries, a save of %.2f s, %d kills (%d after the save had ended): settled on "
                "opening %d finished, %d undone; the former files %d, the new %d; mixed %d, "
                "files left over %d\n",
                entries, saveSeconds, kills, endedFirst, finished, undone, former, whole, mixed,
                leftovers);
    return mixed || leftovers ? 1 : 0;
}
