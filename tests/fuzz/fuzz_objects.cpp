// Arbitrary bytes as an objects file, read by the reader header alone: the
// check never reads past the buffer, and a file that passes it gives every
// object, property and point it counts, each string in the buffer with its
// NUL after it.
#include "fuzz_support.h"
#include "tilewright/tilewright.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (tw_objects_check(data, size) != TW_OK)
        return 0;
    const auto in_buffer = [&](const tw_string& string) {
        const auto* text = reinterpret_cast<const std::uint8_t*>(string.text);
        return text >= data && text + string.length < data + size && text[string.length] == 0;
    };
    for (std::size_t i = 0; i < tw_objects_count(data); ++i) {
        tw_object object;
        require(tw_object_at(data, size, i, &object), "a checked file's object cannot be read");
        require(in_buffer(object.name) && in_buffer(object.layer) && in_buffer(object.class_name) &&
                    in_buffer(object.template_file) && in_buffer(object.text),
                "an object's string is not in the buffer");
        for (std::size_t p = 0; p < object.property_count; ++p) {
            tw_property property;
            require(tw_object_property(data, size, &object, p, &property), "a checked file's property cannot be read");
            require(in_buffer(property.name) && (property.string.length == 0 || in_buffer(property.string)),
                    "a property's string is not in the buffer");
            tw_property found;
            require(std::memchr(property.name.text, 0, property.name.length) != nullptr ||
                        tw_object_find_property(data, size, &object, property.name.text, &found),
                    "a property is not found by its name");
        }
        for (std::size_t p = 0; p < object.point_count; ++p) {
            double x = 0;
            double y = 0;
            require(tw_object_point(data, size, &object, p, &x, &y), "a checked file's point cannot be read");
        }
    }
    return 0;
}
