// A stand-in for a Windows test program, for the check of the test runner: it
// shows the folders the runner gave it and ends with the exit code it was built
// with.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* names[] = {"KIT_DIR", "KIT_TEST_DATA", "KIT_ARTIFACTS"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        std::printf("stand-in: %s=%s\n", name, value ? value : "(unset)");
    }
    for (int i = 1; i < argc; ++i) std::printf("stand-in: argument %s\n", argv[i]);
    return STAND_IN_EXIT;
}
