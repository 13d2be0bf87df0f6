// The bytes read and checked, the header written.
#include "dumptool/c_array_export.h"

#include "dumptool/dump_reader.h"
#include "dumptool/objects_c_structs.h"
#include "dumptool/text_out.h"
#include "dumptool/write_output.h"
#include "frame/paths.h"

#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
// Turns a checked game data file into the text of a C header: an include guard, size and field
// constants as macros, the bytes as an array and, for objects files, the struct text from
// objects_c_structs. A CEL or BGD file is read into memory and checked by read_dump first, while
// an objects file arrives as bytes already checked. Both ways then pick a C name, gather the
// constants and hand them to header_text, whose result goes to write_output_text. The naming
// functions keep identifiers valid and are shared with the struct writer.
void define(TextOut& out, const std::string& macro, std::uint64_t value)
{
    out.add("#define ");
    out.add(macro);
    out.add(' ');
    out.add_decimal(value);
    // The suffix makes the constant unsigned; a decimal too large for unsigned int takes the next
    // wider unsigned type.
    out.add("u\n");
}

// The fields a header gives as constants, each NAME_SUFFIX.
using Constants = std::vector<std::pair<std::string, std::uint64_t>>;

// Decodes the raw header bytes through the reader header, so a truncated header must not get here:
// its absent bytes would read as 0. export_c_array calls this only when the pass had no findings.
Constants constants_of(const DumpHeader& header)
{
    const std::uint8_t* fields = header.bytes;
    if (header.format == DumpFormat::cel)
        return {{"_CELLS", tw_cel_count(fields)},
                {"_CELL_WIDTH", tw_cel_cell_width(fields)},
                {"_CELL_HEIGHT", tw_cel_cell_height(fields)}};
    return {{"_WIDTH", tw_bgd_width(fields)},
            {"_HEIGHT", tw_bgd_height(fields)},
            {"_CELL_WIDTH", tw_bgd_cell_width(fields)},
            {"_CELL_HEIGHT", tw_bgd_cell_height(fields)}};
}

// Every macro the header defines before the structs.
std::vector<std::string> macros_of(const std::string& name, const Constants& constants)
{
    // Keep this list in step with the macros header_text defines: one added there but not here
    // would escape the clash check on struct and field names. The name "stage" with _OBJECTS gives
    // STAGE_H, STAGE_SIZE and STAGE_OBJECTS.
    const std::string macro = c_macro_name(name);
    std::vector<std::string> macros = {macro + "_H", macro + "_SIZE"};
    for (const auto& constant : constants)
        macros.push_back(macro + constant.first);
    return macros;
}

// Builds the whole text in memory from its arguments alone, so the same file and name give the
// same header. `more` is text to place after the array, inside the include guard.
std::string header_text(const std::string& file, const std::string& name, const std::string& bytes,
                        const Constants& constants, const std::string& more = std::string())
{
    const std::string macro = c_macro_name(name);
    TextOut out(nullptr);
    std::string shown = base_name(file);
    for (std::size_t at; (at = shown.find("*/")) != std::string::npos;)
        shown.replace(at, 2, "* /");  // the comment must not end inside the name
    out.add("/* " + shown + " as a C array, written by tiledump --c-array. */\n");
    out.add("#ifndef " + macro + "_H\n#define " + macro + "_H\n\n");
    define(out, macro + "_SIZE", bytes.size());
    for (const auto& [suffix, value] : constants)
        define(out, macro + suffix, value);
    // The array takes its length from the _SIZE macro, so the two cannot differ. `bytes` must not
    // be empty, as C has no array of length 0; read_dump reports an empty file as unreadable
    // before this point.
    out.add("\nstatic const unsigned char " + name + "[" + macro + "_SIZE] = {");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Twelve bytes to a line: bytes 0, 12, 24 and so on start a new one.
        out.add(i % 12 == 0 ? "\n    " : " ");
        out.add("0x");
        // Plain char may be signed; without the cast a byte such as 0xFF would be widened as -1.
        out.add_hex(static_cast<unsigned char>(bytes[i]), 2);
        if (i + 1 < bytes.size())
            out.add(',');
    }
    out.add("\n};\n");
    out.add(more);
    out.add("\n#endif\n");
    return std::string(out.text());
}
}  // namespace

namespace {
// The keywords of C (to C23) and C++ (to C++20), the alternative tokens among them.
constexpr const char* kKeywords[] = {"alignas",
                                     "alignof",
                                     "and",
                                     "and_eq",
                                     "asm",
                                     "auto",
                                     "bitand",
                                     "bitor",
                                     "bool",
                                     "break",
                                     "case",
                                     "catch",
                                     "char",
                                     "char8_t",
                                     "char16_t",
                                     "char32_t",
                                     "class",
                                     "compl",
                                     "concept",
                                     "const",
                                     "consteval",
                                     "constexpr",
                                     "constinit",
                                     "const_cast",
                                     "continue",
                                     "co_await",
                                     "co_return",
                                     "co_yield",
                                     "decltype",
                                     "default",
                                     "delete",
                                     "do",
                                     "double",
                                     "dynamic_cast",
                                     "else",
                                     "enum",
                                     "explicit",
                                     "export",
                                     "extern",
                                     "false",
                                     "float",
                                     "for",
                                     "friend",
                                     "goto",
                                     "if",
                                     "inline",
                                     "int",
                                     "long",
                                     "mutable",
                                     "namespace",
                                     "new",
                                     "noexcept",
                                     "not",
                                     "not_eq",
                                     "nullptr",
                                     "operator",
                                     "or",
                                     "or_eq",
                                     "private",
                                     "protected",
                                     "public",
                                     "register",
                                     "reinterpret_cast",
                                     "requires",
                                     "restrict",
                                     "return",
                                     "short",
                                     "signed",
                                     "sizeof",
                                     "static",
                                     "static_assert",
                                     "static_cast",
                                     "struct",
                                     "switch",
                                     "template",
                                     "this",
                                     "thread_local",
                                     "throw",
                                     "true",
                                     "try",
                                     "typedef",
                                     "typeid",
                                     "typename",
                                     "typeof",
                                     "typeof_unqual",
                                     "union",
                                     "unsigned",
                                     "using",
                                     "virtual",
                                     "void",
                                     "volatile",
                                     "wchar_t",
                                     "while",
                                     "xor",
                                     "xor_eq",
                                     "_Alignas",
                                     "_Alignof",
                                     "_Atomic",
                                     "_BitInt",
                                     "_Bool",
                                     "_Complex",
                                     "_Decimal32",
                                     "_Decimal64",
                                     "_Decimal128",
                                     "_Generic",
                                     "_Imaginary",
                                     "_Noreturn",
                                     "_Static_assert",
                                     "_Thread_local"};

// Compares ranges instead of calling std::isalpha, whose answer depends on the locale and which
// must not be given a negative char.
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_name_character(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '_'; }

// The match is exact and minds case: "int" is a keyword, "Int" is not.
bool is_keyword(const std::string& name)
{
    for (const char* keyword : kKeywords)
        if (name == keyword)
            return true;
    return false;
}
}  // namespace

// Tests the shape of an identifier first, then the reserved forms, then the keywords. "_9" and "_"
// pass, while "a__b", "_X", "9a" and "int" do not.
bool is_usable_c_name(const std::string& name)
{
    // The test for an empty name must come first, as name[0] is read right after it.
    if (name.empty() || !(is_ascii_letter(name[0]) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!is_name_character(c))
            return false;
    // Reserved everywhere: a double underscore, or one before a capital.
    const bool reserved =
        name.find("__") != std::string::npos || (name[0] == '_' && name.size() > 1 && name[1] >= 'A' && name[1] <= 'Z');
    return !reserved && !is_keyword(name);
}

// Names that differ only in case give the same macro: "Door" and "door" are both DOOR. check_names
// uses this result as its key to find such pairs.
std::string c_macro_name(std::string name)
{
    // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Cleans the stem first, then mends what is left in an order that matters: the leading underscore
// goes before the tests for an empty name, a digit and a keyword. "my level-1.cel" gives
// my_level_1, "8x8.bgd" gives _8x8 and "_int.cel" gives int_.
std::string c_name_of(const std::string& file_name)
{
    const std::string base = base_name(file_name);
    std::string name;
    // Stops at the first dot, not the last, so "a.b.cel" gives "a"; with no dot the whole name is
    // taken.
    for (char c : base.substr(0, base.find('.'))) {
        const char kept = is_name_character(c) ? c : '_';
        if (!(kept == '_' && !name.empty() && name.back() == '_'))  // no reserved "__"
            name += kept;
    }
    // One erase is enough, since the loop above leaves no two underscores in a row.
    if (name.size() > 1 && name[0] == '_' && !(name[1] >= '0' && name[1] <= '9'))
        name.erase(0, 1);  // never "_X", reserved; "_9" stays, as names from digits always were
    // Reached by a name such as ".cel", whose stem is empty, or one made only of replaced
    // characters, which shrink to a single "_".
    if (name.empty() || name == "_")
        name = "embedded";
    if (name[0] >= '0' && name[0] <= '9')
        name = "_" + name;
    // Comes last because the steps above can uncover a keyword. No keyword in the table ends in an
    // underscore, so adding one makes no "__".
    if (is_keyword(name))
        name += '_';
    return name;
}

// Holds the whole file in memory so that the bytes checked are the very bytes embedded, although
// the input is read only once. Nothing is written until each check has passed.
int export_c_array(const CArrayRequest& request, ByteSource& input)
{
    std::string bytes;
    // Failure has two causes, a read error or a file past the limit; input.failed tells which one
    // to report.
    if (!read_whole_input(input, kLargestDumpFile, bytes))
        return unix_error(kStatusFailed,
                          request.file + (input.failed ? " cannot be read" : " is larger than any CEL or BGD file"));
    // The source reads from `bytes`, which must stay alive and unchanged until read_dump returns.
    ByteSource held = memory_source(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    SilentPrinter silent;
    const DumpOutcome outcome = read_dump(held, silent);
    if (outcome.status == DumpStatus::unreadable)
        return unix_error(kStatusFailed, request.file + " " + outcome.problem);
    // One finding is enough to refuse, and only the first is told. Nonzero ATTR entries are not
    // findings, so a map that has them is still embedded.
    if (!outcome.findings.empty())
        return unix_error(kStatusRefused, request.file + " cannot be embedded: " + outcome.findings.front());

    const std::string name = request.name.empty() ? c_name_of(request.file) : request.name;
    const std::string text = header_text(request.file, name, bytes, constants_of(outcome.header));
    return write_output_text(request.output, text, request.output == "-");
}

// Does not check the bytes itself: the caller must pass a file that has already passed the reader
// header's check, as the fields are decoded at once.
int export_objects_c_array(const CArrayRequest& request, const std::string& bytes)
{
    const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const Constants constants = {{"_OBJECTS", tw_objects_count(header)},
                                 {"_MAP_WIDTH", tw_objects_map_width(header)},
                                 {"_MAP_HEIGHT", tw_objects_map_height(header)}};
    const std::string name = request.name.empty() ? c_name_of(request.file) : request.name;
    std::string refusal;
    // Gets the same name and constants as header_text below, so the clash check covers the macros
    // that will really be defined.
    const std::string structs = objects_c_structs(bytes, name, macros_of(name, constants), refusal);
    // Success is judged by `refusal`, not by the text: a file without objects gives empty struct
    // text and is still exported.
    if (!refusal.empty())
        return unix_error(kStatusRefused, request.file + " cannot be embedded: " + refusal);
    return write_output_text(request.output, header_text(request.file, name, bytes, constants, structs),
                             request.output == "-");
}
