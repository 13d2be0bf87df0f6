// The listing as JSON.
#include "dumptool/json_printer.h"

namespace {
// The length of the valid UTF-8 sequence at `at`, or 0 for none there
// (a stray or truncated byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t utf8_sequence_length(const std::string& text, std::size_t at)
{
    // Through unsigned char, because a plain char may be signed and bytes from 0x80 up would then
    // compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;  // the second byte's range, which rules out the bad forms
    // C0 and C1 are left out, as they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0, a second byte below A0 would be overlong; after ED, one above 9F would give a
        // surrogate. So ED A0 80, which would be U+D800, yields 0.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs 90 or more to get past U+FFFF, and F4 may go no higher than 8F, since F4 8F BF
        // BF is U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    // The length must be checked before byte(at + 1) is read, or a lead byte at the very end would
    // be looked up past the text.
    if (length == 0 || at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

// The calls of a pass write one object piece by piece: header() opens it and the records or map
// array, record() and the row calls fill the array, attr() or findings() closes it, and findings()
// ends the object. Each item writes its own separator before itself, so no trailing comma can
// arise.
class JsonPrinter : public DumpPrinter {
public:
    JsonPrinter(const std::string& name, TextOut& out) : name_(name), out_(out) {}

    void header(const DumpHeader& header) override
    {
        const bool cel = header.format == DumpFormat::cel;
        out_.add("{\"file\": " + json_string(name_) + ", \"format\": \"" + (cel ? "CEL" : "BGD") + "\"");
        // Only "file" and "format" are written for a truncated header. No array is open then, so
        // findings() can follow directly.
        if (!header.whole())
            return;
        const std::uint8_t* bytes = header.bytes;
        const unsigned flags = tw_flags(bytes);
        out_.add(formatted(", \"header\": {\"ID\": %u, \"Version\": %u, \"flags\": %u, \"att\": %u, \"atl\": %u",
                           bytes[0], bytes[1], flags, (flags & TW_FLAG_ATT) ? 1u : 0u,
                           (flags & TW_FLAG_ATL) ? 1u : 0u));
        // The brace closes "header" and the bracket opens the array that close_list() ends later.
        if (cel)
            out_.add(formatted(", \"NumC\": %u, \"CellH\": %u, \"CellW\": %u}, \"records\": [", tw_cel_count(bytes),
                               tw_cel_cell_height(bytes), tw_cel_cell_width(bytes)));
        else
            out_.add(formatted(", \"MapW\": %u, \"MapH\": %u, \"CellW\": %u, \"CellH\": %u}, \"map\": [",
                               tw_bgd_width(bytes), tw_bgd_height(bytes), tw_bgd_cell_width(bytes),
                               tw_bgd_cell_height(bytes)));
        list_open_ = true;
    }

    void record(unsigned index, const tw_cell& cell) override
    {
        // The record is written straight into the reserved space, and end_write is told where it
        // ended. A field added here must keep the longest record within what is reserved.
        char* at = out_.begin_write(256);  // the longest record is 160 bytes
        if (index)
            at = TextOut::put(at, ", ");
        at = TextOut::put_decimal(TextOut::put(at, "{\"u\": "), cell.u);
        at = TextOut::put_decimal(TextOut::put(at, ", \"v\": "), cell.v);
        at = TextOut::put_decimal(TextOut::put(at, ", \"clx\": "), cell.clx);
        at = TextOut::put_decimal(TextOut::put(at, ", \"cly\": "), cell.cly);
        at = TextOut::put_decimal(TextOut::put(at, ", \"abe\": "), cell.abe);
        at = TextOut::put_decimal(TextOut::put(at, ", \"flag0\": "), cell.flag0);
        at = TextOut::put_decimal(TextOut::put(at, ", \"flag1\": "), cell.flag1);
        at = TextOut::put_decimal(TextOut::put(at, ", \"tpn\": "), cell.tpn);
        at = TextOut::put_decimal(TextOut::put(at, ", \"abr\": "), cell.abr);
        at = TextOut::put_decimal(TextOut::put(at, ", \"tpf\": "), cell.tpf);
        at = TextOut::put_decimal(TextOut::put(at, ", \"csn\": "), cell.csn);
        at = TextOut::put_decimal(TextOut::put(at, ", \"bno\": "), cell.bno);
        *at++ = '}';
        out_.end_write(at);
    }

    void row_begins(unsigned y) override { out_.add(y ? ", [" : "["); }

    void entry(unsigned x, unsigned, unsigned entry) override
    {
        if (x)
            out_.add(", ");
        if (tw_bgd_is_blank(entry))
            out_.add("null");
        else
            out_.add_decimal(entry);
    }

    void row_ends(unsigned) override { out_.add("]"); }

    void attr(std::size_t present, std::size_t bits, std::uint64_t nonzero) override
    {
        close_list();
        out_.add(formatted(", \"attr\": {\"entries\": %zu, \"bits\": %zu, \"nonzero\": %llu}", present, bits,
                           static_cast<unsigned long long>(nonzero)));
    }

    void findings(const std::vector<std::string>& findings) override
    {
        close_list();
        out_.add(", \"findings\": [");
        for (std::size_t i = 0; i < findings.size(); ++i)
            out_.add((i ? ", " : "") + json_string(findings[i]));
        out_.add("]}\n");
    }

private:
    // Called from both attr() and findings(), since a file without a readable ATTR block never
    // reaches attr(). The flag makes the second call do nothing.
    void close_list()
    {
        if (list_open_)
            out_.add("]");
        list_open_ = false;
    }

    // A reference, not a copy: the name, like the TextOut, must outlive the printer.
    const std::string& name_;
    TextOut& out_;
    bool list_open_ = false;
};
}  // namespace

std::string json_string(const std::string& text)
{
    std::string quoted = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
            ++at;
        } else if (c < 0x20 || c == 0x7F) {
            quoted += formatted("\\u%04x", c);
            ++at;
        } else if (c < 0x80) {
            quoted += static_cast<char>(c);
            // A sequence is copied whole: C3 A9 goes through as two bytes. A length of 0 falls to
            // the last branch.
            ++at;
        } else if (const std::size_t length = utf8_sequence_length(text, at)) {
            quoted.append(text, at, length);
            at += length;
        } else {
            quoted += formatted("\\u%04x", c);
            ++at;
        }
    }
    return quoted + "\"";
}

std::unique_ptr<DumpPrinter> make_json_printer(const std::string& name, TextOut& out)
{
    return std::make_unique<JsonPrinter>(name, out);
}
