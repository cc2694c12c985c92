/* Lists the controllers and looks a parameter up, through the installed header. */
#include <velmodll.h>
#include <stdio.h>

int main(void) {
    DWORD count = 0;
    if (VELMO_ListDevices(&count, NULL, FT_LIST_NUMBER_ONLY) != RC_OK || count == 0) return 1;
    printf("%u device(s); tgpos at %d\n", (unsigned)count, (int)VELMO_GetParamAddr("tgpos"));
    return VELMO_GetParamAddr("tgpos") == 7 ? 0 : 1;
}
