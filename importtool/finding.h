// One thing mapimport finds in a map: what it refuses the map for, or what
// it warns of, decoded once into one value, so that the message on
// standard error and the entry of --report json come from the same place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// What a finding is about; its word, for the report, in kFindingKindWords.
enum class FindingKind {
    failed,  // a file not read or written, or a run not done: its message alone
    no_layer,
    not_orthogonal,
    map_size,
    cell_size,
    layer_data,
    unknown_tile,
    hexagonal_rotation,
    flipped_tile,
    map_property,
    attr_property,
    attr_bits,
    attr_width,
    new_tile,
    too_many_cells,
    cell_past_cel,
    no_object_layer,
    property_value,
    property_type,
    object_id,
    objects_past_limits,
    objects_not_written,
    objects_not_chosen,
    layers_not_imported,
    image_layers,
    layer_drawing,
    animated_tiles,
};

constexpr const char* kFindingKindWords[] = {
    "failed",
    "no-layer",
    "not-orthogonal",
    "map-size",
    "cell-size",
    "layer-data",
    "unknown-tile",
    "hexagonal-rotation",
    "flipped-tile",
    "map-property",
    "attr-property",
    "attr-bits",
    "attr-width",
    "new-tile",
    "too-many-cells",
    "cell-past-cel",
    "no-object-layer",
    "property-value",
    "property-type",
    "object-id",
    "objects-past-limits",
    "objects-not-written",
    "objects-not-chosen",
    "layers-not-imported",
    "image-layers",
    "layer-drawing",
    "animated-tiles",
};

constexpr std::size_t kFindingKindCount = sizeof kFindingKindWords / sizeof kFindingKindWords[0];
static_assert(static_cast<std::size_t>(FindingKind::animated_tiles) + 1 == kFindingKindCount,
              "a word for each kind of finding");

inline const char* finding_kind_word(FindingKind kind) { return kFindingKindWords[static_cast<std::size_t>(kind)]; }

// Where a finding is, as far as it is anywhere.
struct FindingPlace {
    std::string layer;  // the group path of the layer it is in
    // The tile it is at, in the map's own coordinates (an infinite map's
    // too).
    std::optional<long> x;
    std::optional<long> y;
    std::optional<long long> object;  // the id of the object it is about
};

struct Finding {
    FindingKind kind = FindingKind::failed;
    std::string message;  // the reason, without the map's name
    FindingPlace place;
    std::string option;  // the option that takes it, where one does
};
