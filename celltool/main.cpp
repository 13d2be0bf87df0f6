// The program's part of main (frame/process.h).
#include "celltool/cel_driver.h"
#include "frame/process.h"

const ProgramEntry kProgramEntry = {run_tilegen, nullptr};
