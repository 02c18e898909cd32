// Reading a big LAS file (20 columns, the depth among them, of 500,000 rows: about 100 MB)
// against a floor that only reads the same bytes and parses every number with std::from_chars.
// The file is generated once under KALVERO_BENCH_DIR (default /tmp/kalvero-bench).
//   las_bench                        the benchmarks
//   las_bench --peak-memory [FILE]   reads every column once and prints the peak memory against
//                                    the bytes of the values read
#include "files/las_file.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>

using namespace kalvero;

namespace {

constexpr int Columns = 20;
constexpr int Rows = 500000;

// A LAS 2.0 file of Columns columns: the depth from 1000 m in steps of 0.1 m, then curves of
// smooth values with noise, right-aligned in fields of ten characters; about one value in a
// hundred is NULL.
std::string BigLasFile() {
    const char* base = std::getenv("KALVERO_BENCH_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(base && *base ? base : "/tmp/kalvero-bench") / "las";
    const std::filesystem::path path = folder / "big.las";
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > 90u << 20)
        return path.string();
    std::filesystem::create_directories(folder);
    std::ofstream out(path.string() + ".part", std::ios::binary);
    out << "~VERSION INFORMATION\r\n VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\r\n"
           " WRAP.    NO : ONE LINE PER DEPTH STEP\r\n~WELL INFORMATION\r\n"
           " STRT.M   1000.0 : START DEPTH\r\n STOP.M "
        << 1000 + (Rows - 1) / 10.0
        << " : STOP DEPTH\r\n STEP.M   0.1 : STEP\r\n NULL.   -999.25 : NULL VALUE\r\n"
           " WELL.   Bench 1 : WELL\r\n~CURVE INFORMATION\r\n DEPT.M : DEPTH\r\n";
    for (int c = 1; c < Columns; ++c)
        out << " C" << c << ".U : Curve " << c << "\r\n";
    out << "~A\r\n";
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0, 3);
    std::string line;
    char field[32];
    for (int r = 0; r < Rows; ++r) {
        line.clear();
        for (int c = 0; c < Columns; ++c) {
            double value =
                c == 0 ? 1000 + r / 10.0 : 50 + 40 * std::sin(r / (200.0 + c)) + noise(random);
            if (c > 0 && random() % 100 == 0)
                value = -999.25;
            const auto end =
                std::to_chars(field, field + sizeof field, value, std::chars_format::fixed, 4).ptr;
            line.append(10 - std::min<size_t>(10, end - field), ' ').append(field, end);
        }
        line += "\r\n";
        out << line;
    }
    out.close();
    std::filesystem::rename(path.string() + ".part", path);
    return path.string();
}

// The floor: read the file whole and parse every blank-separated number.
void LasFloor(benchmark::State& state) {
    const std::string path = BigLasFile();
    std::vector<char> buffer;
    int64_t bytes = 0;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        buffer.resize(std::filesystem::file_size(path));
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        bytes += static_cast<int64_t>(got);
        double sum = 0;
        const char* p = buffer.data();
        const char* end = p + got;
        while (p < end) {
            while (p < end && (*p == ' ' || *p == '\r' || *p == '\n'))
                ++p;
            double v = 0;
            const auto r = std::from_chars(p, end, v);
            sum += v;
            p = r.ptr == p ? p + 1 : r.ptr;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(bytes);
}

void Read(benchmark::State& state, LasReadOptions options) {
    const std::string path = BigLasFile();
    const int64_t size = static_cast<int64_t>(std::filesystem::file_size(path));
    for (auto _ : state) {
        LasFile file;
        if (ReadLasFile(path, options, file) || file.RowCount != Rows)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.Values.data());
    }
    state.SetBytesProcessed(size * state.iterations());
}

void LasReadAll(benchmark::State& state) {
    Read(state, {});
}

void LasReadHeader(benchmark::State& state) {
    Read(state, {LasEncoding::Auto, LasValues::None, {}});
}

void LasReadTwoCurves(benchmark::State& state) {
    Read(state, {LasEncoding::Auto, LasValues::Chosen, {3, 17}});
}

int PeakMemory(const std::string& path) {
    LasFile file;
    if (const FileStatus error = ReadLasFile(path, {}, file)) {
        std::fprintf(stderr, "%s\n", error->Text().c_str());
        return 1;
    }
    size_t values = 0;
    for (const auto& column : file.Values)
        values += column.size();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peak = static_cast<double>(usage.ru_maxrss) / 1024;
    const double doubles = static_cast<double>(values) * sizeof(double) / (1 << 20);
    std::printf("LAS read of every column: %zu values (%.1f MiB of doubles), peak %.1f MiB "
                "(%.2f times the doubles)\n",
                values, doubles, peak, peak / doubles);
    return 0;
}

} // namespace

BENCHMARK(LasFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LasReadAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LasReadHeader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LasReadTwoCurves)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--peak-memory") == 0)
        return PeakMemory(argc >= 3 ? argv[2] : BigLasFile());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
