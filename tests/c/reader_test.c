/* The reader header in a C99 program, as game code uses it: a CEL and a BGD
 * file in memory, checked and decoded with the header alone. */
#include "tilewright/tilewright.h"

#include <stdio.h>
#include <string.h>

/* Decodes three small files held as byte arrays, a CEL, a BGD and an objects file, and compares
   what the reader header returns with values known beforehand. For each format the whole file is
   checked first, then single items are read, and the first index past the end is tried to see that
   it is refused. Results go through expect, which counts misses in `failures`; main runs the CEL
   and BGD checks, calls check_objects and turns the count into the exit status. */
static int failures = 0;

/* Prints and counts a miss but does not stop, so one run can report several failed checks. */
static void expect(int condition, const char* what)
{
    if (!condition) {
        printf("failed: %s\n", what);
        ++failures;
    }
}

/* objects(5)'s worked example: the point "spawn" with the int "hp" of 3. */
static void check_objects(void)
{
    /* A designator such as [0x56] jumps to that index, the values after it continue from there,
       and the elements skipped are zero. The last string's closing 0 lands at index 178, the last
       of the 179 bytes. */
    static const uint8_t file[179] = {'T',
                                      'W',
                                      'O',
                                      'B',
                                      1,
                                      0,
                                      0,
                                      0,
                                      1,
                                      0,
                                      0,
                                      0,
                                      1,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0x2b,
                                      0,
                                      0,
                                      0,
                                      0x20,
                                      0,
                                      0,
                                      0,
                                      0x10,
                                      0,
                                      0,
                                      0,
                                      1,
                                      0,
                                      0,
                                      0,
                                      5,
                                      0,
                                      0,
                                      0,
                                      0x10,
                                      0,
                                      0,
                                      0,
                                      0x1a,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      2,
                                      1,
                                      0xff,
                                      0xff,
                                      0,
                                      0,
                                      0,
                                      0,
                                      1,
                                      0,
                                      0,
                                      0,
                                      [0x56] = 0x20,
                                      0x40,
                                      [0x5e] = 0x28,
                                      0x40,
                                      [0x78] = 0x24,
                                      0,
                                      0,
                                      0,
                                      1,
                                      0,
                                      0,
                                      0,
                                      3,
                                      [0x8d] = 6,
                                      0,
                                      0,
                                      0,
                                      'a',
                                      'c',
                                      't',
                                      'o',
                                      'r',
                                      's',
                                      0,
                                      5,
                                      0,
                                      0,
                                      0,
                                      's',
                                      'p',
                                      'a',
                                      'w',
                                      'n',
                                      0,
                                      5,
                                      0,
                                      0,
                                      0,
                                      'S',
                                      'p',
                                      'a',
                                      'w',
                                      'n',
                                      0,
                                      2,
                                      0,
                                      0,
                                      0,
                                      'h',
                                      'p',
                                      0};
    struct tw_object object;
    struct tw_property property;
    expect(tw_objects_check(file, sizeof file) == TW_OK, "the objects file checks");
    expect(tw_objects_count(file) == 1 && tw_objects_map_width(file) == 32 && tw_objects_map_height(file) == 16,
           "one object, a map of 32 x 16 pixels");
    /* Fills `object`, which the comparisons and both property lookups below use, so this call has
       to come first. */
    expect(tw_object_at(file, sizeof file, 0, &object), "object 0 is there");
    expect(object.id == 1 && object.shape == TW_SHAPE_POINT && object.flags == TW_OBJECT_VISIBLE &&
               object.cell == TW_NO_CELL,
           "object 0: id, shape, flags, cell");
    /* Exact comparison is sound here: these numbers have exact forms as doubles. */
    expect(object.x == 8.0 && object.y == 12.0 && object.width == 0.0 && object.rotation == 0.0, "object 0: place");
    /* Each name is tested as a C string, and the length, where tested, leaves out the closing 0: 5
       for "spawn". The object's name and its class differ only in the case of the first letter, so
       swapping the two would show. */
    expect(strcmp(object.name.text, "spawn") == 0 && object.name.length == 5 &&
               strcmp(object.class_name.text, "Spawn") == 0 && strcmp(object.layer.text, "actors") == 0 &&
               object.template_file.length == 0,
           "object 0: strings in place");
    /* The && order matters: the type is looked at only once the property is found, and the integer
       only once the type is known to be int. */
    expect(tw_object_find_property(file, sizeof file, &object, "hp", &property) && property.type == TW_PROPERTY_INT &&
               property.integer == 3,
           "the property hp is the int 3");
    /* "h" is the start of "hp", so a lookup that compared only the length of the name asked for
       would wrongly find it. */
    expect(!tw_object_find_property(file, sizeof file, &object, "h", &property), "no property h");
    /* The file counts one object, so index 1 is the first past the end. */
    expect(!tw_object_at(file, sizeof file, 1, &object), "no object 1");
    /* Same bytes, but the size given leaves out the 0 that closes "hp"; the check has to notice
       from the size alone. */
    expect(tw_objects_check(file, sizeof file - 1) == TW_TOO_SHORT, "a byte short");
}

int main(void)
{
    /* tilegen -nc 4 with one line, 3=128,64,2,481,1,1,0,5,2,1,3,1 */
    static const uint8_t cel[40] = {0x22, 3, 0, 0, 4, 0, 3, 4, [32] = 0x80, 0x40, 0x42, 0xF8, 1, 0, 0xC5, 0x26};
    /* mapgen -mw 3 -mh 2 -att on with the map 01 02 FF 00 FE 05 */
    static const uint8_t bgd[26] = {0x23, 0, 0, 0x40, 3, 2, 32, 32, 1, 0, 2, 0, 0xFF, 0xFF, 0, 0, 0xFE, 0, 5, 0};
    struct tw_cell cell;
    unsigned entry = 0;
    /* Starts at 1 so that the 0 expected of the ATTR entry must come from the read and not from
       the initial value. */
    unsigned attr = 1;
    unsigned x, y, blanks = 0;

    expect(tw_cel_check(cel, sizeof cel) == TW_OK, "the CEL file checks");
    /* Record 3 is the last of the four, and the one the tilegen line above gives values for. */
    expect(tw_cel_record(cel, sizeof cel, 3, &cell), "record 3 is there");
    /* The expected values follow the order of that line: 128, 64, 2, 481, 1 here, then 1, 0 for
       the flags and 5, 2, 1, 3, 1 for the page fields. 481 does not fit in a byte, so reading just
       the low byte of cly would fail. */
    expect(cell.u == 128 && cell.v == 64 && cell.clx == 2 && cell.cly == 481 && cell.abe == 1, "record 3: lut");
    expect(cell.flag0 == 1 && cell.flag1 == 0, "record 3: flags");
    expect(cell.tpn == 5 && cell.abr == 2 && cell.tpf == 1 && cell.csn == 3 && cell.bno == 1, "record 3: page");
    /* With four records the valid indexes are 0 to 3, so 4 is the first that must be refused. */
    expect(!tw_cel_record(cel, sizeof cel, 4, &cell), "no record 4");

    expect(tw_bgd_check(bgd, sizeof bgd) == TW_OK, "the BGD file checks");
    /* Visits the 3 × 2 positions row by row. An entry is tested for blank only when its read
       succeeded, so a refused read cannot count the previous value again. */
    for (y = 0; y < tw_bgd_height(bgd); ++y)
        for (x = 0; x < tw_bgd_width(bgd); ++x)
            if (tw_bgd_entry(bgd, sizeof bgd, x, y, &entry) && tw_bgd_is_blank(entry))
                ++blanks;
    /* Of 01 02 FF 00 FE 05 only FF, at (2, 0), is blank; 00 is an ordinary cell index and FE the
       highest one. */
    expect(blanks == 1, "one blank position");
    /* x comes before y: column 1 of row 1 is position 1 × 3 + 1 = 4, counted from 0, which holds
       FE. */
    expect(tw_bgd_entry(bgd, sizeof bgd, 1, 1, &entry) && entry == 0xFE, "the entry at (1, 1)");
    /* The map has 3 × 2 = 6 positions, so ATTR entries run from 0 to 5 and this is the last; 6 is
       refused below. */
    expect(tw_bgd_attr(bgd, sizeof bgd, 5, &attr) && attr == 0, "ATTR entry 5 is zero");
    expect(!tw_bgd_attr(bgd, sizeof bgd, 6, &attr), "no ATTR entry 6");
    check_objects();
    /* Read after check_objects has run, so its misses count towards the exit status too. */
    return failures == 0 ? 0 : 1;
}
