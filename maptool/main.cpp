#include "maptool/bgd_driver.h"

int main(int argc, char** argv) { return run_mapgen(argc, argv); }
