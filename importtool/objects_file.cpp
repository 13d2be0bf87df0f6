// Little-endian fields, each at its offset from the reader header.
#include "importtool/objects_file.h"

#include "frame/header.h"
#include "tilewright/tilewright.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {
// Copies the bits through memcpy, since reading a double through an integer pointer is undefined
// in C++; put_le64 then fixes the byte order whatever the host's. The caller must leave 8 writable
// bytes at the target.
void put_double(std::uint8_t* at, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    put_le64(at, bits);
}

// The string region: each string once, the empty one first, so that a
// field of 0 is empty.
class StringRegion {
public:
    StringRegion() { offset_of(std::string()); }
    // Returns the byte offset of the text within the region, adding it on first sight as a 4-byte
    // length, its bytes and a closing zero. The constructor's empty string takes bytes 0 to 4, so
    // a first "ab" lands at 5, takes 7 bytes, and the next new string starts at 12. Offsets are 32
    // bits wide, so the region must stay below 4 GiB.
    std::uint32_t offset_of(const std::string& text)
    {
        // The size before growth is the new entry's offset; for a text already held, emplace keeps
        // the old offset and the region does not grow.
        const auto [at, fresh] = offsets_.emplace(text, static_cast<std::uint32_t>(bytes_.size()));
        if (fresh) {
            const std::size_t from = bytes_.size();
            // resize fills with zeros, which supplies the closing zero. It may also move the
            // buffer, so data() is taken only afterwards.
            bytes_.resize(from + 4 + text.size() + 1);
            put_le32(bytes_.data() + from, static_cast<std::uint32_t>(text.size()));
            std::memcpy(bytes_.data() + from + 4, text.data(), text.size());
        }
        return at->second;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::unordered_map<std::string, std::uint32_t> offsets_;
    std::vector<std::uint8_t> bytes_;
};

bool holds_string(unsigned type) { return type == TW_PROPERTY_STRING || type == TW_PROPERTY_FILE; }

// Must visit the same strings that put_object and put_property hand to offset_of; one missed here
// makes packed_string_bytes too small. Repeats are passed on, and the visitor sorts them out.
template <typename Visit> void each_string(const PackedObjects& objects, Visit visit)
{
    for (const PackedObject& object : objects.objects) {
        for (const std::string* text :
             {&object.layer, &object.name, &object.class_name, &object.template_file, &object.text})
            visit(*text);
        for (const PackedProperty& property : object.properties) {
            visit(property.name);
            if (holds_string(property.type))
                visit(property.text);
        }
    }
}

// first_property and first_point are record indexes into the tables shared by all objects, not
// byte offsets. They are written even when the object's count is 0.
void put_object(std::uint8_t* record, const PackedObject& object, StringRegion& strings, std::uint32_t first_property,
                std::uint32_t first_point)
{
    put_le32(record + TW_OBJECT_AT_ID, object.id);
    put_le32(record + TW_OBJECT_AT_LAYER, strings.offset_of(object.layer));
    put_le32(record + TW_OBJECT_AT_NAME, strings.offset_of(object.name));
    put_le32(record + TW_OBJECT_AT_CLASS, strings.offset_of(object.class_name));
    put_le32(record + TW_OBJECT_AT_TEMPLATE, strings.offset_of(object.template_file));
    record[TW_OBJECT_AT_SHAPE] = static_cast<std::uint8_t>(object.shape);
    record[TW_OBJECT_AT_FLAGS] = static_cast<std::uint8_t>(object.flags);
    put_le16(record + TW_OBJECT_AT_CELL, static_cast<std::uint16_t>(object.cell));
    put_le32(record + TW_OBJECT_AT_FIRST_PROPERTY, first_property);
    put_le32(record + TW_OBJECT_AT_PROPERTY_COUNT, static_cast<std::uint32_t>(object.properties.size()));
    put_le32(record + TW_OBJECT_AT_FIRST_POINT, first_point);
    put_le32(record + TW_OBJECT_AT_POINT_COUNT, static_cast<std::uint32_t>(object.points.size()));
    put_le32(record + TW_OBJECT_AT_TEXT, strings.offset_of(object.text));
    put_double(record + TW_OBJECT_AT_X, object.x);
    put_double(record + TW_OBJECT_AT_Y, object.y);
    put_double(record + TW_OBJECT_AT_WIDTH, object.width);
    put_double(record + TW_OBJECT_AT_HEIGHT, object.height);
    put_double(record + TW_OBJECT_AT_ROTATION, object.rotation);
}

void put_property(std::uint8_t* record, const PackedProperty& property, StringRegion& strings)
{
    put_le32(record + TW_PROPERTY_AT_NAME, strings.offset_of(property.name));
    record[TW_PROPERTY_AT_TYPE] = static_cast<std::uint8_t>(property.type);
    // The value slot is 8 bytes wide. A string fills only the first 4 with its offset, and the
    // rest stay zero from pack_objects' zeroed buffer.
    if (holds_string(property.type))
        put_le32(record + TW_PROPERTY_AT_VALUE, strings.offset_of(property.text));
    else if (property.type == TW_PROPERTY_FLOAT)
        put_double(record + TW_PROPERTY_AT_VALUE, property.number);
    else
        put_le64(record + TW_PROPERTY_AT_VALUE, static_cast<std::uint64_t>(property.integer));
}
}  // namespace

// Gives the size of the string region pack_objects would append, without building it.
std::size_t packed_string_bytes(const PackedObjects& objects)
{
    // The keys are views into the strings of the objects, not copies, which holds because
    // each_string passes references to the originals.
    std::unordered_map<std::string_view, bool> seen;
    std::size_t bytes = 5;  // the empty string
    seen.emplace(std::string_view(), true);
    each_string(objects, [&](const std::string& text) {
        if (seen.emplace(text, true).second)
            bytes += 4 + text.size() + 1;
    });
    return bytes;
}

// Counts properties and points first, because the start of each table depends on the sizes of
// those before it: header, objects, properties, points, strings.
std::vector<std::uint8_t> pack_objects(const PackedObjects& objects)
{
    std::size_t properties = 0;
    std::size_t points = 0;
    for (const PackedObject& object : objects.objects) {
        properties += object.properties.size();
        points += object.points.size();
    }
    const std::size_t at_properties = TW_OBJECTS_HEADER_SIZE + objects.objects.size() * TW_OBJECT_RECORD_SIZE;
    const std::size_t at_points = at_properties + properties * TW_PROPERTY_RECORD_SIZE;
    const std::size_t at_strings = at_points + points * TW_POINT_RECORD_SIZE;
    std::vector<std::uint8_t> bytes(at_strings, 0);
    StringRegion strings;
    std::uint32_t property = 0;
    std::uint32_t point = 0;
    for (std::size_t i = 0; i < objects.objects.size(); ++i) {
        const PackedObject& object = objects.objects[i];
        // The running totals are passed before this object's own records advance them: if the
        // first object has 3 properties, it gets index 0 and the second gets 3.
        put_object(bytes.data() + TW_OBJECTS_HEADER_SIZE + i * TW_OBJECT_RECORD_SIZE, object, strings, property, point);
        for (const PackedProperty& one : object.properties)
            put_property(bytes.data() + at_properties + property++ * TW_PROPERTY_RECORD_SIZE, one, strings);
        for (const auto& [x, y] : object.points) {
            std::uint8_t* record = bytes.data() + at_points + point++ * TW_POINT_RECORD_SIZE;
            put_double(record, x);
            put_double(record + 8, y);
        }
    }
    std::memcpy(bytes.data(), TW_OBJECTS_MAGIC, 4);
    put_le16(bytes.data() + TW_OBJECTS_AT_VERSION, TW_OBJECTS_VERSION);
    put_le32(bytes.data() + TW_OBJECTS_AT_OBJECTS, static_cast<std::uint32_t>(objects.objects.size()));
    put_le32(bytes.data() + TW_OBJECTS_AT_PROPERTIES, property);
    put_le32(bytes.data() + TW_OBJECTS_AT_POINTS, point);
    // Final only after the loop, since writing the records is what fills the region.
    put_le32(bytes.data() + TW_OBJECTS_AT_STRINGS, static_cast<std::uint32_t>(strings.bytes().size()));
    put_le32(bytes.data() + TW_OBJECTS_AT_MAP_WIDTH, objects.map_width);
    put_le32(bytes.data() + TW_OBJECTS_AT_MAP_HEIGHT, objects.map_height);
    // Appended last because its length was unknown when the buffer was sized; growth may move the
    // buffer, so no earlier pointer into it may be used after this.
    bytes.insert(bytes.end(), strings.bytes().begin(), strings.bytes().end());
    return bytes;
}
