// A stand-in for the letter-conversion tool in the bridge tests: it speaks the same command
// line, upper-cases the text (ASCII letters) and writes version 2.5. The environment
// variable FAKE_QUINTREL_MODE makes it misbehave: "hang", "crash", "exit3", "noversion",
// "badversion", "deletetext".

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

bool writeVersion(const char* path, const char* content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
    return bool(out);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* envMode = std::getenv("FAKE_QUINTREL_MODE");
    const std::string mode = envMode ? envMode : "";
    if (mode == "hang")
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    if (mode == "crash")
        std::abort();
    if (mode == "exit3")
        return 3;

    const char* versionFile = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "1") == 0) {
        versionFile = argv[2];
    } else if (argc == 5 && std::strcmp(argv[1], "2") == 0) {
        std::string text;
        {
            std::ifstream in(argv[2], std::ios::binary);
            if (!in)
                return 2;
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        if (mode == "deletetext") {
            std::remove(argv[2]);
        } else {
            std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
            out << text;
        }
        versionFile = argv[4];
    } else {
        return 1;
    }
    if (mode == "noversion")
        return 0;
    return writeVersion(versionFile, mode == "badversion" ? "2\r\nfive\r\n64\r\n" : "2\r\n5\r\n64\r\n") ? 0 : 4;
}
