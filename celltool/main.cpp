#include "celltool/cel_driver.h"

int main(int argc, char** argv) { return run_tilegen(argc, argv); }
