/* The game's side: the assets the build embedded, checked and read with
 * the reader header alone, then the level printed with the texture page
 * position of each cell, and what each position collides as (its ATTR
 * entry, from the tiles' "solid" property). */
#include "assets.h"

#include <tilewright/tilewright.h>

#include <stdio.h>

int main(void)
{
    unsigned x, y, entry = 0;
    struct tw_cell cell;
    if (tw_cel_check(game_tiles, GAME_TILES_SIZE) != TW_OK || tw_bgd_check(game_level, GAME_LEVEL_SIZE) != TW_OK ||
        !tw_bgd_check_cells(game_level, GAME_LEVEL_SIZE, game_tiles, GAME_TILES_SIZE, NULL, NULL))
        return 1;
    printf("%u x %u cells of %u x %u pixels, from %u cells\n", GAME_LEVEL_WIDTH, GAME_LEVEL_HEIGHT,
           GAME_LEVEL_CELL_WIDTH, GAME_LEVEL_CELL_HEIGHT, GAME_TILES_CELLS);
    for (y = 0; y < GAME_LEVEL_HEIGHT; ++y) {
        for (x = 0; x < GAME_LEVEL_WIDTH; ++x) {
            if (!tw_bgd_entry(game_level, GAME_LEVEL_SIZE, x, y, &entry) || tw_bgd_is_blank(entry) ||
                !tw_cel_record(game_tiles, GAME_TILES_SIZE, entry, &cell))
                printf("  .  .");
            else
                printf(" %2u,%2u", cell.u, cell.v);
        }
        putchar('\n');
    }
    printf("collision:\n");
    for (y = 0; y < GAME_LEVEL_HEIGHT; ++y) {
        for (x = 0; x < GAME_LEVEL_WIDTH; ++x) {
            unsigned solid = 0;
            if (!tw_bgd_attr(game_level, GAME_LEVEL_SIZE, (size_t)y * GAME_LEVEL_WIDTH + x, &solid))
                return 1;
            putchar(solid == 0 ? '.' : (char)('0' + solid % 10));
        }
        putchar('\n');
    }
    return 0;
}
