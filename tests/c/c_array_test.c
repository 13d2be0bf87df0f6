/* A header that tiledump --c-array wrote, compiled as C99 (and, from
 * c_array_test.cpp, as C++) with the warnings of the rest, and read back
 * with the reader header: the bytes and the constants agree; and an objects
 * file's classes as structs. */
#include "level_map.h"
#include "level_objects.h"
#include "tilewright/tilewright.h"

#include <string.h>

int main(void)
{
    unsigned entry = 0;
    if (tw_bgd_check(level_map, LEVEL_MAP_SIZE) != TW_OK)
        return 1;
    if (tw_bgd_width(level_map) != LEVEL_MAP_WIDTH || tw_bgd_height(level_map) != LEVEL_MAP_HEIGHT ||
        tw_bgd_cell_width(level_map) != LEVEL_MAP_CELL_WIDTH || tw_bgd_cell_height(level_map) != LEVEL_MAP_CELL_HEIGHT)
        return 2;
    if (!tw_bgd_entry(level_map, LEVEL_MAP_SIZE, 1, 0, &entry) || entry != 1)
        return 3;
    /* The objects: the bytes as the reader header reads them, and one
     * struct a class with its members as fields. */
    if (tw_objects_check(level_objects, LEVEL_OBJECTS_SIZE) != TW_OK || LEVEL_OBJECTS_OBJECTS != 2)
        return 4;
    if (LEVEL_OBJECTS_SPAWN_COUNT != 1 || level_objects_Spawn_objects[0].id != 1 ||
        strcmp(level_objects_Spawn_objects[0].team, "blue") != 0 || level_objects_Spawn_objects[0].hp != 10 ||
        level_objects_Spawn_objects[0].x != 10.0)
        return 5;
    if (LEVEL_OBJECTS_DOOR_COUNT != 1 || level_objects_Door_objects[0].target != 1 ||
        level_objects_Door_objects[0].locked != 1 || level_objects_Door_objects[0].cell != 2)
        return 6;
    return 0;
}
