// Each template read once, then laid under the objects that name it.
#include "tiled/object_templates.h"

#include "frame/paths.h"
#include "frame/quoted_text.h"
#include "frame/unix_program.h"
#include "tiled/layer_data.h"
#include "tiled/tmj_reader.h"
#include "tiled/tmx_reader.h"

#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>

namespace {
// A file the map names, by its whole name: a template and the map may name
// one tileset by other relative names ("../maps/t.tsx" and "t.tsx").
std::string normal_name(const std::string& map_file, const std::string& name)
{
    // The error code keeps std::filesystem::absolute from throwing; if it fails, the name is used
    // as given. lexically_normal then takes out "." and ".." by the text alone, so the file need
    // not exist and links are not followed.
    std::error_code failed;
    const std::filesystem::path whole = std::filesystem::absolute(name_beside(map_file, name), failed);
    return (failed ? std::filesystem::path(name) : whole).lexically_normal().generic_string();
}

// The map's tilesets by the whole name of their files, each file's first:
// made once for a map, so that templates cost their objects, not objects
// times tilesets.
using TilesetsByFile = std::unordered_map<std::string, const TiledTileset*>;
// The pointers lead into map.tilesets, so that vector must not grow or be reordered while the
// result is in use. A tileset without a source is held in the map itself and has no file name a
// template could match.
TilesetsByFile tilesets_by_file(const TiledMap& map, const std::string& map_file)
{
    TilesetsByFile by_file;
    for (const TiledTileset& tileset : map.tilesets)
        if (!tileset.source.empty())
            by_file.emplace(normal_name(map_file, tileset.source), &tileset);
    return by_file;
}

// The gid of a template's tile in the map's numbering: the tileset of the
// same file the map holds, at its own first gid; a tile past that
// tileset's tiles is refused, as a layer's is, not taken for the next
// tileset's.
std::uint32_t gid_in_map(const TilesetsByFile& by_file, const TiledTemplate& read, const std::string& template_file,
                         const std::string& map_file, const TiledObject& object)
{
    // The flip bits are the gid's high bits and would spoil the comparison and the subtraction
    // below, so they are taken off here and put back at the end.
    const std::uint32_t plain = read.object.gid & ~kGidFlipBits;
    const std::string told = "the template " + in_quotes(template_file) + " of " + object_named(object);
    // A gid below the template's own first gid is treated as not found, which also keeps the
    // unsigned subtraction for `local` from wrapping around.
    const auto found = read.tileset_source.empty() || plain < read.tileset_first_gid
                           ? by_file.end()
                           : by_file.find(normal_name(map_file, name_beside(template_file, read.tileset_source)));
    if (found == by_file.end())
        throw TiledError(map_file, object.line,
                         told + " is a tile of " +
                             (read.tileset_source.empty() ? std::string("no tileset file")
                                                          : "the tileset " + in_quotes(read.tileset_source)) +
                             ", which the map does not hold");
    const TiledTileset& tileset = *found->second;
    const std::uint32_t local = plain - read.tileset_first_gid;
    if (!holds_tile(tileset, local))
        throw TiledError(
            map_file, object.line,
            told + " is the tile " + std::to_string(local) + " of the tileset " + in_quotes(read.tileset_source) +
                (is_image_collection(tileset) ? std::string(", an image collection that has no tile of that id")
                                              : ", past its " + std::to_string(tileset.tile_count) + " tiles"));
    // A template's gid 6 with first gid 1 is local tile 5; where the map holds that tileset from
    // 101, the object gets 106, flipped as the template's was.
    return (tileset.first_gid + local) | (read.object.gid & kGidFlipBits);
}

// Fills the object from its template, where `gid` is the template's tile already in the map's
// numbering. The bits of `wrote` decide, not the values, so a width of 0 that the object wrote
// itself stays 0. The place and the id are not taken from the template.
void lay_under(TiledObject& object, const TiledObject& base, std::uint32_t gid)
{
    const unsigned wrote = object.wrote;
    if (!(wrote & kWroteName))
        object.name = base.name;
    if (!(wrote & kWroteClass))
        object.class_name = base.class_name;
    if (!(wrote & kWroteWidth))
        object.width = base.width;
    if (!(wrote & kWroteHeight))
        object.height = base.height;
    if (!(wrote & kWroteRotation))
        object.rotation = base.rotation;
    if (!(wrote & kWroteVisible))
        object.visible = base.visible;
    // A tile template gives its gid unless the object wrote one. Any other template gives its
    // shape, points and text together, and only if the object wrote neither a shape nor a gid, so
    // the three never come from different sources.
    if (!(wrote & kWroteGid) && base.shape == ObjectShape::tile) {
        object.gid = gid;
        object.shape = ObjectShape::tile;
    } else if (!(wrote & (kWroteShape | kWroteGid)) && base.shape != ObjectShape::tile) {
        object.shape = base.shape;
        object.points = base.points;
        object.text = base.text;
    }
    // The template's properties, each replaced by the object's own of its
    // name, then the object's others.
    TiledProperties merged = base.properties;
    // Positions in `merged` by name, so that the merge is one look-up a property. With a, b in the
    // template and b, c in the object the result is a, the object's b, then c.
    std::unordered_map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < merged.size(); ++i)
        at.emplace(merged[i].name, i);
    for (TiledProperty& own : object.properties) {
        const auto found = at.find(own.name);
        if (found != at.end()) {
            merged[found->second] = std::move(own);
        } else {
            // Entered before the move below, which may leave own.name empty. It also makes a name
            // the object repeats replace its earlier value instead of standing twice.
            at.emplace(own.name, merged.size());
            merged.push_back(std::move(own));
        }
    }
    object.properties = std::move(merged);
}
}  // namespace

std::string object_named(const TiledObject& object)
{
    return "the object " + std::to_string(object.id) + (object.name.empty() ? "" : " " + in_quotes(object.name));
}

TiledTemplate read_tiled_template(std::string_view bytes, const std::string& file_name)
{
    // Calls itself on the unpacked bytes, so that the choice between JSON and XML is made on the
    // text.
    if (is_gzip(bytes))
        return read_tiled_template(gunzipped(bytes, file_name), file_name);
    std::size_t at = 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    // All that does not start with a brace, empty text too, goes to the TX reader.
    if (at < bytes.size() && bytes[at] == '{')
        return read_tj_template(bytes, file_name);
    return read_tx_template(bytes, file_name);
}

// Works through the objects in place, in their order: load and read the template, find its gid,
// count its properties, then lay it under. When something throws, the objects before it are
// already resolved, so the map should not be used further.
void resolve_templates(TiledMap& map, const std::string& map_file, const TilesetLoader& load)
{
    // Each template read once, and its tile's gid found once.
    struct Read {
        TiledTemplate base;
        // Empty until an object needs the template's tile; objects that write their own gid never
        // ask for it.
        std::optional<std::uint32_t> gid;
    };
    std::map<std::string, Read> read;
    // Made only when the first template tile has to be placed, since it makes a whole file name
    // for each tileset that has a source.
    std::optional<TilesetsByFile> by_file;
    for (TiledObjectLayer& layer : map.object_layers)
        for (TiledObject& object : layer.objects) {
            if (object.template_file.empty())
                continue;
            auto found = read.find(object.template_file);
            if (found == read.end()) {
                std::string bytes;
                std::string why;
                if (!load(object.template_file, bytes, why))
                    throw TiledError(map_file, object.line,
                                     with_reason("the template " + in_quotes(object.template_file) + " of " +
                                                     object_named(object) + " cannot be read",
                                                 why));
                // Entered only once the template has been read. References into a std::map stay
                // valid as it grows, so `got` can refer to the entry directly.
                found = read.emplace(object.template_file, Read{read_tiled_template(bytes, object.template_file), {}})
                            .first;
            }
            Read& got = found->second;
            // The gid does not depend on the object, so one look-up serves all that share the
            // template; an error names the first object that needed it.
            if (got.base.object.shape == ObjectShape::tile && !(object.wrote & kWroteGid) && !got.gid) {
                if (!by_file)
                    by_file = tilesets_by_file(map, map_file);
                got.gid = gid_in_map(*by_file, got.base, object.template_file, map_file, object);
            }
            // Counted for every object and before the copy, as lay_under copies the properties
            // each time: a template with 100 bytes of them under 1000 objects adds 100000 to the
            // map's running total.
            for (const TiledProperty& property : got.base.object.properties)
                if (!property_text_fits(map.property_text, property))
                    throw TiledError(map_file, object.line,
                                     property_text_past_limit("the objects' properties, their templates' laid in,"));
            // The 0 never becomes a gid: for a tile template, either got.gid was set above or the
            // object wrote its own and lay_under leaves it.
            lay_under(object, got.base.object, got.gid.value_or(0));
        }
}

void move_template_references(std::vector<TiledObjectLayer>& layers, const std::string& from, const std::string& to)
{
    // Keyed by the reference as it was written, so two spellings of one file are each worked out
    // once.
    std::map<std::string, std::string> moved;
    for (TiledObjectLayer& layer : layers)
        for (TiledObject& object : layer.objects) {
            if (object.template_file.empty())
                continue;
            auto at = moved.find(object.template_file);
            if (at == moved.end())
                at = moved.emplace(object.template_file, reference_moved(from, to, object.template_file)).first;
            // Overwritten in place, so a second call with the same folders would start from names
            // that have already moved.
            object.template_file = at->second;
        }
}
