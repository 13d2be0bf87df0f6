/* Reading CEL and BGD files in game code: C99 and C++, one header, no
 * allocation and no I/O. Every function works on the caller's buffer and
 * checks its bounds; bytes are decoded one by one, so the host's byte order
 * does not matter. The layouts are those of cel(5) and bgd(5).
 *
 *     tw_bgd_check(bytes, size) == TW_OK     the file is whole and as written
 *     tw_bgd_entry(bytes, size, x, y, &e)    the entry at column x, row y
 *     tw_bgd_is_blank(e)                     no cell there
 */
#ifndef TILEWRIGHT_TILEWRIGHT_H
#define TILEWRIGHT_TILEWRIGHT_H

#include <stddef.h>
#include <stdint.h>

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
    TW_TOO_LONG          /* bytes after the last region */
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

#ifdef __cplusplus
}
#endif

#endif
