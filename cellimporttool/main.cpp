// The program's part of main (frame/process.h).
#include "cellimporttool/cell_import_driver.h"
#include "frame/process.h"

const ProgramEntry kProgramEntry = {run_cellimport, "cellimport"};
