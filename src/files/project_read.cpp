// Reading a project: the project file's lines on the caller's thread, the data files they name
// on helper threads beside it. The calls of the progress are made on the caller's thread, in the
// order and with the values of a read done there alone: the read is walked through in that order
// as the data files become ready, so that the entries, the error and the progress never depend on
// which thread was quicker.
#include "files/project_file.h"

#include "files/line_reader.h"
#include "files/side_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

namespace kalvero {

namespace {

// The first numbers of a line, and how many numbers it holds up to `limit` + 1.
template <size_t N> struct LineNumbers {
    std::array<double, N> Values{};
    size_t Count = 0;
};

template <size_t N> LineNumbers<N> ScanNumbers(std::string_view line) {
    LineNumbers<N> result;
    ForEachNumber(line, [&](double value) {
        if (result.Count < N)
            result.Values[result.Count] = value;
        return ++result.Count <= N; // one more than N tells "more than N"
    });
    return result;
}

// Opens the data file that a data-file line names: the line taken as a path, or else the
// project's folder followed by the line. A file that holds no text (a picture that a section file
// names, when one is opened as a project) is passed over like a missing one. Null when neither
// names a data file.
std::unique_ptr<LineReader> OpenDataFile(std::string_view line, const std::string& projectFolder,
                                         std::string& path) {
    for (std::string candidate : {std::string(line), projectFolder + std::string(line)}) {
        if (!IsExistingFile(candidate))
            continue;
        auto reader = std::make_unique<LineReader>(candidate);
        if (reader->HoldsNoText())
            continue;
        path = std::move(candidate);
        return reader;
    }
    return nullptr;
}

// Fields from the numbers line. A line with fewer than seven numbers uses the numbers it has in
// their order; the fields it lacks keep the values of a new borehole entry. Returns whether the
// line holds the kind.
bool ApplyNumbersLine(carotagedata& entry, std::string_view line) {
    const auto numbers = ScanNumbers<9>(line);
    const size_t count = std::min<size_t>(numbers.Count, 9);
    const auto& v = numbers.Values;
    entry.Percent = DefaultPercent;
    entry.Kind = BoreholeKind;
    if (count > 0)
        entry.HorizontalPosition = v[0];
    if (count > 1)
        entry.Percent = v[1];
    if (count > 2)
        entry.Kind = RoundToInt32(v[2]);
    if (count > 3)
        entry.NormType = RoundToInt32(v[3]);
    if (count > 4)
        entry.DataIndex = RoundToInt32(v[4]);
    if (count > 5)
        entry.CurveColor = RoundToInt32(v[5]);
    if (count > 6) // the flag is kept in one byte: the low 8 bits of the number itself decide
        entry.Logarithmic = RoundToLowByte(v[6]) != 0;
    if (count == 8)
        entry.PositionFromSurface = v[7];
    else if (count == 9)
        entry.PositionFromSurface = v[8];
    return count > 2;
}

// True when the data file read back exactly as a borehole writes its layers: for each layer a top
// line at 0 (then at the previous bottom) and a bottom line, both with the value 1. Written again
// as a borehole, such a file loses no point; any other would lose the points that are no layer's.
bool PairsIntoLayers(const carotagedata& entry) {
    if (entry.Points.size() != 2 * entry.Z.size())
        return false;
    for (size_t k = 0; k < entry.Z.size(); ++k) {
        const std::pair<double, double> top{k == 0 ? 0.0 : entry.Z[k - 1], 1.0};
        const std::pair<double, double> bottom{entry.Z[k], 1.0};
        if (entry.Points[2 * k] != top || entry.Points[2 * k + 1] != bottom)
            return false;
    }
    return true;
}

// The progress is asked every PairsBetweenAsking pairs of lines of data, counted over all the
// data files; a reader tells how far it got every PairsBetweenTelling pairs.
constexpr size_t PairsBetweenAsking = 1 << 15;
constexpr size_t PairsBetweenTelling = 1 << 10;
// How far the project's lines are read ahead of the data files: data files opened and waiting for
// a reader (each holds a file and a block of memory), and progress calls waiting to be made.
constexpr size_t JobsAhead = 8;
constexpr size_t StepsAhead = 1 << 16;
// More readers than this gain nothing against the disk and the memory's bandwidth.
constexpr int MostHelpers = 3;

// One data file to read into its entry.
struct Job {
    std::unique_ptr<LineReader> Data;
    carotagedata Entry;
    bool KindGiven = false;
    uint64_t Offset = 0; // of the project file after the entry's lines, as told within the data
    // Set by the thread that reads it: how many pairs of lines it went through, and when done,
    // how it ended.
    std::atomic<size_t> Pairs{0};
    std::atomic<bool> Done{false};
    FileStatus Status;
};

// A call of the progress, after a line of the project tried as a data-file line: at the offset
// after it, followed by the read of that entry's data file when it names one.
struct Step {
    uint64_t Offset = 0;
    std::optional<size_t> Job;
};

int HelperCount(int asked) {
    if (asked >= 0)
        return std::min(asked, MostHelpers);
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(int(cores) - 1, 0, MostHelpers);
}

class ProjectRead {
public:
    ProjectRead(const std::string& projectFile, LineReader& project, size_t size,
                const ProjectReadOptions& options)
        : ProjectFile(projectFile), Folder(FolderOf(projectFile)), Project(project), Size(size),
          Options(options) {}

    ~ProjectRead() {
        {
            const std::lock_guard lock(Mutex);
            Stop = true;
            ScanEnded = true;
        }
        WorkReady.notify_all();
        for (std::thread& helper : Helpers)
            helper.join();
    }

    ProjectRead(const ProjectRead&) = delete;
    ProjectRead& operator=(const ProjectRead&) = delete;

    // Reads the project; the entries read completely before a failure, and the failure.
    FileStatus Run(std::vector<carotagedata>& entries) {
        StartHelpers(HelperCount(Options.Helpers));
        for (;;) {
            size_t seen;
            {
                const std::lock_guard lock(Mutex);
                seen = Events;
            }
            Walk();
            if (Stop || Finished)
                break;
            if (!ScanEnded && Untaken() < JobsAhead && Steps.size() - NextStep < StepsAhead) {
                ScanOne();
                continue;
            }
            if (Job* job = Take()) {
                Read(*job, [this] { Walk(); });
                continue;
            }
            std::unique_lock lock(Mutex);
            Changed.wait(lock, [&] { return Events != seen; });
        }
        Stop = true;
        WorkReady.notify_all();
        // A stopped read keeps the section whole, as the user had it.
        if (Cancelled)
            return FileError{"read", ProjectFile, "the read was cancelled"};
        for (size_t k = 0; k < JobsWalked; ++k)
            entries.push_back(std::move(Jobs[k].Entry));
        if (Failure)
            return Failure;
        return Project.Status();
    }

    bool SawText() const { return SawTextLine; }

private:
    void StartHelpers(int count) {
        for (int k = 0; k < count; ++k) {
            try {
                Helpers.emplace_back([this] { Help(); });
            } catch (const std::system_error&) {
                break; // the caller's thread reads what no helper takes
            }
        }
    }

    // A helper: reads the data files in the order they were found, until there are none left.
    void Help() {
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock lock(Mutex);
                WorkReady.wait(lock,
                               [&] { return Stop || NextUntaken < Jobs.size() || ScanEnded; });
                if (Stop || NextUntaken == Jobs.size())
                    return;
                job = &Jobs[NextUntaken++];
            }
            Read(*job, [this] {
                {
                    const std::lock_guard lock(Mutex);
                    ++Events;
                }
                Changed.notify_one();
            });
        }
    }

    size_t Untaken() {
        const std::lock_guard lock(Mutex);
        return Jobs.size() - NextUntaken;
    }

    Job* Take() {
        const std::lock_guard lock(Mutex);
        return NextUntaken < Jobs.size() ? &Jobs[NextUntaken++] : nullptr;
    }

    // One line of the project tried as a data-file line, with the entry's two lines after it when
    // it names one; the data file is left to a reader.
    void ScanOne() {
        std::string_view line;
        if (!Project.Next(line)) {
            {
                const std::lock_guard lock(Mutex);
                ScanEnded = true;
            }
            EndOffset = Project.Offset();
            WorkReady.notify_all();
            return;
        }
        Step step{Project.Offset(), std::nullopt};
        std::string path;
        std::unique_ptr<LineReader> data = OpenDataFile(line, Folder, path);
        if (!data) {
            // No such data file: the line is dropped, the next one is tried as a data-file line.
            SawTextLine = SawTextLine || line.find_first_not_of(" \t") != std::string_view::npos;
            Steps.push_back(step);
            return;
        }
        carotagedata entry;
        entry.DataFile = std::move(path);
        if (Project.Next(line)) {
            entry.Name = std::string(line);
            if (!Project.Next(line))
                line = {};
        } else {
            line = {};
        }
        const bool kindGiven = ApplyNumbersLine(entry, line);
        {
            const std::lock_guard lock(Mutex);
            step.Job = Jobs.size();
            Job& job = Jobs.emplace_back();
            job.Data = std::move(data);
            job.Entry = std::move(entry);
            job.KindGiven = kindGiven;
            job.Offset = Project.Offset();
        }
        Steps.push_back(step);
        WorkReady.notify_one();
    }

    // Reads a job's data file into its entry; `tell` is called every PairsBetweenTelling pairs,
    // after the count is published. Stops early when the read is stopped.
    void Read(Job& job, const std::function<void()>& tell) {
        try {
            job.Status = Options.Fault ? Options.Fault(job.Entry.DataFile) : std::nullopt;
            if (!job.Status)
                job.Status = ReadPairs(job, tell);
            // A numbers line too short to tell the kind: the data file tells it, so that a curve
            // is not taken for a borehole that would drop its points at the next save.
            if (!job.Status && !job.KindGiven)
                job.Entry.Kind = PairsIntoLayers(job.Entry) ? BoreholeKind : 0;
        } catch (const std::bad_alloc&) {
            job.Status = FileError{"read", job.Entry.DataFile, NotEnoughMemory};
        }
        job.Data.reset();
        {
            const std::lock_guard lock(Mutex);
            job.Done = true;
            ++Events;
        }
        Changed.notify_one();
    }

    FileStatus ReadPairs(Job& job, const std::function<void()>& tell) {
        LineReader& data = *job.Data;
        if (data.Status())
            return data.Status();
        carotagedata& entry = job.Entry;
        size_t pairs = 0;
        std::string_view line;
        while (data.Next(line)) {
            if (++pairs % PairsBetweenTelling == 0) {
                job.Pairs.store(pairs, std::memory_order_release);
                tell();
                if (Stop)
                    return std::nullopt;
            }
            const auto first = ScanNumbers<4>(line);
            if (first.Count == 4)
                entry.Points.emplace_back(first.Values[0], first.Values[1]);
            const bool more = data.Next(line);
            if (!more)
                line = {};
            const auto second = ScanNumbers<4>(line);
            if (second.Count == 4) {
                entry.Z.push_back(second.Values[0]);
                entry.C.push_back(RoundToInt32(second.Values[2]));
                entry.P.push_back(RoundToInt32(second.Values[3]));
                entry.Points.emplace_back(second.Values[0], second.Values[1]);
            }
            if (!more)
                break;
        }
        job.Pairs.store(pairs, std::memory_order_release);
        if (data.Status())
            return data.Status();
        entry.Points.shrink_to_fit();
        entry.Z.shrink_to_fit();
        entry.C.shrink_to_fit();
        entry.P.shrink_to_fit();
        ThicknessFromBottoms(entry);
        return std::nullopt;
    }

    // Asks the progress whether to go on; a no stops the read.
    bool Ask(uint64_t offset) {
        if (Options.Progress && !Options.Progress(size_t(offset), Size)) {
            Cancelled = true;
            Stop = true;
            WorkReady.notify_all();
        }
        return !Stop;
    }

    // Goes through the read in the order of a read on one thread, as far as the data files read
    // so far allow: makes the progress calls it would have made, and stops at the first failure.
    // Runs on the caller's thread only, and never waits.
    void Walk() {
        while (!Stop && !Finished) {
            if (AskedAtStep) {
                const Step& step = Steps[NextStep];
                Job& job = Jobs[*step.Job];
                const bool done = job.Done.load(std::memory_order_acquire);
                const size_t pairs = job.Pairs.load(std::memory_order_acquire);
                // The calls within the data file fall where the count of pairs over all the data
                // files reaches a multiple of PairsBetweenAsking.
                while ((PairsBefore + pairs) / PairsBetweenAsking > AskedWithin) {
                    ++AskedWithin;
                    if (!Ask(job.Offset))
                        return;
                }
                if (!done)
                    return;
                PairsBefore += pairs;
                AskedAtStep = false;
                ++NextStep;
                if (job.Status) {
                    Failure = job.Status;
                    Finished = true;
                    Stop = true; // the data files after it are not wanted
                    WorkReady.notify_all();
                    return;
                }
                ++JobsWalked;
                continue;
            }
            if (NextStep == Steps.size()) {
                if (!ScanEnded)
                    return;
                // At the end, once more with all of the file read.
                if (Ask(EndOffset))
                    Finished = true;
                return;
            }
            const Step& step = Steps[NextStep];
            if (!Ask(step.Offset))
                return;
            if (step.Job)
                AskedAtStep = true;
            else
                ++NextStep;
        }
    }

    const std::string& ProjectFile;
    const std::string Folder;
    LineReader& Project;
    const size_t Size;
    const ProjectReadOptions& Options;

    std::vector<std::thread> Helpers;
    std::mutex Mutex;
    std::condition_variable WorkReady; // to the helpers: a job to take, or the end
    std::condition_variable Changed;   // to the caller's thread: a job read further or done
    // Under Mutex.
    std::deque<Job> Jobs; // its elements stay where they are as it grows
    size_t NextUntaken = 0;
    size_t Events = 0;
    bool ScanEnded = false;
    std::atomic<bool> Stop{false};

    // The caller's thread's own.
    std::vector<Step> Steps;
    uint64_t EndOffset = 0;
    bool SawTextLine = false;
    size_t NextStep = 0;
    bool AskedAtStep = false; // the step's call is made; its data file is being walked through
    size_t PairsBefore = 0;   // of the data files walked through
    size_t AskedWithin = 0;   // calls made within data files
    size_t JobsWalked = 0;
    bool Cancelled = false;
    bool Finished = false;
    FileStatus Failure;
};

} // namespace

FileStatus ReadProject(Section& section, const std::string& projectFile,
                       const ReadProgress& progress, std::string* sideWarning) {
    ProjectReadOptions options;
    options.Progress = progress;
    return ReadProjectWith(section, projectFile, options, sideWarning);
}

FileStatus ReadProjectWith(Section& section, const std::string& projectFile,
                           const ProjectReadOptions& options, std::string* sideWarning) {
    if (FileStatus error = SettleInterruptedSave(projectFile, nullptr))
        return error;
    LineReader project(projectFile);
    if (project.Status())
        return project.Status();
    // A file without text whose first 64 KiB end no line (a disk image, a sparse file, a file
    // under /proc) would be read to its end as one line that names no data file.
    if (project.HoldsNoText() && project.EndsNoLineEarly())
        return FileError{"open", projectFile, "it holds no text"};
    std::error_code sizeUnknown;
    const uintmax_t size = std::filesystem::file_size(projectFile, sizeUnknown);
    std::vector<carotagedata> entries;
    FileStatus failure;
    bool sawText = false;
    {
        ProjectRead read(projectFile, project, sizeUnknown ? 0 : static_cast<size_t>(size),
                         options);
        failure = read.Run(entries); // a stopped read gives no entries
        sawText = read.SawText();
    }
    // Text without a single entry is no project (a certificate, say, or a project whose data
    // files are all gone): say so and keep the section, rather than show an empty one as opened.
    if (!failure && entries.empty() && sawText)
        failure = FileError{"open", projectFile, "no line of it names an existing data file"};
    // A read that gives not one entry changes nothing: the section the user had is not lost.
    if (failure && entries.empty())
        return failure;
    section.Boreholes = std::move(entries);
    section.CurrentBorehole = 0;
    std::string warning;
    ReadSideFile(section, projectFile, warning);
    if (sideWarning)
        *sideWarning = std::move(warning);
    return failure;
}

} // namespace kalvero
