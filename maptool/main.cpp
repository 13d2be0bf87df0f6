// The program's part of main (frame/process.h).
#include "frame/process.h"
#include "maptool/bgd_driver.h"

const ProgramEntry kProgramEntry = {run_mapgen, nullptr};
