// Entries and ATTR entries into the layers of a Tiled map.
#include "dumptool/tiled_printer.h"

namespace {
// Turns the callbacks of one read of a BGD file into a Tiled map held in the caller's TiledExport.
// The header sets the map's size, properties and cell tilesets, so those tilesets must be chosen
// before the read starts. Entries and ATTR values then gather in private lists, and the last
// callback turns them into layers, since an ATTR entry may still change a gid already stored. An
// index that cannot be shown does not stop the read: it leaves a problem that the caller looks for
// afterwards.
class TiledPrinter : public DumpPrinter {
public:
    explicit TiledPrinter(TiledExport& into) : into_(into) {}

    void header(const DumpHeader& header) override
    {
        TiledMap& map = into_.map;
        map.format = MapFormat::tmx;
        map.width = tw_bgd_width(header.bytes);
        map.height = tw_bgd_height(header.bytes);
        map.tile_width = tw_bgd_cell_width(header.bytes);
        map.tile_height = tw_bgd_cell_height(header.bytes);
        const unsigned flags = tw_flags(header.bytes);
        map.properties["att"] = (flags & TW_FLAG_ATT) ? "true" : "false";
        map.properties["atl"] = (flags & TW_FLAG_ATL) ? "16" : "8";
        if (into_.flip_bits.keeps())
            map.properties["flip_bits"] = into_.flip_bits.text();
        // Set before the copy into the map below. Objects placed later count their gids from this
        // same first gid.
        into_.cells.first_gid = 1;
        if (into_.listed.empty())
            map.tilesets.push_back(into_.cells);
        else
            map.tilesets.insert(map.tilesets.end(), into_.listed.begin(), into_.listed.end());
        cells_.name = "cells";
        cells_.width = map.width;
        cells_.height = map.height;
    }

    void record(unsigned, const tw_cell&) override {}  // a CEL file is refused by the caller
    void row_begins(unsigned) override {}

    void entry(unsigned x, unsigned y, unsigned entry) override
    {
        // A blank still takes a place in the list, because ATTR entries find their cell by
        // position.
        if (tw_bgd_is_blank(entry)) {
            cells_.gids.push_back(0);
            return;
        }
        const std::string at = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        if (!into_.gid_of_cell.empty()) {
            if (entry >= into_.gid_of_cell.size())
                problem("the cell index " + std::to_string(entry) + at + " is not one of the " +
                        std::to_string(into_.gid_of_cell.size()) + " cells of the cell list");
            // An index past the list gets gid 0, which keeps the positions in step.
            cells_.gids.push_back(entry < into_.gid_of_cell.size() ? into_.gid_of_cell[entry] : 0);
            return;
        }
        if (!holds_tile(into_.cells, entry))
            problem("the cell index " + std::to_string(entry) + at +
                    (is_image_collection(into_.cells)
                         ? std::string(" is no id of the image collection that is the tileset")
                         : " is past the " + std::to_string(into_.cells.tile_count) + " tiles of the tileset"));
        // The one tileset starts at gid 1, so cell 0 is gid 1 and cell 5 is gid 6.
        cells_.gids.push_back(entry + 1);
    }

    void row_ends(unsigned) override {}

    bool wants_attr_entries() const override { return true; }

    void attr_entry(std::size_t index, unsigned value) override
    {
        // The map comes before its ATTR block: the tile is known. A blank
        // has no gid to carry flags, so its entry keeps every bit.
        if (into_.flip_bits.keeps() && index < cells_.gids.size() && cells_.gids[index] != 0) {
            for (int flag = 0; flag < kFlipFlagCount; ++flag)
                if (value & (1u << into_.flip_bits.bit(flag))) {
                    // The bit moves from the value to the gid: with a flip on bit 7, 0x83 flags
                    // the tile and leaves 3 for the ATTR layer.
                    cells_.gids[index] |= kGidFlagOf[flag];
                    value &= ~(1u << into_.flip_bits.bit(flag));
                }
        }
        attr_values_.push_back(value);
        if (value == 0)
            return;
        // Judged after the flips are taken out, so an entry of flip bits alone asks for no ATTR
        // tileset.
        into_.needs_attr_tileset = true;
        // Tile ids start at 0, so 16 tiles hold values up to 15. A count of 0 means unknown and
        // skips the check.
        if (into_.attr.tile_count != 0 && value >= into_.attr.tile_count)
            problem("the ATTR entry " + std::to_string(value) + " of position " + std::to_string(index) +
                    " is past the " + std::to_string(into_.attr.tile_count) + " tiles of the ATTR tileset" +
                    (into_.attr_numbered ? " made for it (--attr-tileset TSX names one that holds it)" : ""));
    }

    void attr(std::size_t, std::size_t, std::uint64_t) override { into_.has_attr_block = true; }

    void findings(const std::vector<std::string>&) override
    {
        TiledMap& map = into_.map;
        map.layers.push_back(cells_);
        if (!into_.needs_attr_tileset)
            return;
        // After every cell index the cell tileset (or those of the list) can hold.
        into_.attr.first_gid = 1 + (into_.cells.tile_count != 0 ? into_.cells.tile_count : 255);
        // Listed tilesets of 10 and 20 tiles start at gids 1 and 11, so the ATTR tileset starts at
        // 31.
        if (!into_.listed.empty())
            into_.attr.first_gid = into_.listed.back().first_gid + into_.listed.back().tile_count;
        map.tilesets.push_back(into_.attr);
        map.properties["attr_layer"] = "attr";
        TiledLayer attr;
        attr.name = "attr";
        attr.width = map.width;
        attr.height = map.height;
        // Zero becomes an empty place. With a first gid of 65, value 3 becomes gid 68.
        for (unsigned value : attr_values_)
            attr.gids.push_back(value == 0 ? 0 : value + into_.attr.first_gid);
        // Makes the layer as long as the cells' layer, with empty places where ATTR entries ran
        // out.
        attr.gids.resize(cells_.gids.size(), 0);
        map.layers.push_back(attr);
    }

private:
    void problem(const std::string& what)
    {
        // Keeps the first problem only, the one the export reports.
        if (into_.problems.empty())
            into_.problems.push_back(what);
    }

    // Held by reference, so the export must outlive the printer.
    TiledExport& into_;
    TiledLayer cells_;
    std::vector<unsigned> attr_values_;
};
}  // namespace

std::unique_ptr<DumpPrinter> make_tiled_printer(TiledExport& into) { return std::make_unique<TiledPrinter>(into); }
