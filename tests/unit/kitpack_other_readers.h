#pragma once
// Other programs that read kitpack's zips: Info-ZIP's unzip and Python's zipfile.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kitpack_test {

// Runs a shell command; its exit code, with what it printed (both streams) in
// `output`.
inline int Shell(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quote(const std::string& path) {
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Python's zipfile: every entry tested, then one line each: name, method, the
// local date and time, the version needed, the length of the extra field, size.
inline int PythonListing(const std::string& zip, std::string& output) {
    return Shell(
        "python3 -c 'import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "bad = z.testzip()\n"
        "if bad: sys.exit(\"bad entry: \" + bad)\n"
        "for i in z.infolist():\n"
        "    print(i.filename, i.compress_type, \"%04d-%02d-%02d %02d:%02d:%02d\" % i.date_time,\n"
        "          i.extract_version, len(i.extra), i.file_size, sep=\"|\")' " +
            Quote(zip),
        output);
}

}  // namespace kitpack_test
