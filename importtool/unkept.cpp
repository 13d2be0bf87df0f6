// Each finding in the order the map's parts come: objects, layers, images,
// drawing, animations.
#include "importtool/unkept.h"

#include "frame/quoted_text.h"
#include "importtool/objects_import.h"

#include <algorithm>
#include <set>

namespace {

// Collects what the run's outputs leave out as a list of findings, and itself neither prints nor
// refuses on their account. unkept_findings turns the imported layer paths into a set and hands
// one list through four passes, each of which only appends, so the order of the calls is the order
// of the findings. The tile layer passes recognise an imported layer by its full path, so the
// caller's paths must be spelled as layer_path spells them.
std::string quoted_names(const std::vector<std::string>& names)
{
    std::string text;
    // The first name is tested first, so a single name gets no " and ". Three names give "a", "b"
    // and "c"; an empty list gives an empty text.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + in_quotes(names[i]);
    return text;
}

// Only a count of exactly 1 takes the first form; 0 takes the second.
std::string plural(std::size_t count, const char* one, const char* many) { return count == 1 ? one : many; }

// Adds at most one finding: either no objects are written at all, or some are in layers not
// chosen. A map without objects adds none.
void objects_unkept(const TiledMap& map, const UnkeptQuestion& question, std::vector<Finding>& findings)
{
    if (map.object_count == 0)
        return;
    // Returns early because the choice of layers has no effect when no objects file is written.
    if (!question.writes_objects) {
        findings.push_back({FindingKind::objects_not_written,
                            "the map's " + std::to_string(map.object_count) + " " +
                                plural(map.object_count, "object", "objects") + " in its object layers " +
                                plural(map.object_count, "is", "are") +
                                " not in the BGD file: --objects FILE writes them",
                            {},
                            "--objects"});
        return;
    }
    // With no layer named, objects_chosen returns the map's full count and the difference is 0.
    // With 10 objects and 7 in the chosen layers, 3 are told. A layer named twice counts once,
    // which keeps the unsigned subtraction from wrapping; an unknown name is refused inside the
    // call.
    const std::size_t left = map.object_count - objects_chosen(map, question.object_layers);
    if (left != 0)
        findings.push_back({FindingKind::objects_not_chosen,
                            std::to_string(left) + " " + plural(left, "object", "objects") +
                                " of the object layers not chosen " + plural(left, "is", "are") +
                                " not written: --object-layer NAME chooses a layer",
                            {},
                            "--object-layer"});
}

// Gathers all the tile layers left out into one finding, and all the image layers into another.
void layers_unkept(const TiledMap& map, const std::set<std::string>& imported, std::vector<Finding>& findings)
{
    std::vector<std::string> left;
    // Compares paths, not bare names, so layers of the same name in different groups are told
    // apart.
    for (const TiledLayer& layer : map.layers)
        if (!imported.count(layer_path(map, layer)))
            left.push_back(layer_path(map, layer));
    if (!left.empty())
        findings.push_back({FindingKind::layers_not_imported,
                            "the tile " + plural(left.size(), "layer ", "layers ") + quoted_names(left) + " " +
                                plural(left.size(), "is", "are") +
                                " not imported: --layer NAME or --all-layers imports " +
                                plural(left.size(), "it", "them"),
                            {left.front(), {}, {}, {}},
                            "--layer"});
    // Does not depend on what was imported: image layers are told whenever the map has some. The
    // test also guards front(), which needs a list that is not empty.
    if (!map.image_layers.empty())
        findings.push_back({FindingKind::image_layers,
                            "the image " + plural(map.image_layers.size(), "layer ", "layers ") +
                                quoted_names(map.image_layers) + " " + plural(map.image_layers.size(), "is", "are") +
                                " in no BGD file, which holds cells alone",
                            {map.image_layers.front(), {}, {}, {}},
                            ""});
}

// Each way of drawing told once, at the first imported layer that has it.
void drawing_unkept(const TiledMap& map, const std::set<std::string>& imported, std::vector<Finding>& findings)
{
    // One slot for each way of drawing: 0 opacity, 1 tint, 2 offset, 3 parallax. A further kind
    // needs a larger array.
    bool told[4] = {};
    std::string path;
    // Holds `path` by reference, so the loop must set it before each call for the finding to name
    // the right layer. Later layers with the same kind are dropped, which leaves at most four
    // findings.
    const auto tell = [&](int kind, const std::string& what) {
        if (!told[kind])
            findings.push_back(
                {FindingKind::layer_drawing, what + ", which a BGD file does not hold", {path, {}, {}, {}}, ""});
        told[kind] = true;
    };
    for (const TiledLayer& layer : map.layers) {
        path = layer_path(map, layer);
        if (!imported.count(path))
            continue;
        const std::string named = "the layer " + in_quotes(path);
        if (layer.opacity != 1)
            tell(0, named + " is drawn at opacity " + real_text(layer.opacity));
        if (!layer.tint.empty())
            tell(1, named + " is tinted " + layer.tint);
        const std::pair<double, double> groups = group_offset(map, layer.group);
        // The sum is what counts: a layer offset of 8 in a group offset by -8 comes to 0 and is
        // not told.
        const double x = layer.offset_x + groups.first;
        const double y = layer.offset_y + groups.second;
        if (x != 0 || y != 0)
            tell(2, named + " is offset by (" + real_text(x) + ", " + real_text(y) + ") pixels");
        if (layer.parallax_x != 1 || layer.parallax_y != 1)
            tell(3, named + " has the parallax factor (" + real_text(layer.parallax_x) + ", " +
                        real_text(layer.parallax_y) + ")");
    }
}

// Works in two passes: the first marks the tilesets that imported layers draw from, the second
// tells each marked one that has animated tiles. A tileset used by several layers is thus told
// once, in the order of the map's tilesets.
void animations_unkept(const TiledMap& map, const std::set<std::string>& imported, std::vector<Finding>& findings)
{
    std::vector<bool> used(map.tilesets.size(), false);
    for (const TiledLayer& layer : map.layers) {
        if (!imported.count(layer_path(map, layer)))
            continue;
        // The flip bits are masked off only to see whether a tile is there; a gid of 0 without
        // them is an empty position and is not looked up. A null tileset marks nothing.
        for (std::uint32_t gid : layer.gids)
            if (const TiledTileset* tileset = (gid & ~kGidFlipBits) ? tileset_from(map, gid) : nullptr)
                used[static_cast<std::size_t>(tileset - map.tilesets.data())] = true;
    }
    for (std::size_t i = 0; i < map.tilesets.size(); ++i) {
        const TiledTileset& tileset = map.tilesets[i];
        // Any one tile marks its tileset as used, and the number told is the tileset's own count
        // of animated tiles.
        if (used[i] && tileset.animated_tiles != 0)
            findings.push_back({FindingKind::animated_tiles,
                                std::to_string(tileset.animated_tiles) + " " +
                                    plural(tileset.animated_tiles, "tile", "tiles") + " of the tileset " +
                                    in_quotes(tileset.name) + " " + plural(tileset.animated_tiles, "is", "are") +
                                    " animated, and a BGD cell is one tile, not its animation",
                                {},
                                ""});
    }
}
}  // namespace

std::vector<Finding> unkept_findings(const TiledMap& map, const UnkeptQuestion& question)
{
    // A set makes the lookup for each layer quick and takes a path listed twice without harm.
    const std::set<std::string> imported(question.layers.begin(), question.layers.end());
    std::vector<Finding> findings;
    objects_unkept(map, question, findings);
    layers_unkept(map, imported, findings);
    drawing_unkept(map, imported, findings);
    animations_unkept(map, imported, findings);
    return findings;
}
