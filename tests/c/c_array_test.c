/* A header that tiledump --c-array wrote, compiled as C99 (and, from
 * c_array_test.cpp, as C++) with the warnings of the rest, and read back
 * with the reader header: the bytes and the constants agree. */
#include "level_map.h"
#include "tilewright/tilewright.h"

int main(void)
{
    unsigned entry = 0;
    if (tw_bgd_check(level_map, LEVEL_MAP_SIZE) != TW_OK)
        return 1;
    if (tw_bgd_width(level_map) != LEVEL_MAP_WIDTH || tw_bgd_height(level_map) != LEVEL_MAP_HEIGHT ||
        tw_bgd_cell_width(level_map) != LEVEL_MAP_CELL_WIDTH || tw_bgd_cell_height(level_map) != LEVEL_MAP_CELL_HEIGHT)
        return 2;
    return tw_bgd_entry(level_map, LEVEL_MAP_SIZE, 1, 0, &entry) && entry == 1 ? 0 : 3;
}
