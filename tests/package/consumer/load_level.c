/* Loads the built map and prints its cells, as game code would. */
#include <tilewright/tilewright.h>

#include <stdio.h>

int main(void)
{
    uint8_t bytes[260108];
    FILE* file = fopen(LEVEL, "rb");
    const size_t size = file ? fread(bytes, 1, sizeof bytes, file) : 0;
    unsigned x, y, cell = 0;
    if (file)
        fclose(file);
    /* Nothing reads the map before this check: the width and height calls take no size, so they
       cannot know how many bytes arrived. A file that does not open leaves size at 0 and meets the
       same check. */
    if (tw_bgd_check(bytes, size) != TW_OK)
        return 1;
    for (y = 0; y < tw_bgd_height(bytes); ++y) {
        for (x = 0; x < tw_bgd_width(bytes); ++x) {
            if (tw_bgd_entry(bytes, size, x, y, &cell) && !tw_bgd_is_blank(cell))
                printf(" %02X", cell);
            else
                printf(" ..");
        }
        putchar('\n');
    }
    return 0;
}
