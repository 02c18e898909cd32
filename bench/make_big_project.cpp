// Writes a benchmark project: make_big_project FOLDER medium|large|one-curve
#include "big_project.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    using namespace kalvero;
    const BigProjectShape* shape = nullptr;
    if (argc == 3) {
        if (std::strcmp(argv[2], "medium") == 0)
            shape = &MediumProject;
        else if (std::strcmp(argv[2], "large") == 0)
            shape = &LargeProject;
        else if (std::strcmp(argv[2], "one-curve") == 0)
            shape = &OneCurveProject;
    }
    if (!shape) {
        std::fprintf(stderr, "usage: make_big_project FOLDER medium|large|one-curve\n");
        return 2;
    }
    std::printf("%s\n", WriteBigProject(argv[1], *shape).c_str());
    return 0;
}
