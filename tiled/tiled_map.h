// A Tiled map as the bridge needs it, whatever file it came from: the map's
// size and grid, its properties, its tilesets (first gid, tile count, the
// tiles' properties), its tile layers and object layers in document order,
// groups flattened (each kept once, with its offset), and what a BGD file
// cannot carry, for the warnings. Gids are kept as written, flip bits
// included.
#pragma once

#include "tiled/tiled_objects.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The bits of a gid that flip or rotate its tile; the rest is the gid.
constexpr std::uint32_t kGidFlipBits = 0xF0000000u;

// Tiled's flags of a gid, in the order --flip-bits names their ATTR bits
// ("H,V,D"), and the hexagonal 120° rotation, which no orthogonal map has.
enum FlipFlag { kFlipHorizontal, kFlipVertical, kFlipDiagonal, kFlipFlagCount };
constexpr std::uint32_t kGidFlagOf[kFlipFlagCount] = {0x80000000u, 0x40000000u, 0x20000000u};
constexpr std::uint32_t kGidHexagonalFlag = 0x10000000u;

// What the readers take, bounded by what a BGD map can hold and never by a
// size that a file claims: a layer wider or higher than kLargestLayerSide
// is read without its data (the import then refuses it by its size); a map
// or tileset file, gunzipped or not, holds at most kLargestTiledFile bytes;
// groups nest at most kDeepestGroups levels (Tiled's own maps nest a few).
constexpr long kLargestLayerSide = 255;
constexpr std::size_t kLargestTiledFile = std::size_t{32} << 20;
constexpr int kDeepestGroups = 100;

// Why a file past kLargestTiledFile is not read: "is larger than N bytes,
// more than any WHAT that is read".
std::string larger_than_any(const std::string& what);

// An image a tileset draws from, as the tileset names it.
struct TiledImage {
    std::string source;  // relative to the tileset's own file
    std::string trans;   // the colour keyed out, "rrggbb" (no '#'), or empty
    long width = 0;      // as written, 0 when not; the image itself decides
    long height = 0;
    long tile = -1;  // the tile whose own image it is (an image collection's); -1 for the tileset's
};

struct TiledTileset {
    std::uint32_t first_gid = 1;
    std::uint32_t tile_count = 0;
    std::string name;
    std::string source;  // the external file as written, or empty when embedded
    // The grid of tiles in the image, in pixels, as written (0 when absent).
    long tile_width = 0;
    long tile_height = 0;
    long spacing = 0;
    long margin = 0;
    long columns = 0;
    long offset_x = 0;  // <tileoffset>: where each tile is drawn, moved
    long offset_y = 0;
    std::vector<TiledImage> images;  // the tileset's own, then each tile's
    // The tiles' properties by local id, each property's value as text, and
    // beside them each one's type as written ("string" where none is).
    std::map<std::uint32_t, std::map<std::string, std::string>> tile_properties;
    std::map<std::uint32_t, std::map<std::string, std::string>> tile_property_types;
    std::size_t animated_tiles = 0;  // tiles with an <animation>: a cell holds one frame
    // An image collection's tiles, each with an image of its own, by id in
    // order: Tiled keeps a tile's id when another is deleted, so they may
    // run past the count.
    std::vector<std::uint32_t> collection_ids;
};

// Whether a tileset is an image collection: no image of its own, one a tile.
bool is_image_collection(const TiledTileset& tileset);
// Whether the tileset holds the tile of the local id: an image collection
// one of its ids, any other one below its count (any at all where it
// gives none).
bool holds_tile(const TiledTileset& tileset, std::uint32_t local);
// An image collection's image of a tile, or null.
const TiledImage* collection_image(const TiledTileset& tileset, std::uint32_t local);
// What a reader does last: an image collection's images put in id order,
// their ids in collection_ids (the first image of two of one id kept).
void index_image_collection(TiledTileset& tileset);

// Where an infinite layer's tiles lie, kept as its chunks are read: how
// many, the sums of their places and the first tile at each end, so that
// a layer too wide to keep, or layers that span too much together, are
// told at their stray tile.
struct TileSpread {
    struct Spot {
        long x = 0;
        long y = 0;
    };
    long long count = 0;
    double sum_x = 0;
    double sum_y = 0;
    Spot leftmost, rightmost, topmost, bottommost;
    void add(long x, long y);
    void add(const TileSpread& other);
    // Along x (`across`) or y: the end tile farther from the tiles' mean.
    Spot stray(bool across) const;
};

struct TiledLayer {
    std::string name;
    int group = -1;  // the group that holds it, in TiledMap::groups; -1 for none
    long width = 0;
    long height = 0;
    std::vector<std::uint32_t> gids;  // row by row; 0 is no tile
    long line = 0;                    // where it starts in its file, 0 when unknown
    // Where the data's top left tile stands: 0, 0 but in an infinite map,
    // whose layer is read as the box of its tiles (none: 0 x 0).
    long x = 0;
    long y = 0;
    // How Tiled draws it, which a BGD file cannot say: 1, empty, 0 and 1
    // where the layer leaves them as they are.
    double opacity = 1;
    std::string tint;
    double offset_x = 0;
    double offset_y = 0;
    double parallax_x = 1;
    double parallax_y = 1;
    TileSpread spread;  // an infinite layer's tiles, in the map's own places
};

enum class MapFormat { tmx, tmj, csv };

struct TiledMap {
    MapFormat format = MapFormat::tmx;
    std::string orientation = "orthogonal";
    bool infinite = false;
    long width = 0;
    long height = 0;
    long tile_width = 0;
    long tile_height = 0;
    std::map<std::string, std::string> properties;  // the map's own, values as text
    std::vector<TiledTileset> tilesets;             // by first gid, as written
    std::vector<TiledLayer> layers;                 // tile layers only
    // The groups that hold tile layers, each with the group that holds it
    // (-1 for none): a layer's path is told by walking up, not kept whole.
    struct Group {
        std::string name;
        int parent = -1;
        double offset_x = 0;  // moves every layer it holds
        double offset_y = 0;
    };
    std::vector<Group> groups;
    std::vector<TiledObjectLayer> object_layers;  // in document order
    std::vector<std::string> image_layers;        // their names: a BGD file has none
    // Every object the map holds, though the readers keep at most
    // kLargestObjectCount of them; likewise the points of polygons and
    // polylines, kept up to kLargestPointCount in all.
    std::size_t object_count = 0;
    std::size_t point_count = 0;
    std::size_t property_text = 0;  // of the objects' properties, as property_text_fits counts it
};

// An object layer's path, as layer_path tells a tile layer's.
std::string object_layer_path(const TiledMap& map, const TiledObjectLayer& layer);
bool object_layer_has_path(const TiledMap& map, const TiledObjectLayer& layer, const std::string& path);
// What a layer's groups add to its offset, outermost first.
std::pair<double, double> group_offset(const TiledMap& map, int group);

// A layer's path: the names of the groups that hold it, outermost first,
// then its own, joined by "/".
std::string layer_path(const TiledMap& map, const TiledLayer& layer);
// Whether that path is `path`, told without making it.
bool layer_has_path(const TiledMap& map, const TiledLayer& layer, const std::string& path);

// A file that cannot be read or parsed: what, where (`line` 0 when unknown).
// The box that holds every tile added to it, half open: an infinite
// layer's tiles among its chunks, or the layers an import reads.
struct TileBox {
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
    bool any = false;  // nothing added yet: the box is empty
    void add(long x, long y, long width = 1, long height = 1)
    {
        left = any ? std::min(left, x) : x;
        top = any ? std::min(top, y) : y;
        right = any ? std::max(right, x + width) : x + width;
        bottom = any ? std::max(bottom, y + height) : y + height;
        any = true;
    }
    long width() const { return right - left; }
    long height() const { return bottom - top; }
};

struct TiledError : std::runtime_error {
    TiledError(std::string file_name, long line_number, const std::string& what)
        : std::runtime_error(what), file(std::move(file_name)), line(line_number)
    {
    }
    std::string file;
    long line;
};

// A number as Tiled writes one ("12", "-3.5", "1e-07"), finite; false for
// any other text.
bool real_from_text(std::string_view text, double& value);
// A number as the shortest text that real_from_text reads back the same.
std::string real_text(double value);

// A tile property as a whole number: a bool is 0 or 1, an int or a float
// whole from 0 to 65535; false for any other type or value.
bool property_as_number(const std::string& text, const std::string& type, std::uint32_t& value);

// The type of a tile's property as its tileset writes it ("string" where it
// gives none).
std::string property_type_of(const TiledTileset& tileset, std::uint32_t tile, const std::string& name);

// The tileset that a gid (flip bits cleared) is read from, as Tiled reads
// one: the one of the highest first gid at or below it, or null.
const TiledTileset* tileset_from(const TiledMap& map, std::uint32_t gid);
// That tileset where it holds the gid, or null (also for a gid past its
// tile count).
const TiledTileset* tileset_of(const TiledMap& map, std::uint32_t gid);
