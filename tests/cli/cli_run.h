#pragma once

#include "../files/temp_folder.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>

// kalvero-cli run with the arguments as a shell would split them: its exit status and what it
// printed on each stream.
struct CliRun {
    int Status;
    std::string Out, Err;
};

inline CliRun RunCli(const std::string& arguments) {
    TempFolder folder;
    const std::string command = std::string(KALVERO_CLI) + " " + arguments + " >" +
                                (folder / "out") + " 2>" + (folder / "err");
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(folder / "out"),
            ReadBytes(folder / "err")};
}
