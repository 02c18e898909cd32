#pragma once

#include "files/las_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Helpers of the LAS reader and writer tests.
namespace kalvero::las_fixtures {

inline const std::string Las = std::string(KALVERO_TEST_DATA) + "/las/";
inline constexpr double Gap = MissingValue;

using Warnings = std::vector<std::pair<size_t, std::string>>; // line, a part of the text

inline LasFile Read(const std::string& path, LasReadOptions options = {}) {
    LasFile file;
    const FileStatus error = ReadLasFile(path, options, file);
    EXPECT_FALSE(error) << (error ? error->Text() : "");
    return file;
}

inline std::vector<std::string> Mnemonics(const LasFile& file) {
    std::vector<std::string> names;
    for (const LasCurve& curve : file.Curves)
        names.push_back(curve.Mnemonic);
    return names;
}

// Every warning, in order, at its line and holding its part of the text.
inline void ExpectWarnings(const LasFile& file, const Warnings& expected) {
    std::string all;
    for (const LasWarning& w : file.Warnings)
        all += "\n  line " + std::to_string(w.Line) + ": " + w.Text;
    ASSERT_EQ(file.Warnings.size(), expected.size()) << all;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(file.Warnings[i].Line, expected[i].first) << all;
        EXPECT_NE(file.Warnings[i].Text.find(expected[i].second), std::string::npos) << all;
    }
}

} // namespace kalvero::las_fixtures
