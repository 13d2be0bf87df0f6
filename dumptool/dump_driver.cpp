#include "dumptool/dump_driver.h"

#include "dumptool/dump_file.h"
#include "frame/frame.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {
constexpr int kStatusUsage = 2;

enum class Action { help, version, json, source, output };

struct DumpOption {
    const char* short_word;  // or null
    const char* long_word;
    Action action;
    const char* value;  // the value's name, or null for a flag
    const char* help;
};

constexpr DumpOption kOptions[] = {
    {"-h", "--help", Action::help, nullptr, "print this help and end"},
    {nullptr, "--version", Action::version, nullptr, "print the version and end"},
    {nullptr, "--json", Action::json, nullptr, "print the listing as JSON"},
    {nullptr, "--source", Action::source, nullptr,
     "write the source that rebuilds FILE and print the tilegen or mapgen command that does it"},
    {"-o", "--output", Action::output, "OUT", "where --source writes (default -, standard output)"},
};

struct Request {
    bool help = false;
    bool version = false;
    bool json = false;
    bool source = false;
    std::string output = "-";
    std::string file;
    int files = 0;
};

void print_help()
{
    std::printf("Usage: tiledump [--json] FILE\n"
                "       tiledump --source [-o OUT] FILE\n"
                "Lists a CEL or BGD file, or writes the source that rebuilds it. FILE - is\n"
                "standard input.\n\nOptions:\n");
    for (const DumpOption& option : kOptions) {
        std::string words = option.short_word ? std::string(option.short_word) + ", " : "    ";
        words += option.long_word;
        if (option.value)
            words += std::string(" ") + option.value;
        std::printf("  %-20s %s\n", words.c_str(), option.help);
    }
    std::printf("\nExit status: 0 for a consistent file, 1 for an inconsistent one (or one\n"
                "that cannot be rebuilt), 2 for bad usage or a file that cannot be read.\n");
}

const DumpOption* find_option(const char* word)
{
    for (const DumpOption& option : kOptions)
        if ((option.short_word && std::strcmp(word, option.short_word) == 0) ||
            std::strcmp(word, option.long_word) == 0)
            return &option;
    return nullptr;
}

// False after telling what is wrong.
bool parse(int argc, const char* const* argv, Request& request)
{
    for (int at = 1; at < argc; ++at) {
        const char* word = argv[at];
        const DumpOption* option = word[0] == '-' && word[1] != '\0' ? find_option(word) : nullptr;
        if (!option && word[0] == '-' && word[1] != '\0') {
            std::fprintf(stderr, "tiledump: unknown option %s\nTry 'tiledump --help'.\n", word);
            return false;
        }
        if (!option) {
            request.file = word;
            ++request.files;
            continue;
        }
        if (option->value && at + 1 >= argc) {
            std::fprintf(stderr, "tiledump: %s needs %s\n", word, option->value);
            return false;
        }
        switch (option->action) {
        case Action::help: request.help = true; break;
        case Action::version: request.version = true; break;
        case Action::json: request.json = true; break;
        case Action::source: request.source = true; break;
        case Action::output: request.output = argv[++at]; break;
        }
    }
    if (request.help || request.version)
        return true;
    if (request.files != 1) {
        std::fprintf(stderr, "tiledump: %s\nTry 'tiledump --help'.\n",
                     request.files == 0 ? "no FILE given" : "one FILE at a time");
        return false;
    }
    if (request.source && request.json) {
        std::fprintf(stderr, "tiledump: --source and --json do not go together\n");
        return false;
    }
    return true;
}

int run_request(const Request& request)
{
    InputFile input;
    if (request.file == "-")
        input.use_standard_input();
    else if (!input.open(request.file)) {
        std::fprintf(stderr, "tiledump: cannot open %s\n", request.file.c_str());
        return kStatusUsage;
    }
    FileSource source;
    start_file_source(source, input);
    DumpOutcome outcome;
    if (request.source) {
        OutputFile out;
        if (request.output == "-") {
            out.use_standard_output();
        } else if (!out.create(request.output)) {
            std::fprintf(stderr, "tiledump: cannot create %s\n", request.output.c_str());
            return kStatusUsage;
        }
        outcome = write_source(source.bytes, request.file, request.output, out);
        if (outcome.status == DumpStatus::consistent && !out.commit()) {
            std::fprintf(stderr, "tiledump: cannot write %s\n", request.output.c_str());
            return kStatusUsage;
        }
        if (outcome.status == DumpStatus::consistent)  // beside a source on standard output, on standard error
            std::fprintf(request.output == "-" ? stderr : stdout, "%s\n", outcome.command.c_str());
    } else {
        outcome = list_file(source.bytes, request.file, request.json ? ListingStyle::json : ListingStyle::text, stdout);
    }
    if (!outcome.problem.empty())
        std::fprintf(stderr, "tiledump: %s %s\n", request.file.c_str(), outcome.problem.c_str());
    return static_cast<int>(outcome.status);
}
}  // namespace

int run_tiledump(int argc, const char* const* argv)
{
    Request request;
    if (!parse(argc, argv, request))
        return kStatusUsage;
    if (request.help) {
        print_help();
        return 0;
    }
    if (request.version) {
        std::printf("tiledump (Tilewright) %s\n", TILEWRIGHT_VERSION);
        return 0;
    }
    const int status = run_request(request);
    std::fflush(stdout);
    return std::ferror(stdout) ? kStatusUsage : status;
}
