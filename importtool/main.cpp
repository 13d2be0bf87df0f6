// The program's part of main (frame/process.h).
#include "frame/process.h"
#include "importtool/import_driver.h"

const ProgramEntry kProgramEntry = {run_mapimport, "mapimport"};
