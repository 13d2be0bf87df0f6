/* The game's side: the assets the build embedded, checked and read with
 * the reader header alone, then the level printed with the texture page
 * position of each cell, and what each position collides as (its ATTR
 * entry, from the tiles' "solid" property); then the second level of the
 * level set, drawn with the cells both its levels share; then the level's
 * objects, each door with the object it leads to. */
#include "actors.h"
#include "assets.h"
#include "levels.h"

#include <tilewright/tilewright.h>

#include <stdio.h>

/* Each position's place in the texture, as the game draws it. */
static int print_places(const uint8_t* map, size_t map_size, unsigned width, unsigned height, const uint8_t* cells,
                        size_t cells_size)
{
    unsigned x, y, entry = 0;
    struct tw_cell cell;
    for (y = 0; y < height; ++y) {
        for (x = 0; x < width; ++x) {
            if (!tw_bgd_entry(map, map_size, x, y, &entry))
                return 0;
            if (tw_bgd_is_blank(entry) || !tw_cel_record(cells, cells_size, entry, &cell))
                printf("  .  .");
            else
                printf(" %2u,%2u", cell.u, cell.v);
        }
        putchar('\n');
    }
    return 1;
}

/* The name of the object of `id`, or "nothing". */
static const char* name_of(unsigned long id)
{
    size_t i;
    struct tw_object object;
    for (i = 0; i < ACTORS_LEVEL_OBJECTS; ++i)
        if (tw_object_at(actors_level, ACTORS_LEVEL_SIZE, i, &object) && object.id == id)
            return object.name.text;
    return "nothing";
}

static int print_objects(void)
{
    size_t i;
    struct tw_object object;
    struct tw_property property;
    if (tw_objects_check(actors_level, ACTORS_LEVEL_SIZE) != TW_OK)
        return 0;
    printf("objects:\n");
    for (i = 0; i < ACTORS_LEVEL_OBJECTS; ++i) {
        if (!tw_object_at(actors_level, ACTORS_LEVEL_SIZE, i, &object))
            return 0;
        printf("  %lu %s, a %s at %g, %g", object.id, object.name.text, object.class_name.text, object.x, object.y);
        if (tw_object_find_property(actors_level, ACTORS_LEVEL_SIZE, &object, "hp", &property))
            printf(", %d hit points", (int)property.integer);
        if (tw_object_find_property(actors_level, ACTORS_LEVEL_SIZE, &object, "target", &property))
            printf(", leads to %s", name_of((unsigned long)property.integer));
        if (tw_object_find_property(actors_level, ACTORS_LEVEL_SIZE, &object, "locked", &property))
            printf(property.integer ? ", locked" : ", open");
        putchar('\n');
    }
    return 1;
}

int main(void)
{
    unsigned x, y;
    if (tw_cel_check(game_tiles, GAME_TILES_SIZE) != TW_OK || tw_bgd_check(game_level, GAME_LEVEL_SIZE) != TW_OK ||
        !tw_bgd_check_cells(game_level, GAME_LEVEL_SIZE, game_tiles, GAME_TILES_SIZE, NULL, NULL))
        return 1;
    printf("%u x %u cells of %u x %u pixels, from %u cells\n", GAME_LEVEL_WIDTH, GAME_LEVEL_HEIGHT,
           GAME_LEVEL_CELL_WIDTH, GAME_LEVEL_CELL_HEIGHT, GAME_TILES_CELLS);
    if (!print_places(game_level, GAME_LEVEL_SIZE, GAME_LEVEL_WIDTH, GAME_LEVEL_HEIGHT, game_tiles, GAME_TILES_SIZE))
        return 1;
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
    if (tw_cel_check(levels_levels, LEVELS_LEVELS_SIZE) != TW_OK ||
        tw_bgd_check(levels_level2, LEVELS_LEVEL2_SIZE) != TW_OK ||
        !tw_bgd_check_cells(levels_level2, LEVELS_LEVEL2_SIZE, levels_levels, LEVELS_LEVELS_SIZE, NULL, NULL))
        return 1;
    printf("level 2 of the level set, from the %u cells its levels share:\n", LEVELS_LEVELS_CELLS);
    if (!print_places(levels_level2, LEVELS_LEVEL2_SIZE, LEVELS_LEVEL2_WIDTH, LEVELS_LEVEL2_HEIGHT, levels_levels,
                      LEVELS_LEVELS_SIZE))
        return 1;
    return print_objects() ? 0 : 1;
}
