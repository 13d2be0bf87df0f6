// A JSON text parsed in one pass with its bounds kept as it is read: how
// deep it nests, and how long one member's array of the top object is. A
// callback on nlohmann's own parser would scan the parent array again after
// each of its objects, which is quadratic in the text.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct JsonBounds {
    int deepest = 0;                   // containers that may be open around a value
    const char* listed_key = nullptr;  // the top object's array that is counted, or null
    std::size_t most_listed = SIZE_MAX;
};

// The document, as nlohmann::json::parse gives it (and throws, for text that
// is no JSON). Throws TiledError(file, 0, too_deep) at the first value
// nested deeper than bounds.deepest. `listed` gets the entries of the
// listed array; past bounds.most_listed the rest is counted, not kept.
nlohmann::json parse_bounded_json(std::string_view bytes, const JsonBounds& bounds, const std::string& file,
                                  const std::string& too_deep, std::size_t* listed = nullptr);
