// The program's part of main (frame/process.h).
#include "dumptool/dump_driver.h"
#include "frame/process.h"

const ProgramEntry kProgramEntry = {run_tiledump, "tiledump"};
