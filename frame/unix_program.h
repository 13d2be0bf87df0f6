// What the programs with Unix conventions (tiledump, mapimport, cellimport)
// share around their own work: their exit statuses, the one way to tell an
// error, a table of short and long option words, the help lines it prints,
// the walk over the words, the answer to --help and --version, and the guard
// around a run. The two tools of the fixed interface use scanner.h instead.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

template <typename Action> struct UnixOption {
    const char* short_word;  // or null
    const char* long_word;
    Action action;
    const char* value;  // the value's name, or null for a flag
    const char* help;
};

// The exit statuses, one name each.
enum UnixStatus : int {
    kStatusDone = 0,     // done: written, or nothing found
    kStatusRefused = 1,  // read, and refused: it does not fit, has findings, is drawn marked
    kStatusFailed = 2,   // bad usage, an input that cannot be read, an output not written
};

// The one way to say what went wrong: "PROGRAM: WHAT" on standard error,
// PROGRAM the name run_guarded was given. Returns `status`.
int unix_error(int status, const std::string& what);

// What a run goes on after but the user should know: "PROGRAM: warning:
// WHAT" on standard error.
void unix_warning(const std::string& what);

// A run that tells its messages somewhere else too (mapimport's report)
// watches each error and warning as unix_error, unix_warning and
// unix_usage_error tell it: `warning`, and WHAT. Null watches none.
using UnixMessageWatch = std::function<void(bool warning, const std::string& what)>;
void watch_unix_messages(UnixMessageWatch watch);

// WHAT and the system's reason for it: "WHAT: REASON", or WHAT alone where
// there is no reason (an empty one).
std::string with_reason(const std::string& what, const std::string& reason);

// A usage error: "PROGRAM: WHAT", then "Try 'PROGRAM --help'."; false.
bool unix_usage_error(const std::string& what);

// --help (the program's own text) or else --version ("PROGRAM (Tilewright)
// VERSION") printed on standard output, where asked: true when one was, and
// the run is done.
bool answer_help_or_version(bool help, bool version, void (*print_help)(), const char* version_text);

// The words of every option of a table, long and short, as typed.
template <typename Action, std::size_t N>
std::vector<std::string> unix_option_words(const UnixOption<Action> (&table)[N])
{
    std::vector<std::string> words;
    for (const UnixOption<Action>& option : table) {
        if (option.short_word)
            words.emplace_back(option.short_word);
        words.emplace_back(option.long_word);
    }
    return words;
}

// One help line an option: its words and value, then its help.
template <typename Action, std::size_t N> void print_unix_options(const UnixOption<Action> (&table)[N], int width)
{
    for (const UnixOption<Action>& option : table) {
        std::string words = option.short_word ? std::string(option.short_word) + ", " : "    ";
        words += option.long_word;
        if (option.value)
            words += std::string(" ") + option.value;
        std::printf("  %-*s %s\n", width, words.c_str(), option.help);
    }
}

// Walks the words after the program's name: each option of `table` goes to
// `on_option(action, value)` (value null for a flag), each other word, and
// every word after "--", to `on_operand(word)`. False after telling what is
// wrong (an unknown option, a value missing).
template <typename Action, std::size_t N, typename OnOption, typename OnOperand>
bool scan_unix_words(const UnixOption<Action> (&table)[N], int argc, const char* const* argv, OnOption on_option,
                     OnOperand on_operand)
{
    bool options_ended = false;
    for (int at = 1; at < argc; ++at) {
        const char* word = argv[at];
        const bool looks_like_option = !options_ended && word[0] == '-' && word[1] != '\0';
        if (looks_like_option && std::strcmp(word, "--") == 0) {
            options_ended = true;
            continue;
        }
        const UnixOption<Action>* found = nullptr;
        for (const UnixOption<Action>& option : table)
            if (looks_like_option && ((option.short_word && std::strcmp(word, option.short_word) == 0) ||
                                      std::strcmp(word, option.long_word) == 0))
                found = &option;
        if (looks_like_option && !found)
            return unix_usage_error(std::string("unknown option ") + word);
        if (!found) {
            on_operand(word);
            continue;
        }
        if (found->value && at + 1 >= argc)
            return unix_usage_error(std::string(word) + " needs " + found->value);
        on_option(found->action, found->value ? argv[++at] : nullptr);
    }
    return true;
}

// Runs `run` as PROGRAM (the name of every message) and returns its status.
// Any exception ends the run with "PROGRAM: out of memory" or "PROGRAM:
// what" on standard error and status 2, never an abort; so does a failed
// write to standard output.
int run_guarded(const char* program, const std::function<int()>& run);

// A Unix program as a record, as ToolDefinition is for the two tools: its
// name and version, how its words become a Request (which has `help` and
// `version` flags; false after a usage error), its help, and its run.
template <typename Request> struct UnixProgram {
    const char* name;
    const char* version;
    bool (*parse)(int argc, const char* const* argv, Request& request);
    void (*print_help)();
    int (*run)(const Request& request);
};

// The one order of every Unix program's run, guarded: parse, answer --help
// or --version, else run.
template <typename Request> int run_unix_program(const UnixProgram<Request>& program, int argc, const char* const* argv)
{
    return run_guarded(program.name, [&]() -> int {
        Request request;
        if (!program.parse(argc, argv, request))
            return kStatusFailed;
        if (answer_help_or_version(request.help, request.version, program.print_help, program.version))
            return kStatusDone;
        return program.run(request);
    });
}
