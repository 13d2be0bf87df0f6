// The same program as C++.
#include "c_array_test.c"
