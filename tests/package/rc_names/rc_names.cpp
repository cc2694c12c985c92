// The same checks with the header compiled as C++.
#include "rc_names.c"
