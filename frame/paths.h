// What names lead to, asked before a file is opened: a directory, nothing
// or a plain file, one existing file under two names (and the first output
// that is an input), one place for a file not yet made; and the parts of a
// name, the file one file names relative to itself, and how one file names
// another, by the platform's rules.
#pragma once

#include <string>
#include <vector>

// True for a directory; such a name cannot be opened as a file, as on DOS.
bool is_directory_name(const std::string& name);

// True when nothing at all has the name, not even a link that leads nowhere.
bool name_is_free(const std::string& name);
// True when the name itself is a regular file: no link, device or FIFO.
bool is_plain_file(const std::string& name);

// True when both names lead to one existing file: the same name, another
// path to it, a symbolic or a hard link (the files' identity is compared).
bool same_existing_file(const std::string& first, const std::string& second);

// An output of a run and what it is, as the refusal below names it.
struct LabelledOutput {
    std::string name;
    const char* what;  // "the picture"
};

// The one check of a run's outputs against what it reads: the refusal of
// the first output that is one existing file with one of `inputs` ("o.png
// is t.png itself: the picture would replace it"), or empty when none is.
// Empty names and "-" (a standard stream) lead to no file.
std::string output_over_input(const std::vector<LabelledOutput>& outputs, const std::vector<std::string>& inputs);

// True when two output names would make or replace one file: one existing
// file, or one place for a file not yet made (./x and x, sub/../x; X and x
// on Windows).
bool same_output_place(const std::string& first, const std::string& second);
// The first two of `names` that lead to one place, as same_output_place
// tells for names not made yet (their real names, compared as the system
// compares names: case-blind on Windows), in time that grows with the
// count's square but the system asked once a name: true with their indexes.
bool two_names_of_one_place(const std::vector<std::string>& names, std::size_t& first, std::size_t& second);

// Makes the directory `name` and the parents it lacks, as mkdir -p does;
// false with the system's reason.
bool make_directories(const std::string& name, std::string& why);

// The directory part of a name, up to and with its last separator (empty
// for a name in the working directory), by the platform's separators.
std::string directory_part(const std::string& name);

// The last part of a name, after its directory part.
std::string base_name(const std::string& name);

// A name without the extension of its last part ("a/b.c.tmx" is "a/b.c");
// a name whose last part has none, or only starts with a dot, as it is.
std::string without_extension(const std::string& name);

// The file that `file` names by `reference` (a map its tileset, a tileset
// its image): an absolute reference as it is, a relative one from `file`'s
// directory, joined by the platform's rules.
std::string name_beside(const std::string& file, const std::string& reference);

// How a file at `from` names the file `to`, as Tiled writes it: relative to
// `from`'s directory with '/' between the parts, made from both files' real
// names (their own case, links followed), or `to`'s real name where no
// relative one leads there (another drive). `from` need not exist yet; a
// name the system gives no real name for (a folder not made, a full name
// past Windows' limit) is taken from the working directory's real name as
// it reads, . and .. resolved by its letters.
std::string reference_from(const std::string& from, const std::string& to);

// How the file `to` names what the file `from` names by `reference`: the
// reference as it is where both files are in one folder (or it is empty),
// else reference_from `to` of the file it leads to.
std::string reference_moved(const std::string& from, const std::string& to, const std::string& reference);
