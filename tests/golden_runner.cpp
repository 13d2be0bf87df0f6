// Runs one golden case: a tool, its arguments, its input files and standard
// input, against the exact standard output, exit status and files expected.
//
// A case directory holds:
//   args     one argument per line (absent: no argument at all)
//   stdin    bytes for standard input (absent: empty input)
//   in/      the files the run starts with
//   stdout   the expected standard output; the build date of the banner is
//            written as DATE and the version in its second line as VERSION
//   stderr   the expected standard error, exactly (absent: it stays empty)
//   status   the expected exit status
//   out/     every file the working directory must hold afterwards; a
//            .png file is compared decoded, pixel by pixel, so that another
//            build of the PNG library may compress it otherwise
// A text that differs is shown as a line diff and the offset of its first
// differing byte. On Windows the expected standard output and error are
// taken with CR LF line ends, as the console prints them.
//
// With GOLDEN_UPDATE=1 in the environment the run writes the case's stdout,
// stderr (when there is any), status and out/ from what the tool did instead
// of comparing, so that a new
// case is its args and in/, one run, and a read of the diff:
//   GOLDEN_UPDATE=1 ctest --preset default -L golden -R CASE
#include "support/differences.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/test_text.h"

#include "picture/png_codec.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
bool looks_like_build_date(const std::string& text)
{
    // "Mmm dd yyyy", the day padded with a blank
    if (text.size() != 11 || text[3] != ' ' || text[6] != ' ')
        return false;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return std::isupper(static_cast<unsigned char>(text[0])) && std::islower(static_cast<unsigned char>(text[1])) &&
           std::islower(static_cast<unsigned char>(text[2])) && (text[4] == ' ' || digit(text[4])) && digit(text[5]) &&
           digit(text[7]) && digit(text[8]) && digit(text[9]) && digit(text[10]);
}

// The version in the second banner line ("Cell packer 0.1.0: ...") changes
// with every release; the cases write it VERSION.
std::string mask_version(std::string out)
{
    for (const std::string label : {"\nCell packer ", "\nMap converter "}) {
        const std::size_t at = out.find(label);
        if (at == std::string::npos)
            continue;
        const std::size_t from = at + label.size();
        const std::size_t colon = out.find(':', from);
        if (colon != std::string::npos && colon > from && out.find_first_not_of("0123456789.", from) == colon)
            out.replace(from, colon - from, "VERSION");
    }
    return out;
}

std::string mask_build_date(std::string out)
{
    const std::string marker = "Compiled on ";
    for (std::size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + 1)) {
        const std::size_t date_at = at + marker.size();
        if (looks_like_build_date(out.substr(date_at, 11)))
            out.replace(date_at, 11, "DATE");
    }
    return out;
}

// Every entry below `root`, by relative path: "file:" and its bytes,
// "dir", or "link:" and its target.
std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    if (!fs::exists(root))
        return entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), root).generic_u8string();
        if (it->is_symlink()) {
            entries[name] = "link:" + utf8_of(fs::read_symlink(it->path()));
            it.disable_recursion_pending();
        } else if (it->is_directory()) {
            entries[name] = "dir";
        } else {
            entries[name] = "file:" + read_whole_file(it->path());
        }
    }
    return entries;
}

// Two PNG files' pictures: "" when they are the same, else where they part.
std::string picture_difference(const std::string& expected_bytes, const std::string& actual_bytes)
{
    try {
        const RgbaImage expected = decode_png(expected_bytes);
        const RgbaImage actual = decode_png(actual_bytes);
        if (expected.width != actual.width || expected.height != actual.height)
            return "a picture of " + std::to_string(actual.width) + " x " + std::to_string(actual.height) +
                   " pixels, expected " + std::to_string(expected.width) + " x " + std::to_string(expected.height);
        const auto parted = std::mismatch(expected.pixels.begin(), expected.pixels.end(), actual.pixels.begin());
        if (parted.first == expected.pixels.end())
            return "";
        const std::size_t pixel = static_cast<std::size_t>(parted.first - expected.pixels.begin()) / 4;
        return "pixel (" + std::to_string(pixel % expected.width) + ", " + std::to_string(pixel / expected.width) +
               ") differs";
    } catch (const PictureError& error) {
        return error.what();
    }
}

bool ends_with_png(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0; }

bool compare_trees(const fs::path& expected_root, const fs::path& work)
{
    const auto expected = snapshot(expected_root);
    const auto actual = snapshot(work);
    bool same = true;
    for (const auto& [name, contents] : expected) {
        auto found = actual.find(name);
        if (found == actual.end()) {
            std::printf("missing file: %s\n", name.c_str());
            same = false;
        } else if (ends_with_png(name) && contents.rfind("file:", 0) == 0 && found->second.rfind("file:", 0) == 0) {
            const std::string difference = picture_difference(contents.substr(5), found->second.substr(5));
            if (!difference.empty()) {
                std::printf("picture %s differs: %s\n", name.c_str(), difference.c_str());
                same = false;
            }
        } else if (found->second != contents) {
            const std::string file = "file:";
            if (contents.rfind(file, 0) == 0 && found->second.rfind(file, 0) == 0)
                std::printf(
                    "file %s differs, %s", name.c_str(),
                    first_byte_difference(contents.substr(file.size()), found->second.substr(file.size())).c_str());
            else
                std::printf("%s differs: expected %s, got %s\n", name.c_str(), escaped(contents).c_str(),
                            escaped(found->second).c_str());
            same = false;
        }
    }
    for (const auto& [name, contents] : actual) {
        if (!expected.count(name)) {
            std::printf("unexpected file: %s\n", name.c_str());
            same = false;
        }
    }
    return same;
}
// A console text against its expectation: where it parts, line and byte.
bool same_text(const char* what, const std::string& expected, const std::string& actual)
{
    if (actual == expected)
        return true;
    std::printf("%s differs, %s%s", what, first_byte_difference(expected, actual).c_str(),
                unified_line_diff(expected, actual).c_str());
    return false;
}

std::string console_text_as_stored(const std::string& out)
{
    return from_console_text(mask_version(mask_build_date(out)));
}

bool write_file(const fs::path& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(utf8_of(path).c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// Takes what the run did as the case's expectation.
int update_case(const fs::path& case_dir, const fs::path& work, const ProgramRun& result)
{
    if (result.timed_out) {
        std::printf("not updated: the run did not end\n");
        return 1;
    }
    fs::remove(case_dir / "stderr");
    if (!write_file(case_dir / "stdout", console_text_as_stored(result.out)) ||
        (!result.err.empty() && !write_file(case_dir / "stderr", console_text_as_stored(result.err))) ||
        !write_file(case_dir / "status", std::to_string(result.status) + "\n")) {
        std::printf("not updated: cannot write in %s\n", utf8_of(case_dir).c_str());
        return 2;
    }
    fs::remove_all(case_dir / "out");
    fs::create_directories(case_dir / "out");
    fs::copy(work, case_dir / "out", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::remove_all(work);
    std::printf("updated %s\n", utf8_of(case_dir).c_str());
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: golden_runner TOOL CASE_DIR\n");
        return 2;
    }
    const std::string tool = fs::absolute(argv[1]).string();
    const fs::path case_dir = argv[2];

    const fs::path work = fresh_test_dir("golden");
    if (fs::exists(case_dir / "in"))
        fs::copy(case_dir / "in", work, fs::copy_options::recursive | fs::copy_options::copy_symlinks);

    const std::vector<std::string> args =
        fs::exists(case_dir / "args") ? split_lines(read_whole_file(case_dir / "args")) : std::vector<std::string>{};
    const fs::path stdin_path = fs::exists(case_dir / "stdin") ? fs::absolute(case_dir / "stdin") : fs::path();
    const ProgramRun result = run_program(tool, args, work, stdin_path);

    if (const char* update = std::getenv("GOLDEN_UPDATE"); update && std::strcmp(update, "1") == 0)
        return update_case(case_dir, work, result);

    bool passed = true;
    if (result.timed_out) {
        std::printf("the run did not end in time\n");
        passed = false;
    }
    const std::string expected_out = as_console_text(read_whole_file(case_dir / "stdout"));
    passed = same_text("standard output", expected_out, mask_version(mask_build_date(result.out))) && passed;
    const std::string expected_err =
        fs::exists(case_dir / "stderr") ? as_console_text(read_whole_file(case_dir / "stderr")) : std::string();
    passed = same_text("standard error", expected_err, result.err) && passed;
    const int expected_status = std::atoi(read_whole_file(case_dir / "status").c_str());
    if (result.status != expected_status) {
        std::printf("exit status %d, expected %d\n", result.status, expected_status);
        passed = false;
    }
    passed = compare_trees(case_dir / "out", work) && passed;

    if (passed)
        fs::remove_all(work);
    else
        std::printf("the work directory is kept: %s\n", utf8_of(work).c_str());
    std::printf("%s\n", passed ? "passed" : "FAILED");
    return passed ? 0 : 1;
}
