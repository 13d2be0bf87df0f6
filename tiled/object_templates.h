// Templates resolved: an object that names a template takes from it every
// field it did not write itself, and the properties it does not have.
// Apart from the readers, since only an import of objects needs them: a
// missing template breaks no other reading of the map.
#pragma once

#include "tiled/map_reader.h"

// A template's bytes (TX or TJ, told by content) read.
TiledTemplate read_tiled_template(std::string_view bytes, const std::string& file_name);

// Every object of `map` that names a template resolved, each template read
// once through `load` (named as the map names it). A template's tile
// object draws from a tileset the map holds too (Tiled adds it to the map
// when the object is placed). Throws TiledError naming `map_file`, the
// object's line, its id and name.
void resolve_templates(TiledMap& map, const std::string& map_file, const TilesetLoader& load);

// "the object ID" and its name in quotes where it has one.
std::string object_named(const TiledObject& object);

// Each template's reference as the file `to` names it, where the file
// `from` names it (reference_moved): an objects file names them from its
// own folder, a map from its. Each reference is asked of the system once.
void move_template_references(std::vector<TiledObjectLayer>& layers, const std::string& from, const std::string& to);
