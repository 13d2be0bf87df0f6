// The tileset of a gid.
#include "tiled/tiled_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

// Answers questions about a map already read: which tileset a gid belongs to, what a property's
// text means, the path and offset of nested groups, and where a layer's tiles lie. A gid loses its
// flip bits, tileset_from picks the tileset by first gid, and tileset_of then asks holds_tile
// whether the tile exists. For image collections, index_image_collection has to run first, since
// the look-ups search the sorted ids it fills and use their positions in the images. Group walks
// follow `parent` until it is negative, so the parents must not form a ring.
const TiledTileset* tileset_from(const TiledMap& map, std::uint32_t gid)
{
    const std::uint32_t plain = gid & ~kGidFlipBits;
    const TiledTileset* found = nullptr;
    // Does not rely on the tilesets being in order: the highest first gid that is not past the
    // tile wins. With first gids 1 and 101, the gid 150 falls to the second; a gid below every
    // first gid gives null.
    for (const TiledTileset& tileset : map.tilesets)
        if (tileset.first_gid <= plain && (!found || tileset.first_gid > found->first_gid))
            found = &tileset;
    return found;
}

const TiledTileset* tileset_of(const TiledMap& map, std::uint32_t gid)
{
    const TiledTileset* found = tileset_from(map, gid);
    const std::uint32_t plain = gid & ~kGidFlipBits;
    // Null also for a gid in the gap after a tileset: one from 101 with 20 tiles ends at 120, so
    // 121 is local tile 20 and belongs to none.
    return found && holds_tile(*found, plain - found->first_gid) ? found : nullptr;
}

bool is_image_collection(const TiledTileset& tileset)
{
    // The first image can speak for all, as index_image_collection fills the ids only when every
    // image has a tile of its own.
    return !tileset.collection_ids.empty() && !tileset.images.empty() && tileset.images.front().tile >= 0;
}

bool holds_tile(const TiledTileset& tileset, std::uint32_t local)
{
    // A collection's ids may have gaps, so its tiles are looked up by id, not compared with a
    // count.
    if (is_image_collection(tileset))
        return std::binary_search(tileset.collection_ids.begin(), tileset.collection_ids.end(), local);
    // A count of 0 sets no bound, and any local id is then taken as held.
    return tileset.tile_count == 0 || local < tileset.tile_count;
}

void index_image_collection(TiledTileset& tileset)
{
    // Cleared before the early returns, so a tileset that is no collection ends with no ids, even
    // if it had some before.
    tileset.collection_ids.clear();
    if (tileset.images.empty() || tileset.images.front().tile < 0)
        return;
    if (std::any_of(tileset.images.begin(), tileset.images.end(),
                    [](const TiledImage& image) { return image.tile < 0; }))
        return;  // an image of its own too: a grid, not a collection
    // Stable, so that among images of one tile the first read stays first and is the one
    // std::unique keeps: the tiles 7, 3, 7 become 3 and the first 7.
    std::stable_sort(tileset.images.begin(), tileset.images.end(),
                     [](const TiledImage& a, const TiledImage& b) { return a.tile < b.tile; });
    tileset.images.erase(std::unique(tileset.images.begin(), tileset.images.end(),
                                     [](const TiledImage& a, const TiledImage& b) { return a.tile == b.tile; }),
                         tileset.images.end());
    // Filled after the sort and the erase, so that id and image share one index; collection_image
    // relies on that, and changing `images` later calls for indexing again.
    for (const TiledImage& image : tileset.images)
        tileset.collection_ids.push_back(static_cast<std::uint32_t>(image.tile));
}

const TiledImage* collection_image(const TiledTileset& tileset, std::uint32_t local)
{
    if (!is_image_collection(tileset))
        return nullptr;
    // lower_bound gives the first id not below `local`, hence the check for equality: in 0, 2, 5
    // the id 2 is found at index 1, while 3 lands on 5 and gives null.
    const auto at = std::lower_bound(tileset.collection_ids.begin(), tileset.collection_ids.end(), local);
    if (at == tileset.collection_ids.end() || *at != local)
        return nullptr;
    return &tileset.images[static_cast<std::size_t>(at - tileset.collection_ids.begin())];
}

bool real_from_text(std::string_view text, double& value)
{
    const char* end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    // The whole text has to be the number, so "1.5x" fails although from_chars has already put 1.5
    // in `value`; use it only on true. isfinite is needed because from_chars also reads "inf" and
    // "nan".
    return !text.empty() && read.ec == std::errc() && read.ptr == end && std::isfinite(value);
}

std::string real_text(double value)
{
    // to_chars gives the shortest text that reads back as the same double, at most 24 characters,
    // and writes no closing zero, so the string is made from its end pointer.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

bool property_as_number(const std::string& text, const std::string& type, std::uint32_t& value)
{
    if (type == "bool") {
        value = text == "true" ? 1 : 0;
        return text == "true" || text == "false";
    }
    if (type != "int" && type != "float")
        return false;
    if (type == "int") {  // digits alone: read as a whole number
        const char* end = text.data() + text.size();
        unsigned long number = 0;
        const auto read = std::from_chars(text.data(), end, number);
        // The whole text must be digits with a value of at most 65535; `value` is left as it was
        // when this fails.
        if (text.empty() || text[0] == '-' || text[0] == '+' || read.ec != std::errc() || read.ptr != end ||
            number > 65535)
            return false;
        value = static_cast<std::uint32_t>(number);
        return true;
    }
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // A float counts only when it is whole: "2.0" gives 2 and "2.5" is refused. The range test is
    // written as a negation so that NaN fails it too.
    if (text.empty() || *end != '\0' || !(number >= 0 && number <= 65535) || std::floor(number) != number)
        return false;
    value = static_cast<std::uint32_t>(number);
    return true;
}

std::string property_type_of(const TiledTileset& tileset, std::uint32_t tile, const std::string& name)
{
    const auto types = tileset.tile_property_types.find(tile);
    // A tile without types, or a name without one, counts as a string, so a caller need not tell
    // the two apart.
    if (types == tileset.tile_property_types.end() || !types->second.count(name))
        return "string";
    return types->second.at(name);
}

std::string larger_than_any(const std::string& what)
{
    return "is larger than " + std::to_string(kLargestTiledFile) + " bytes, more than any " + what + " that is read";
}

namespace {
std::string path_in_groups(const TiledMap& map, const std::string& name, int group)
{
    std::string path = name;
    // Goes from the innermost group outwards and puts each name in front: "walls" in "inner" in
    // "outer" becomes "inner/walls", then "outer/inner/walls". A negative index is no group and
    // leaves the name alone.
    for (; group >= 0; group = map.groups[static_cast<std::size_t>(group)].parent)
        path = map.groups[static_cast<std::size_t>(group)].name + "/" + path;
    return path;
}
}  // namespace

std::string layer_path(const TiledMap& map, const TiledLayer& layer)
{
    return path_in_groups(map, layer.name, layer.group);
}

std::string object_layer_path(const TiledMap& map, const TiledObjectLayer& layer)
{
    return path_in_groups(map, layer.name, layer.group);
}

// The offsets of the group and all the groups around it, added up; a layer's own offset is not in
// it.
std::pair<double, double> group_offset(const TiledMap& map, int group)
{
    std::pair<double, double> offset{0, 0};
    for (; group >= 0; group = map.groups[static_cast<std::size_t>(group)].parent) {
        offset.first += map.groups[static_cast<std::size_t>(group)].offset_x;
        offset.second += map.groups[static_cast<std::size_t>(group)].offset_y;
    }
    return offset;
}

void TileSpread::add(long x, long y)
{
    const Spot spot{x, y};
    // The first tile is all four extremes at once; the default spots would otherwise count as a
    // tile at the origin. Later ties keep the earlier tile, as the comparisons are strict.
    if (count == 0)
        leftmost = rightmost = topmost = bottommost = spot;
    leftmost = x < leftmost.x ? spot : leftmost;
    rightmost = x > rightmost.x ? spot : rightmost;
    topmost = y < topmost.y ? spot : topmost;
    bottommost = y > bottommost.y ? spot : bottommost;
    ++count;
    sum_x += static_cast<double>(x);
    sum_y += static_cast<double>(y);
}

void TileSpread::add(const TileSpread& other)
{
    // An empty spread still has default spots, which must not compete as extremes; for the same
    // reason an empty `this` takes the other whole below.
    if (other.count == 0)
        return;
    if (count == 0) {
        *this = other;
        return;
    }
    leftmost = other.leftmost.x < leftmost.x ? other.leftmost : leftmost;
    rightmost = other.rightmost.x > rightmost.x ? other.rightmost : rightmost;
    topmost = other.topmost.y < topmost.y ? other.topmost : topmost;
    bottommost = other.bottommost.y > bottommost.y ? other.bottommost : bottommost;
    count += other.count;
    sum_x += other.sum_x;
    sum_y += other.sum_y;
}

TileSpread::Spot TileSpread::stray(bool across) const
{
    if (count == 0)
        return {};
    if (across) {
        // The extreme farther from the mean is taken as the stray one: for x at 0, 1, 2 and 100
        // the mean is 25.75, the right end is 74.25 away and the left 25.75, so it is the
        // rightmost. A tie gives the leftmost, or below the topmost.
        const double mean = sum_x / static_cast<double>(count);
        return static_cast<double>(rightmost.x) - mean > mean - static_cast<double>(leftmost.x) ? rightmost : leftmost;
    }
    const double mean = sum_y / static_cast<double>(count);
    return static_cast<double>(bottommost.y) - mean > mean - static_cast<double>(topmost.y) ? bottommost : topmost;
}

// Points into the caller's array at the first number that cannot be used, so its position tells
// which one it was; null when all can be.
const double* unusable_object_number(const double* numbers, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (!(std::fabs(numbers[i]) <= kFarthestObjectNumber))  // NaN too
            return &numbers[i];
    return nullptr;
}

bool property_text_fits(std::size_t& total, const TiledProperty& property)
{
    // The total is the caller's and grows even when the answer is false, so one total can be
    // carried over many properties.
    total += property.name.size() + property.property_type.size() + property.value.size();
    return total <= kLargestPropertyText;
}

std::string property_text_past_limit(const std::string& what)
{
    return what + " hold more than " + std::to_string(kLargestPropertyText) +
           " bytes of names and values, each class member named by its whole path";
}

std::string member_path(const std::string& parent, const std::string& member)
{
    // Nested class members join with dots: "lock" and "key" give "lock.key", and a member with no
    // parent keeps its bare name.
    return parent.empty() ? member : parent + "." + member;
}

namespace {
bool has_path_in_groups(const TiledMap& map, const std::string& name, int start, const std::string& path)
{
    // From the end: the layer's name, then each group's with its "/".
    std::size_t end = path.size();
    // Takes `part` off the end of what is still unmatched and moves `end` back over it; on a
    // mismatch `end` stays. Names are matched by length, not by splitting at "/", so a name that
    // holds a slash itself still works.
    const auto ends_with_part = [&](const std::string& part) {
        if (part.size() > end || path.compare(end - part.size(), part.size(), part) != 0)
            return false;
        end -= part.size();
        return true;
    };
    if (!ends_with_part(name))
        return false;
    // For "outer/inner/walls", `end` goes from 17 to 12 after the layer's name, to 11 and 6 for
    // "/inner", then to 5 and 0 for "/outer". The test for 0 comes first, as --end would otherwise
    // wrap around.
    for (int group = start; group >= 0; group = map.groups[static_cast<std::size_t>(group)].parent)
        if (end == 0 || path[--end] != '/' || !ends_with_part(map.groups[static_cast<std::size_t>(group)].name))
            return false;
    // Anything left over means the path names groups that the layer is not in.
    return end == 0;
}
}  // namespace

// Gives what comparing layer_path with `path` would, without building a string for each layer that
// is tried.
bool layer_has_path(const TiledMap& map, const TiledLayer& layer, const std::string& path)
{
    return has_path_in_groups(map, layer.name, layer.group, path);
}

bool object_layer_has_path(const TiledMap& map, const TiledObjectLayer& layer, const std::string& path)
{
    return has_path_in_groups(map, layer.name, layer.group, path);
}
