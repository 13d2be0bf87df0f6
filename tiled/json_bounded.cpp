// nlohmann's own document builder, fed by a SAX pass that keeps the bounds.
#include "tiled/json_bounded.h"

#include "tiled/tiled_map.h"

#include <vector>

namespace {
using nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<json>;

// Takes the parser's events one at a time and passes them to the library's document builder until
// the listed array is full, then only counts. It holds references to the bounds and texts, so it
// must not outlive them.
class BoundedBuilder {
public:
    BoundedBuilder(json& into, const JsonBounds& bounds, const std::string& file, const std::string& too_deep)
        : dom_(into), bounds_(bounds), file_(file), too_deep_(too_deep)
    {
    }
    std::size_t listed() const { return listed_; }

    // `value` runs first in each of these, so depth and count are checked even when the builder is
    // no longer fed.
    bool null() { return value() && (counting_ || dom_.null()); }
    bool boolean(bool b) { return value() && (counting_ || dom_.boolean(b)); }
    bool number_integer(json::number_integer_t n) { return value() && (counting_ || dom_.number_integer(n)); }
    bool number_unsigned(json::number_unsigned_t n) { return value() && (counting_ || dom_.number_unsigned(n)); }
    bool number_float(json::number_float_t n, const json::string_t& text)
    {
        return value() && (counting_ || dom_.number_float(n, text));
    }
    bool string(json::string_t& s) { return value() && (counting_ || dom_.string(s)); }
    bool binary(json::binary_t& b) { return value() && (counting_ || dom_.binary(b)); }
    bool key(json::string_t& name)
    {
        check_depth();
        // With one container open the key belongs to the root object, so a key of the same name
        // deeper down does not start the count.
        if (open_.size() == 1)
            in_listed_ = bounds_.listed_key != nullptr && name == bounds_.listed_key;
        return counting_ || dom_.key(name);
    }
    bool start_object(std::size_t n)
    {
        // Called before the push, so the container counts as a value of the one around it, and an
        // object in the listed array is one entry however much it holds.
        value();
        open_.push_back(false);
        return counting_ || dom_.start_object(n);
    }
    bool start_array(std::size_t n)
    {
        value();
        open_.push_back(true);
        return counting_ || dom_.start_array(n);
    }
    bool end_object()
    {
        open_.pop_back();
        // Once counting starts, ends are withheld from the builder as well as starts, because it
        // would otherwise close containers it never opened.
        return counting_ || dom_.end_object();
    }
    bool end_array()
    {
        open_.pop_back();
        return counting_ || dom_.end_array();
    }
    template <class Exception> bool parse_error(std::size_t at, const std::string& token, const Exception& error)
    {
        return dom_.parse_error(at, token, error);  // throws it, as json::parse does
    }

private:
    void check_depth() const
    {
        // Looks at the containers open around a value or key: with a bound of 3, a value inside a
        // fourth container throws, which stops the parse there.
        if (open_.size() > static_cast<std::size_t>(bounds_.deepest))
            throw TiledError(file_, 0, too_deep_);
    }
    // A value directly in the listed array is one of its entries; past the
    // most that are kept, the rest is only counted.
    bool value()
    {
        check_depth();
        // Two open containers, the inner an array under the listed key. With a bound of 255 the
        // 256th entry sets the flag, which is never cleared, so everything after it in the text is
        // left out of the document too.
        if (open_.size() == 2 && open_.back() && in_listed_ && ++listed_ > bounds_.most_listed)
            counting_ = true;
        return true;
    }

    DomBuilder dom_;
    const JsonBounds& bounds_;
    const std::string& file_;
    const std::string& too_deep_;
    std::vector<bool> open_;  // each open container: true for an array
    bool in_listed_ = false;
    bool counting_ = false;
    std::size_t listed_ = 0;
};
}  // namespace

json parse_bounded_json(std::string_view bytes, const JsonBounds& bounds, const std::string& file,
                        const std::string& too_deep, std::size_t* listed)
{
    json document;
    BoundedBuilder builder(document, bounds, file, too_deep);
    // The result needs no test: errors in the text throw from `parse_error`, and the other
    // handlers report no failure of their own.
    json::sax_parse(bytes.begin(), bytes.end(), &builder);
    // A count above the bound tells the caller that the returned document is incomplete.
    if (listed)
        *listed = builder.listed();
    return document;
}
