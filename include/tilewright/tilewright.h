/* Reading CEL, BGD and objects files in game code: C99 and C++, one
 * header, no allocation and no I/O. Every function works on the caller's
 * buffer and checks its bounds; bytes are decoded one by one, so the host's
 * byte order does not matter. The layouts are those of cel(5), bgd(5) and
 * objects(5).
 *
 *     tw_bgd_check(bytes, size) == TW_OK     the file is whole and as written
 *     tw_bgd_entry(bytes, size, x, y, &e)    the entry at column x, row y
 *     tw_bgd_is_blank(e)                     no cell there
 *     tw_objects_check(bytes, size) == TW_OK every size and reference checked
 *     tw_object_at(bytes, size, i, &o)       object i, its strings in place
 */
#ifndef TILEWRIGHT_TILEWRIGHT_H
#define TILEWRIGHT_TILEWRIGHT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TW_HEADER_SIZE 8u
#define TW_CEL_ID 0x22u
#define TW_CEL_VERSION 3u
#define TW_BGD_ID 0x23u
#define TW_BGD_VERSION 0u
#define TW_CEL_RECORD_SIZE 8u
#define TW_BGD_ENTRY_SIZE 2u
#define TW_BGD_BLANK 0xFFFFu

/* The flags word, bytes 2-3 of both headers. */
#define TW_FLAG_ATT 0x4000u       /* an ATTR block follows the data */
#define TW_FLAG_ATL 0x8000u       /* ATTR entries are 16 bits wide */
#define TW_FLAGS_RESERVED 0x3FFFu /* always 0 in files the tools write */

/* A cell record: the words at offsets 2 (lut), 4 (flag) and 6 (page), and
 * the bits of each field in its word. */
#define TW_CLX_MASK 0x003Fu
#define TW_CLX_SHIFT 0
#define TW_CLY_MASK 0x7FC0u
#define TW_CLY_SHIFT 6
#define TW_ABE_MASK 0x8000u
#define TW_ABE_SHIFT 15
#define TW_FLAG0_MASK 0x0001u
#define TW_FLAG0_SHIFT 0
#define TW_FLAG1_MASK 0x0002u
#define TW_FLAG1_SHIFT 1
#define TW_FLAG_WORD_RESERVED 0xFFFCu
#define TW_TPN_MASK 0x001Fu
#define TW_TPN_SHIFT 0
#define TW_ABR_MASK 0x0060u
#define TW_ABR_SHIFT 5
#define TW_TPF_MASK 0x0180u
#define TW_TPF_SHIFT 7
#define TW_CSN_MASK 0x0E00u
#define TW_CSN_SHIFT 9
#define TW_BNO_MASK 0x2000u
#define TW_BNO_SHIFT 13
#define TW_PAGE_WORD_RESERVED 0xD000u

/* What a check finds; the first that applies. */
enum tw_status {
    TW_OK = 0,
    TW_TRUNCATED_HEADER, /* fewer than 8 bytes */
    TW_WRONG_ID,         /* not 0x22 (CEL) or 0x23 (BGD) */
    TW_WRONG_VERSION,    /* not 3 (CEL) or 0 (BGD) */
    TW_RESERVED_FLAGS,   /* flags word bits 0-13 set */
    TW_NO_CELLS,         /* a CEL file with NumC 0 */
    TW_TOO_SHORT,        /* fewer bytes than NumC (or the map), att and atl need */
    TW_TOO_LONG,         /* bytes after the last region */
    TW_PAST_LIMITS,      /* an objects file counting more than objects(5) allows */
    TW_BAD_RECORD        /* an object or property out of range: its shape, type, a reference */
};

/* The twelve fields of a cell record. */
struct tw_cell {
    unsigned u, v;
    unsigned clx, cly, abe;
    unsigned flag0, flag1;
    unsigned tpn, abr, tpf, csn, bno;
};

static inline unsigned tw_le16(const uint8_t* bytes) { return (unsigned)bytes[0] | ((unsigned)bytes[1] << 8); }

/* The flags word of either header: TW_FLAG_ATT, TW_FLAG_ATL, reserved bits. */
static inline unsigned tw_flags(const uint8_t* header) { return tw_le16(header + 2); }

/* A status's name, for messages. */
static inline const char* tw_status_name(enum tw_status status)
{
    switch (status) {
    case TW_OK: return "ok";
    case TW_TRUNCATED_HEADER: return "truncated header";
    case TW_WRONG_ID: return "wrong ID";
    case TW_WRONG_VERSION: return "wrong version";
    case TW_RESERVED_FLAGS: return "reserved flags set";
    case TW_NO_CELLS: return "no cells";
    case TW_TOO_SHORT: return "too short";
    case TW_TOO_LONG: return "too long";
    case TW_PAST_LIMITS: return "past the limits";
    case TW_BAD_RECORD: return "bad record";
    }
    return "unknown status";
}

static inline unsigned tw_field(unsigned word, unsigned mask, int shift) { return (word & mask) >> shift; }

static inline size_t tw_attr_entry_size(const uint8_t* header) { return (tw_le16(header + 2) & TW_FLAG_ATL) ? 2u : 1u; }

static inline size_t tw_attr_size(const uint8_t* header, size_t entries)
{
    return (tw_le16(header + 2) & TW_FLAG_ATT) ? entries * tw_attr_entry_size(header) : 0u;
}

/* The common checks of both headers, then the size the header calls for. */
static inline enum tw_status tw_check(const uint8_t* bytes, size_t size, unsigned id, unsigned version, size_t entries,
                                      size_t entry_size)
{
    size_t expected;
    if (size < TW_HEADER_SIZE)
        return TW_TRUNCATED_HEADER;
    if (bytes[0] != id)
        return TW_WRONG_ID;
    if (bytes[1] != version)
        return TW_WRONG_VERSION;
    if (tw_le16(bytes + 2) & TW_FLAGS_RESERVED)
        return TW_RESERVED_FLAGS;
    expected = TW_HEADER_SIZE + entries * entry_size + tw_attr_size(bytes, entries);
    if (size < expected)
        return TW_TOO_SHORT;
    return size > expected ? TW_TOO_LONG : TW_OK;
}

/* CEL files: NumC at 4-5, CellH at 6, CellW at 7. */
static inline unsigned tw_cel_count(const uint8_t* header) { return tw_le16(header + 4); }
static inline unsigned tw_cel_cell_height(const uint8_t* header) { return header[6]; }
static inline unsigned tw_cel_cell_width(const uint8_t* header) { return header[7]; }

static inline size_t tw_cel_file_size(const uint8_t* header)
{
    return TW_HEADER_SIZE + (size_t)tw_cel_count(header) * TW_CEL_RECORD_SIZE +
           tw_attr_size(header, tw_cel_count(header));
}

static inline enum tw_status tw_cel_check(const uint8_t* bytes, size_t size)
{
    if (size >= TW_HEADER_SIZE && bytes[0] == TW_CEL_ID && bytes[1] == TW_CEL_VERSION &&
        !(tw_le16(bytes + 2) & TW_FLAGS_RESERVED) && tw_cel_count(bytes) == 0)
        return TW_NO_CELLS;
    return tw_check(bytes, size, TW_CEL_ID, TW_CEL_VERSION, size >= TW_HEADER_SIZE ? tw_cel_count(bytes) : 0,
                    TW_CEL_RECORD_SIZE);
}

/* The fields of one 8-byte record. */
static inline void tw_cel_decode(const uint8_t* record, struct tw_cell* cell)
{
    const unsigned lut = tw_le16(record + 2);
    const unsigned flag = tw_le16(record + 4);
    const unsigned page = tw_le16(record + 6);
    cell->u = record[0];
    cell->v = record[1];
    cell->clx = tw_field(lut, TW_CLX_MASK, TW_CLX_SHIFT);
    cell->cly = tw_field(lut, TW_CLY_MASK, TW_CLY_SHIFT);
    cell->abe = tw_field(lut, TW_ABE_MASK, TW_ABE_SHIFT);
    cell->flag0 = tw_field(flag, TW_FLAG0_MASK, TW_FLAG0_SHIFT);
    cell->flag1 = tw_field(flag, TW_FLAG1_MASK, TW_FLAG1_SHIFT);
    cell->tpn = tw_field(page, TW_TPN_MASK, TW_TPN_SHIFT);
    cell->abr = tw_field(page, TW_ABR_MASK, TW_ABR_SHIFT);
    cell->tpf = tw_field(page, TW_TPF_MASK, TW_TPF_SHIFT);
    cell->csn = tw_field(page, TW_CSN_MASK, TW_CSN_SHIFT);
    cell->bno = tw_field(page, TW_BNO_MASK, TW_BNO_SHIFT);
}

/* Non-zero when one of the record's reserved bits is set (the tools never
 * set one). */
static inline int tw_cel_reserved_bits(const uint8_t* record)
{
    return (tw_le16(record + 4) & TW_FLAG_WORD_RESERVED) || (tw_le16(record + 6) & TW_PAGE_WORD_RESERVED);
}

/* Record `index`: 1, or 0 when it is past NumC or past the buffer. */
static inline int tw_cel_record(const uint8_t* bytes, size_t size, unsigned index, struct tw_cell* cell)
{
    const size_t at = TW_HEADER_SIZE + (size_t)index * TW_CEL_RECORD_SIZE;
    if (size < TW_HEADER_SIZE || index >= tw_cel_count(bytes) || at + TW_CEL_RECORD_SIZE > size)
        return 0;
    tw_cel_decode(bytes + at, cell);
    return 1;
}

/* ATTR entry `index` of a CEL or BGD file with `entries` records or
 * positions: 1, or 0 when there is no such entry in the buffer. */
static inline int tw_attr_entry(const uint8_t* bytes, size_t size, size_t data_size, size_t entries, size_t index,
                                unsigned* value)
{
    const size_t width = tw_attr_entry_size(bytes);
    const size_t at = TW_HEADER_SIZE + data_size + index * width;
    if (!(tw_le16(bytes + 2) & TW_FLAG_ATT) || index >= entries || at + width > size)
        return 0;
    *value = width == 2 ? tw_le16(bytes + at) : bytes[at];
    return 1;
}

static inline int tw_cel_attr(const uint8_t* bytes, size_t size, unsigned index, unsigned* value)
{
    if (size < TW_HEADER_SIZE)
        return 0;
    return tw_attr_entry(bytes, size, (size_t)tw_cel_count(bytes) * TW_CEL_RECORD_SIZE, tw_cel_count(bytes), index,
                         value);
}

/* BGD files: MapW at 4, MapH at 5, CellW at 6, CellH at 7. */
static inline unsigned tw_bgd_width(const uint8_t* header) { return header[4]; }
static inline unsigned tw_bgd_height(const uint8_t* header) { return header[5]; }
static inline unsigned tw_bgd_cell_width(const uint8_t* header) { return header[6]; }
static inline unsigned tw_bgd_cell_height(const uint8_t* header) { return header[7]; }
static inline size_t tw_bgd_positions(const uint8_t* header) { return (size_t)header[4] * header[5]; }

static inline size_t tw_bgd_file_size(const uint8_t* header)
{
    return TW_HEADER_SIZE + tw_bgd_positions(header) * TW_BGD_ENTRY_SIZE +
           tw_attr_size(header, tw_bgd_positions(header));
}

static inline enum tw_status tw_bgd_check(const uint8_t* bytes, size_t size)
{
    return tw_check(bytes, size, TW_BGD_ID, TW_BGD_VERSION, size >= TW_HEADER_SIZE ? tw_bgd_positions(bytes) : 0,
                    TW_BGD_ENTRY_SIZE);
}

/* The entry at column x of row y: 1, or 0 when outside the map or buffer. */
static inline int tw_bgd_entry(const uint8_t* bytes, size_t size, unsigned x, unsigned y, unsigned* entry)
{
    size_t at;
    if (size < TW_HEADER_SIZE || x >= tw_bgd_width(bytes) || y >= tw_bgd_height(bytes))
        return 0;
    at = TW_HEADER_SIZE + ((size_t)y * tw_bgd_width(bytes) + x) * TW_BGD_ENTRY_SIZE;
    if (at + TW_BGD_ENTRY_SIZE > size)
        return 0;
    *entry = tw_le16(bytes + at);
    return 1;
}

static inline int tw_bgd_is_blank(unsigned entry) { return entry == TW_BGD_BLANK; }

/* An entry the tools write: a cell index below 255, or a blank. */
static inline int tw_bgd_entry_valid(unsigned entry) { return entry < 255u || tw_bgd_is_blank(entry); }

/* Whether every entry of a BGD file is a blank or a cell the CEL file holds
 * (below its NumC): 1, or 0 with the first position that is not in *x and
 * *y (either may be null). Both files must pass their checks first; a
 * buffer too short for its header gives 0 at (0, 0). */
static inline int tw_bgd_check_cells(const uint8_t* bgd, size_t bgd_size, const uint8_t* cel, size_t cel_size,
                                     unsigned* x, unsigned* y)
{
    unsigned row, column, entry, cells;
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    if (bgd_size < TW_HEADER_SIZE || cel_size < TW_HEADER_SIZE)
        return 0;
    cells = tw_cel_count(cel);
    for (row = 0; row < tw_bgd_height(bgd); ++row)
        for (column = 0; column < tw_bgd_width(bgd); ++column)
            if (!tw_bgd_entry(bgd, bgd_size, column, row, &entry) || (!tw_bgd_is_blank(entry) && entry >= cells)) {
                if (x)
                    *x = column;
                if (y)
                    *y = row;
                return 0;
            }
    return 1;
}

static inline int tw_bgd_attr(const uint8_t* bytes, size_t size, size_t index, unsigned* value)
{
    if (size < TW_HEADER_SIZE)
        return 0;
    return tw_attr_entry(bytes, size, tw_bgd_positions(bytes) * TW_BGD_ENTRY_SIZE, tw_bgd_positions(bytes), index,
                         value);
}

/* Objects files (objects(5)): a 32-byte header, then the object records,
 * the property records, the points and the strings, each region right
 * after the one before. */
#define TW_OBJECTS_MAGIC "TWOB"
#define TW_OBJECTS_VERSION 1u
#define TW_OBJECTS_HEADER_SIZE 32u
#define TW_OBJECT_RECORD_SIZE 88u
#define TW_PROPERTY_RECORD_SIZE 16u
#define TW_POINT_RECORD_SIZE 16u
#define TW_MOST_OBJECTS 65535u
#define TW_MOST_PROPERTIES 1048576u
#define TW_MOST_POINTS 1048576u
#define TW_MOST_STRING_BYTES 16777216u
#define TW_NO_CELL 0xFFFFu

/* Header offsets. */
#define TW_OBJECTS_AT_VERSION 4u
#define TW_OBJECTS_AT_FLAGS 6u
#define TW_OBJECTS_AT_OBJECTS 8u
#define TW_OBJECTS_AT_PROPERTIES 12u
#define TW_OBJECTS_AT_POINTS 16u
#define TW_OBJECTS_AT_STRINGS 20u
#define TW_OBJECTS_AT_MAP_WIDTH 24u
#define TW_OBJECTS_AT_MAP_HEIGHT 28u

/* Object record offsets. */
#define TW_OBJECT_AT_ID 0u
#define TW_OBJECT_AT_LAYER 4u
#define TW_OBJECT_AT_NAME 8u
#define TW_OBJECT_AT_CLASS 12u
#define TW_OBJECT_AT_TEMPLATE 16u
#define TW_OBJECT_AT_SHAPE 20u
#define TW_OBJECT_AT_FLAGS 21u
#define TW_OBJECT_AT_CELL 22u
#define TW_OBJECT_AT_FIRST_PROPERTY 24u
#define TW_OBJECT_AT_PROPERTY_COUNT 28u
#define TW_OBJECT_AT_FIRST_POINT 32u
#define TW_OBJECT_AT_POINT_COUNT 36u
#define TW_OBJECT_AT_TEXT 40u
#define TW_OBJECT_AT_RESERVED 44u
#define TW_OBJECT_AT_X 48u
#define TW_OBJECT_AT_Y 56u
#define TW_OBJECT_AT_WIDTH 64u
#define TW_OBJECT_AT_HEIGHT 72u
#define TW_OBJECT_AT_ROTATION 80u

/* An object's flags byte. */
#define TW_OBJECT_VISIBLE 0x01u
#define TW_OBJECT_FLIP_H 0x02u /* a tile object's flips, as Tiled's gid flags */
#define TW_OBJECT_FLIP_V 0x04u
#define TW_OBJECT_FLIP_D 0x08u
#define TW_OBJECT_FLAGS_RESERVED 0xF0u

/* Property record offsets. */
#define TW_PROPERTY_AT_NAME 0u
#define TW_PROPERTY_AT_TYPE 4u
#define TW_PROPERTY_AT_RESERVED 5u /* 3 bytes */
#define TW_PROPERTY_AT_VALUE 8u

enum tw_shape {
    TW_SHAPE_RECTANGLE = 0,
    TW_SHAPE_ELLIPSE,
    TW_SHAPE_POINT,
    TW_SHAPE_POLYGON,
    TW_SHAPE_POLYLINE,
    TW_SHAPE_TEXT,
    TW_SHAPE_TILE,
    TW_SHAPE_COUNT
};

enum tw_property_type {
    TW_PROPERTY_STRING = 0, /* string */
    TW_PROPERTY_INT,        /* integer, 64-bit two's complement */
    TW_PROPERTY_FLOAT,      /* number, IEEE 754 binary64 */
    TW_PROPERTY_BOOL,       /* integer, 0 or 1 */
    TW_PROPERTY_COLOR,      /* integer, 0xAARRGGBB */
    TW_PROPERTY_FILE,       /* string, as the map names it */
    TW_PROPERTY_OBJECT,     /* integer, the id of an object (0 for none) */
    TW_PROPERTY_TYPE_COUNT
};

/* A string in the caller's buffer: `length` bytes at `text`, then a NUL. */
struct tw_string {
    const char* text;
    size_t length;
};

struct tw_object {
    unsigned long id;
    struct tw_string layer, name, class_name, template_file, text;
    unsigned shape; /* enum tw_shape */
    unsigned flags; /* TW_OBJECT_VISIBLE, TW_OBJECT_FLIP_* */
    unsigned cell;  /* a tile object's cell index, else TW_NO_CELL */
    double x, y;    /* pixels from the map's top left; a tile object's bottom left */
    double width, height;
    double rotation; /* degrees, clockwise, about x, y */
    size_t first_property, property_count;
    size_t first_point, point_count;
};

struct tw_property {
    struct tw_string name;
    unsigned type;           /* enum tw_property_type */
    int64_t integer;         /* int, bool, color, object */
    double number;           /* float */
    struct tw_string string; /* string, file */
};

static inline uint32_t tw_le32(const uint8_t* bytes)
{
    return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) | ((uint32_t)bytes[3] << 24);
}

static inline uint64_t tw_le64(const uint8_t* bytes)
{
    return (uint64_t)tw_le32(bytes) | ((uint64_t)tw_le32(bytes + 4) << 32);
}

static inline double tw_le_double(const uint8_t* bytes)
{
    const uint64_t bits = tw_le64(bytes);
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

/* The names of shapes and property types, as tiledump writes them. */
static inline const char* tw_shape_name(unsigned shape)
{
    static const char* const names[TW_SHAPE_COUNT] = {"rectangle", "ellipse", "point", "polygon",
                                                      "polyline",  "text",    "tile"};
    return shape < TW_SHAPE_COUNT ? names[shape] : "unknown shape";
}

static inline const char* tw_property_type_name(unsigned type)
{
    static const char* const names[TW_PROPERTY_TYPE_COUNT] = {"string", "int",  "float", "bool",
                                                              "color",  "file", "object"};
    return type < TW_PROPERTY_TYPE_COUNT ? names[type] : "unknown type";
}

/* The counts of the header; the header must be whole. */
static inline size_t tw_objects_count(const uint8_t* header) { return tw_le32(header + TW_OBJECTS_AT_OBJECTS); }
static inline size_t tw_objects_property_count(const uint8_t* header)
{
    return tw_le32(header + TW_OBJECTS_AT_PROPERTIES);
}
static inline size_t tw_objects_point_count(const uint8_t* header) { return tw_le32(header + TW_OBJECTS_AT_POINTS); }
static inline size_t tw_objects_string_bytes(const uint8_t* header) { return tw_le32(header + TW_OBJECTS_AT_STRINGS); }
/* The BGD map's size in pixels that the objects lie on. */
static inline unsigned long tw_objects_map_width(const uint8_t* header)
{
    return tw_le32(header + TW_OBJECTS_AT_MAP_WIDTH);
}
static inline unsigned long tw_objects_map_height(const uint8_t* header)
{
    return tw_le32(header + TW_OBJECTS_AT_MAP_HEIGHT);
}

/* Where each region starts; the counts must be within the limits. */
static inline size_t tw_objects_at_properties(const uint8_t* header)
{
    return TW_OBJECTS_HEADER_SIZE + tw_objects_count(header) * TW_OBJECT_RECORD_SIZE;
}
static inline size_t tw_objects_at_points(const uint8_t* header)
{
    return tw_objects_at_properties(header) + tw_objects_property_count(header) * TW_PROPERTY_RECORD_SIZE;
}
static inline size_t tw_objects_at_strings(const uint8_t* header)
{
    return tw_objects_at_points(header) + tw_objects_point_count(header) * TW_POINT_RECORD_SIZE;
}

static inline int tw_objects_within_limits(const uint8_t* header)
{
    return tw_objects_count(header) <= TW_MOST_OBJECTS && tw_objects_property_count(header) <= TW_MOST_PROPERTIES &&
           tw_objects_point_count(header) <= TW_MOST_POINTS && tw_objects_string_bytes(header) <= TW_MOST_STRING_BYTES;
}

/* The string a field names by its offset in the string region: a 4-byte
 * length, the bytes, a NUL. 1, or 0 when it does not lie whole there. */
static inline int tw_objects_string(const uint8_t* bytes, size_t size, uint32_t offset, struct tw_string* string)
{
    size_t at, strings, length;
    if (size < TW_OBJECTS_HEADER_SIZE || !tw_objects_within_limits(bytes))
        return 0;
    at = tw_objects_at_strings(bytes);
    strings = tw_objects_string_bytes(bytes);
    if (at + strings > size || offset > strings || strings - offset < 5u)
        return 0;
    length = tw_le32(bytes + at + offset);
    if (length > strings - offset - 5u || bytes[at + offset + 4u + length] != 0)
        return 0;
    string->text = (const char*)(bytes + at + offset + 4u);
    string->length = length;
    return 1;
}

/* Object `index` with its strings: 1, or 0 when it is not there whole (a
 * reference out of its region among it). */
static inline int tw_object_at(const uint8_t* bytes, size_t size, size_t index, struct tw_object* object)
{
    const uint8_t* record;
    size_t at;
    if (size < TW_OBJECTS_HEADER_SIZE || !tw_objects_within_limits(bytes) || index >= tw_objects_count(bytes))
        return 0;
    at = TW_OBJECTS_HEADER_SIZE + index * TW_OBJECT_RECORD_SIZE;
    if (at + TW_OBJECT_RECORD_SIZE > size)
        return 0;
    record = bytes + at;
    object->id = tw_le32(record + TW_OBJECT_AT_ID);
    object->shape = record[TW_OBJECT_AT_SHAPE];
    object->flags = record[TW_OBJECT_AT_FLAGS];
    object->cell = tw_le16(record + TW_OBJECT_AT_CELL);
    object->first_property = tw_le32(record + TW_OBJECT_AT_FIRST_PROPERTY);
    object->property_count = tw_le32(record + TW_OBJECT_AT_PROPERTY_COUNT);
    object->first_point = tw_le32(record + TW_OBJECT_AT_FIRST_POINT);
    object->point_count = tw_le32(record + TW_OBJECT_AT_POINT_COUNT);
    object->x = tw_le_double(record + TW_OBJECT_AT_X);
    object->y = tw_le_double(record + TW_OBJECT_AT_Y);
    object->width = tw_le_double(record + TW_OBJECT_AT_WIDTH);
    object->height = tw_le_double(record + TW_OBJECT_AT_HEIGHT);
    object->rotation = tw_le_double(record + TW_OBJECT_AT_ROTATION);
    if (object->shape >= TW_SHAPE_COUNT || (object->flags & TW_OBJECT_FLAGS_RESERVED) ||
        tw_le32(record + TW_OBJECT_AT_RESERVED) != 0 || object->first_property > tw_objects_property_count(bytes) ||
        object->property_count > tw_objects_property_count(bytes) - object->first_property ||
        object->first_point > tw_objects_point_count(bytes) ||
        object->point_count > tw_objects_point_count(bytes) - object->first_point)
        return 0;
    return tw_objects_string(bytes, size, tw_le32(record + TW_OBJECT_AT_LAYER), &object->layer) &&
           tw_objects_string(bytes, size, tw_le32(record + TW_OBJECT_AT_NAME), &object->name) &&
           tw_objects_string(bytes, size, tw_le32(record + TW_OBJECT_AT_CLASS), &object->class_name) &&
           tw_objects_string(bytes, size, tw_le32(record + TW_OBJECT_AT_TEMPLATE), &object->template_file) &&
           tw_objects_string(bytes, size, tw_le32(record + TW_OBJECT_AT_TEXT), &object->text);
}

/* Property `index` of the whole file: 1, or 0 when it is not there whole. */
static inline int tw_objects_property(const uint8_t* bytes, size_t size, size_t index, struct tw_property* property)
{
    const uint8_t* record;
    size_t at;
    if (size < TW_OBJECTS_HEADER_SIZE || !tw_objects_within_limits(bytes) || index >= tw_objects_property_count(bytes))
        return 0;
    at = tw_objects_at_properties(bytes) + index * TW_PROPERTY_RECORD_SIZE;
    if (at + TW_PROPERTY_RECORD_SIZE > size)
        return 0;
    record = bytes + at;
    property->type = record[TW_PROPERTY_AT_TYPE];
    property->integer = (int64_t)tw_le64(record + TW_PROPERTY_AT_VALUE);
    property->number = tw_le_double(record + TW_PROPERTY_AT_VALUE);
    property->string.text = "";
    property->string.length = 0;
    if (property->type >= TW_PROPERTY_TYPE_COUNT || record[TW_PROPERTY_AT_RESERVED] ||
        record[TW_PROPERTY_AT_RESERVED + 1] || record[TW_PROPERTY_AT_RESERVED + 2])
        return 0;
    if ((property->type == TW_PROPERTY_STRING || property->type == TW_PROPERTY_FILE) &&
        (tw_le32(record + TW_PROPERTY_AT_VALUE + 4) != 0 ||
         !tw_objects_string(bytes, size, tw_le32(record + TW_PROPERTY_AT_VALUE), &property->string)))
        return 0;
    return tw_objects_string(bytes, size, tw_le32(record + TW_PROPERTY_AT_NAME), &property->name);
}

/* Property `index` of an object (from 0 to its property_count). */
static inline int tw_object_property(const uint8_t* bytes, size_t size, const struct tw_object* object, size_t index,
                                     struct tw_property* property)
{
    if (index >= object->property_count)
        return 0;
    return tw_objects_property(bytes, size, object->first_property + index, property);
}

/* An object's property by name (NUL-terminated): 1, or 0 when it has none. */
static inline int tw_object_find_property(const uint8_t* bytes, size_t size, const struct tw_object* object,
                                          const char* name, struct tw_property* property)
{
    size_t index;
    const size_t length = strlen(name);
    for (index = 0; index < object->property_count; ++index)
        if (tw_object_property(bytes, size, object, index, property) && property->name.length == length &&
            memcmp(property->name.text, name, length) == 0)
            return 1;
    return 0;
}

/* Point `index` of a polygon or polyline, relative to its object's x, y. */
static inline int tw_object_point(const uint8_t* bytes, size_t size, const struct tw_object* object, size_t index,
                                  double* x, double* y)
{
    size_t at;
    if (size < TW_OBJECTS_HEADER_SIZE || !tw_objects_within_limits(bytes) || index >= object->point_count ||
        object->first_point + index >= tw_objects_point_count(bytes))
        return 0;
    at = tw_objects_at_points(bytes) + (object->first_point + index) * TW_POINT_RECORD_SIZE;
    if (at + TW_POINT_RECORD_SIZE > size)
        return 0;
    *x = tw_le_double(bytes + at);
    *y = tw_le_double(bytes + at + 8);
    return 1;
}

/* The whole file checked once, in time linear in its size: the header, the
 * size the counts call for, and every object and property as
 * tw_object_at and tw_objects_property read them. After TW_OK, those
 * calls fail only for an index past a count. */
static inline enum tw_status tw_objects_check(const uint8_t* bytes, size_t size)
{
    size_t index, expected;
    struct tw_object object;
    struct tw_property property;
    if (size < TW_OBJECTS_HEADER_SIZE)
        return TW_TRUNCATED_HEADER;
    if (memcmp(bytes, TW_OBJECTS_MAGIC, 4) != 0)
        return TW_WRONG_ID;
    if (tw_le16(bytes + TW_OBJECTS_AT_VERSION) != TW_OBJECTS_VERSION)
        return TW_WRONG_VERSION;
    if (tw_le16(bytes + TW_OBJECTS_AT_FLAGS) != 0)
        return TW_RESERVED_FLAGS;
    if (!tw_objects_within_limits(bytes))
        return TW_PAST_LIMITS;
    expected = tw_objects_at_strings(bytes) + tw_objects_string_bytes(bytes);
    if (size < expected)
        return TW_TOO_SHORT;
    if (size > expected)
        return TW_TOO_LONG;
    for (index = 0; index < tw_objects_count(bytes); ++index)
        if (!tw_object_at(bytes, size, index, &object))
            return TW_BAD_RECORD;
    for (index = 0; index < tw_objects_property_count(bytes); ++index)
        if (!tw_objects_property(bytes, size, index, &property))
            return TW_BAD_RECORD;
    return TW_OK;
}

#ifdef __cplusplus
}
#endif

#endif
