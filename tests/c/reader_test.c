/* The reader header in a C99 program, as game code uses it: a CEL and a BGD
 * file in memory, checked and decoded with the header alone. */
#include "tilewright/tilewright.h"

#include <stdio.h>

static int failures = 0;

static void expect(int condition, const char* what)
{
    if (!condition) {
        printf("failed: %s\n", what);
        ++failures;
    }
}

int main(void)
{
    /* tilegen -nc 4 with one line, 3=128,64,2,481,1,1,0,5,2,1,3,1 */
    static const uint8_t cel[40] = {0x22, 3, 0, 0, 4, 0, 3, 4, [32] = 0x80, 0x40, 0x42, 0xF8, 1, 0, 0xC5, 0x26};
    /* mapgen -mw 3 -mh 2 -att on with the map 01 02 FF 00 FE 05 */
    static const uint8_t bgd[26] = {0x23, 0, 0, 0x40, 3, 2, 32, 32, 1, 0, 2, 0, 0xFF, 0xFF, 0, 0, 0xFE, 0, 5, 0};
    struct tw_cell cell;
    unsigned entry = 0;
    unsigned attr = 1;
    unsigned x, y, blanks = 0;

    expect(tw_cel_check(cel, sizeof cel) == TW_OK, "the CEL file checks");
    expect(tw_cel_record(cel, sizeof cel, 3, &cell), "record 3 is there");
    expect(cell.u == 128 && cell.v == 64 && cell.clx == 2 && cell.cly == 481 && cell.abe == 1, "record 3: lut");
    expect(cell.flag0 == 1 && cell.flag1 == 0, "record 3: flags");
    expect(cell.tpn == 5 && cell.abr == 2 && cell.tpf == 1 && cell.csn == 3 && cell.bno == 1, "record 3: page");
    expect(!tw_cel_record(cel, sizeof cel, 4, &cell), "no record 4");

    expect(tw_bgd_check(bgd, sizeof bgd) == TW_OK, "the BGD file checks");
    for (y = 0; y < tw_bgd_height(bgd); ++y)
        for (x = 0; x < tw_bgd_width(bgd); ++x)
            if (tw_bgd_entry(bgd, sizeof bgd, x, y, &entry) && tw_bgd_is_blank(entry))
                ++blanks;
    expect(blanks == 1, "one blank position");
    expect(tw_bgd_entry(bgd, sizeof bgd, 1, 1, &entry) && entry == 0xFE, "the entry at (1, 1)");
    expect(tw_bgd_attr(bgd, sizeof bgd, 5, &attr) && attr == 0, "ATTR entry 5 is zero");
    expect(!tw_bgd_attr(bgd, sizeof bgd, 6, &attr), "no ATTR entry 6");
    return failures == 0 ? 0 : 1;
}
