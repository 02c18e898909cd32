#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace kalvero {

// A home of the test program's own, made fresh at start and removed at the end: the window
// registers the file type, autosave writes recoveries and Qt keeps caches and settings, and none
// of that may reach the home of the user who runs the tests. Child processes (kalvero-cli) inherit
// it.
class TestHome {
public:
    TestHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kalvero-test-home-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort(); // no temporary folder: better no test than the user's home
        Root = pattern;
        Set("HOME", Root);
        Set("XDG_DATA_HOME", Root / ".local/share");
        Set("XDG_CONFIG_HOME", Root / ".config");
        Set("XDG_CACHE_HOME", Root / ".cache");
        Set("XDG_STATE_HOME", Root / ".local/state");
        // Qt wants the runtime folder private to the user.
        Set("XDG_RUNTIME_DIR", Root / "runtime");
        std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
    }
    ~TestHome() {
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    const std::filesystem::path& Path() const { return Root; }

private:
    static void Set(const char* name, const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        setenv(name, folder.c_str(), 1);
    }

    std::filesystem::path Root;
};

} // namespace kalvero
