// The objects file as packed and read back by the reader header alone:
// every field and type, strings held once, and a check that names what
// is wrong with a damaged file without reading past it.
#include "frame/header.h"
#include "importtool/objects_file.h"
#include "tilewright/tilewright.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// Packs one fixed pair of objects with pack_objects() and reads the bytes back through the tw_
// functions. One test compares the values of the good file; others set a single field wrong per
// row, or cut the file at each length, and look at the status. The sample made here is shared, and
// the damage table relies on its layout: adding an object, a property or a point moves the
// offsets.
PackedObjects two_objects()
{
    PackedObjects objects;
    objects.map_width = 320;
    objects.map_height = 240;
    PackedObject door;
    door.id = 7;
    door.layer = "town/actors";
    door.name = "door";
    door.class_name = "Door";
    door.template_file = "door.tx";
    door.shape = TW_SHAPE_TILE;
    door.flags = TW_OBJECT_VISIBLE | TW_OBJECT_FLIP_H | TW_OBJECT_FLIP_D;
    door.cell = 12;
    door.x = 48.5;
    door.y = -16;
    door.width = 16;
    door.height = 32;
    door.rotation = 90;
    // One property of each type, as name, type, integer, number and string; the type decides which
    // of the last three is read. The damage table reaches the string property as index 5, at 208 +
    // 5 * 16, so the order matters.
    door.properties = {{"target", TW_PROPERTY_OBJECT, 9, 0, ""},
                       {"locked", TW_PROPERTY_BOOL, 1, 0, ""},
                       {"hp", TW_PROPERTY_INT, -5, 0, ""},
                       {"speed", TW_PROPERTY_FLOAT, 0, 1.25, ""},
                       {"tint", TW_PROPERTY_COLOR, 0xFF102030, 0, ""},
                       {"say", TW_PROPERTY_STRING, 0, 0, "door"},
                       {"art", TW_PROPERTY_FILE, 0, 0, "art/door.png"}};
    PackedObject path;
    path.id = 9;
    path.layer = "town/actors";
    path.shape = TW_SHAPE_POLYLINE;
    // The path shows no tile, so it has no cell. Its name, class and properties stay unset, to
    // show how absent values read back.
    path.cell = TW_NO_CELL;
    path.points = {{0, 0}, {10.5, -3}, {20, 0}};
    objects.objects = {door, path};
    return objects;
}

std::string text(const tw_string& string) { return std::string(string.text, string.length); }

TEST(ObjectsFile, EveryFieldReadsBackThroughTheHeader)
{
    const Bytes file = pack_objects(two_objects());
    // The readers of counts and sizes below get only a pointer and no size, so the test stops here
    // if the file is not whole.
    ASSERT_EQ(tw_objects_check(file.data(), file.size()), TW_OK);
    EXPECT_EQ(tw_objects_count(file.data()), 2u);
    EXPECT_EQ(tw_objects_property_count(file.data()), 7u);
    EXPECT_EQ(tw_objects_point_count(file.data()), 3u);
    EXPECT_EQ(tw_objects_map_width(file.data()), 320u);
    EXPECT_EQ(tw_objects_map_height(file.data()), 240u);

    tw_object door;
    ASSERT_TRUE(tw_object_at(file.data(), file.size(), 0, &door));
    EXPECT_EQ(door.id, 7u);
    EXPECT_EQ(text(door.layer), "town/actors");
    EXPECT_EQ(text(door.name), "door");
    EXPECT_EQ(text(door.class_name), "Door");
    EXPECT_EQ(text(door.template_file), "door.tx");
    EXPECT_EQ(door.shape, unsigned{TW_SHAPE_TILE});
    EXPECT_EQ(door.flags, TW_OBJECT_VISIBLE | TW_OBJECT_FLIP_H | TW_OBJECT_FLIP_D);
    EXPECT_EQ(door.cell, 12u);
    EXPECT_EQ(door.x, 48.5);
    EXPECT_EQ(door.y, -16.0);
    EXPECT_EQ(door.width, 16.0);
    EXPECT_EQ(door.height, 32.0);
    EXPECT_EQ(door.rotation, 90.0);

    tw_property property;
    ASSERT_TRUE(tw_object_find_property(file.data(), file.size(), &door, "target", &property));
    EXPECT_EQ(property.type, unsigned{TW_PROPERTY_OBJECT});
    EXPECT_EQ(property.integer, 9);
    ASSERT_TRUE(tw_object_find_property(file.data(), file.size(), &door, "hp", &property));
    EXPECT_EQ(property.integer, -5);
    ASSERT_TRUE(tw_object_find_property(file.data(), file.size(), &door, "speed", &property));
    EXPECT_EQ(property.number, 1.25);
    ASSERT_TRUE(tw_object_find_property(file.data(), file.size(), &door, "tint", &property));
    // Above the largest signed 32-bit number: the value must come back as 4279246896, not as a
    // negative one.
    EXPECT_EQ(property.integer, 0xFF102030);
    ASSERT_TRUE(tw_object_find_property(file.data(), file.size(), &door, "art", &property));
    EXPECT_EQ(property.type, unsigned{TW_PROPERTY_FILE});
    EXPECT_EQ(text(property.string), "art/door.png");
    // "door" is the name and a string value: held once, so both point at it.
    ASSERT_TRUE(tw_object_find_property(file.data(), file.size(), &door, "say", &property));
    EXPECT_EQ(property.string.text, door.name.text);
    // Reads up to the NUL, which shows that the packed string ends in one besides carrying its
    // length.
    EXPECT_STREQ(property.string.text, "door");

    tw_object path;
    ASSERT_TRUE(tw_object_at(file.data(), file.size(), 1, &path));
    EXPECT_EQ(path.cell, unsigned{TW_NO_CELL});
    EXPECT_EQ(path.property_count, 0u);
    EXPECT_EQ(text(path.name), "");
    EXPECT_EQ(path.layer.text, door.layer.text);
    ASSERT_EQ(path.point_count, 3u);
    double x = 0;
    double y = 0;
    ASSERT_TRUE(tw_object_point(file.data(), file.size(), &path, 1, &x, &y));
    EXPECT_EQ(x, 10.5);
    EXPECT_EQ(y, -3.0);
    EXPECT_FALSE(tw_object_point(file.data(), file.size(), &path, 3, &x, &y));
    EXPECT_FALSE(tw_object_at(file.data(), file.size(), 2, &path));
    // The file has seven properties but the path has none: the index is held against the object's
    // own count.
    EXPECT_FALSE(tw_object_property(file.data(), file.size(), &path, 0, &property));
}

TEST(ObjectsFile, AFileWithoutObjectsIsTheHeaderAndTheEmptyString)
{
    const Bytes file = pack_objects(PackedObjects{});
    // The 5 bytes are a 32-bit length of 0 and the NUL that ends the empty string.
    EXPECT_EQ(file.size(), TW_OBJECTS_HEADER_SIZE + 5u);
    EXPECT_EQ(tw_objects_check(file.data(), file.size()), TW_OK);
    EXPECT_EQ(packed_string_bytes(PackedObjects{}), 5u);
}

TEST(ObjectsFile, TheStringBytesAreCountedAsPacked)
{
    const PackedObjects objects = two_objects();
    const Bytes file = pack_objects(objects);
    // The count is made from the objects, not from the packed bytes, so it has to allow for
    // strings held once, such as the "door" that is both a name and a value.
    EXPECT_EQ(packed_string_bytes(objects), tw_objects_string_bytes(file.data()));
}

struct Damage {
    const char* name;
    std::size_t at;  // a byte set to `value`, or with `word` a 32-bit word
    std::uint32_t value;
    // Chooses between put_le32() on four bytes and a store of the low byte alone.
    bool word;
    tw_status status;
};

class DamagedObjectsFile : public testing::TestWithParam<Damage> {};

// Offsets into the file of two_objects(): the door's record at 32, the
// path's at 120, the properties at 208, the points at 320, the strings at 368.
TEST_P(DamagedObjectsFile, IsToldByItsStatus)
{
    Bytes file = pack_objects(two_objects());
    // Guards the table's offsets: 32 + 2 * 88 = 208 for the properties, + 7 * 16 = 320 for the
    // points, + 3 * 16 = 368 for the strings. If the sample or a record's size changes, this stops
    // the row before it damages some other field.
    ASSERT_EQ(tw_objects_at_strings(file.data()), 368u);
    if (GetParam().word)
        put_le32(&file[GetParam().at], GetParam().value);
    else
        file[GetParam().at] = static_cast<std::uint8_t>(GetParam().value);
    EXPECT_EQ(tw_objects_check(file.data(), file.size()), GetParam().status);
}

// Each row breaks one rule of an otherwise good file. One object more asks for 88 bytes the file
// lacks, and one less leaves 88 over. A first property of 0xFFFFFFFF with a count of 7 would wrap
// to 6 in 32 bits and seem to fit, so that row tests the sum. A name at offset 2 falls inside the
// empty string, which takes the bytes 0 to 4 of the strings.
INSTANTIATE_TEST_SUITE_P(
    , DamagedObjectsFile,
    testing::Values(Damage{"magic", 0, 'X', false, TW_WRONG_ID}, Damage{"version", 4, 2, false, TW_WRONG_VERSION},
                    Damage{"flags", 7, 1, false, TW_RESERVED_FLAGS},
                    Damage{"objects_past_the_limit", 8, TW_MOST_OBJECTS + 1, true, TW_PAST_LIMITS},
                    Damage{"properties_past_the_limit", 12, TW_MOST_PROPERTIES + 1, true, TW_PAST_LIMITS},
                    Damage{"points_past_the_limit", 16, TW_MOST_POINTS + 1, true, TW_PAST_LIMITS},
                    Damage{"strings_past_the_limit", 20, 0xFFFFFFFF, true, TW_PAST_LIMITS},
                    Damage{"one_object_more", 8, 3, true, TW_TOO_SHORT},
                    Damage{"one_object_less", 8, 1, true, TW_TOO_LONG},
                    Damage{"name_past_the_strings", 32 + 8, 100000, true, TW_BAD_RECORD},
                    Damage{"name_inside_a_string", 32 + 8, 2, true, TW_BAD_RECORD},
                    Damage{"shape", 32 + 20, TW_SHAPE_COUNT, false, TW_BAD_RECORD},
                    Damage{"flags_reserved", 32 + 21, 0x10, false, TW_BAD_RECORD},
                    Damage{"object_reserved", 32 + 44, 1, true, TW_BAD_RECORD},
                    Damage{"properties_past_the_count", 32 + 28, 8, true, TW_BAD_RECORD},
                    Damage{"first_property_past_the_count", 32 + 24, 0xFFFFFFFF, true, TW_BAD_RECORD},
                    Damage{"points_past_the_count", 120 + 36, 4, true, TW_BAD_RECORD},
                    Damage{"property_type", 208 + 4, TW_PROPERTY_TYPE_COUNT, false, TW_BAD_RECORD},
                    Damage{"property_reserved", 208 + 6, 1, false, TW_BAD_RECORD},
                    Damage{"string_value_past_the_strings", 208 + 5 * 16 + 8, 100000, true, TW_BAD_RECORD},
                    Damage{"string_value_high_word", 208 + 5 * 16 + 12, 1, true, TW_BAD_RECORD},
                    Damage{"string_length_past_the_region", 368, 100000, true, TW_BAD_RECORD},
                    Damage{"string_without_its_nul", 368 + 4, 'x', false, TW_BAD_RECORD}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST(ObjectsFile, NoPrefixChecksAndNoReadGoesPastTheBuffer)
{
    const Bytes whole = pack_objects(two_objects());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // A buffer of its own for each length: read inside `whole`, an overrun would land on valid
        // bytes and go unnoticed.
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        // At size 0 the check gets a null pointer and has to refuse by the size.
        const std::uint8_t* bytes = part.empty() ? nullptr : part.data();
        EXPECT_NE(tw_objects_check(bytes, size), TW_OK) << size;
        tw_object object;
        tw_property property;
        // Read as far as the buffer holds; a sanitizer run tells a read past it.
        for (std::size_t i = 0; i < 3 && size >= TW_OBJECTS_HEADER_SIZE; ++i)
            if (tw_object_at(bytes, size, i, &object)) {
                // The results are ignored, since an object may lie within the prefix while its
                // properties are cut off; what counts is that the reads keep to `size`.
                tw_object_property(bytes, size, &object, 0, &property);
                double x = 0;
                double y = 0;
                tw_object_point(bytes, size, &object, 0, &x, &y);
            }
    }
}
}  // namespace
