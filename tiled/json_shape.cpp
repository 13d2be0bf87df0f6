// One SAX pass of nlohmann-json that keeps nothing but counts.
#include "tiled/json_shape.h"

#include "tiled/tiled_map.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {
using nlohmann::json;

// Measures a JSON text without building it. json_shape hands a ShapeScan to sax_parse, which calls
// it for each value, each key and each start or end of a container. The stack open_ is the state
// these calls share: values and keys are tested against its size, open() pushes and close() pops.
// The count of entries stays in the scan until the pass is over, when json_shape copies it out.
class ShapeScan {
public:
    ShapeScan(int deepest, const std::string& file, const std::string& too_deep, const char* listed_key)
        : deepest_(deepest), file_(file), too_deep_(too_deep), listed_key_(listed_key)
    {
    }
    std::size_t listed() const { return listed_; }

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(json::number_integer_t) { return value(); }
    bool number_unsigned(json::number_unsigned_t) { return value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return value(); }
    bool string(json::string_t&) { return value(); }
    bool binary(json::binary_t&) { return value(); }
    bool key(json::string_t& name)
    {
        check_depth();
        // With one container open the key belongs to the top object. Keys further in leave the
        // flag alone, so it holds for the whole member.
        if (open_.size() == 1)
            in_listed_key_ = listed_key_ != nullptr && name == listed_key_;
        return true;
    }
    bool start_object(std::size_t) { return open(false); }
    bool start_array(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    // False ends the pass and makes sax_parse return false; the reason is dropped.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    void check_depth() const
    {
        if (open_.size() > static_cast<std::size_t>(deepest_))
            throw TiledError(file_, 0, too_deep_);
    }
    // A value in the listed array counts as one of its entries.
    bool value()
    {
        check_depth();
        // Two open containers, the inner one an array: {"a":[1,[2,3],{}]} with "a" listed counts
        // 3, as 2 and 3 stand one level deeper.
        if (open_.size() == 2 && open_.back() && in_listed_key_)
            ++listed_;
        return true;
    }
    bool open(bool array)
    {
        // Before the push, since a container is a value of its parent: with a limit of 1, [[]]
        // passes and [[1]] throws.
        value();
        open_.push_back(array);
        return true;
    }
    bool close()
    {
        open_.pop_back();
        return true;
    }

    int deepest_;
    const std::string& file_;
    const std::string& too_deep_;
    const char* listed_key_;
    std::vector<bool> open_;  // each open container: true for an array
    bool in_listed_key_ = false;
    std::size_t listed_ = 0;
};
}  // namespace

JsonShape json_shape(std::string_view bytes, int deepest, const std::string& file, const std::string& too_deep,
                     const char* listed_key)
{
    ShapeScan scan(deepest, file, too_deep, listed_key);
    JsonShape shape;
    try {
        shape.well_formed = json::sax_parse(bytes.begin(), bytes.end(), &scan);
    } catch (const json::exception&) {
        shape.well_formed = false;
    }
    shape.listed = scan.listed();
    return shape;
}
