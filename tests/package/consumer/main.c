/* Lists the controllers and looks a parameter up, through the installed
 * headers; prints the version the version header names. */
#include <stdio.h>
#include <string.h>
#include <velmodll.h>
#include <velmodll_version.h>

int main(void) {
    char version[32];
    snprintf(version, sizeof version, "%d.%d.%d", VELMODLL_VERSION_MAJOR, VELMODLL_VERSION_MINOR,
             VELMODLL_VERSION_PATCH);
    if (strcmp(version, VELMODLL_VERSION_STRING) != 0) return 1;
    DWORD count = 0;
    if (VELMO_ListDevices(&count, NULL, FT_LIST_NUMBER_ONLY) != RC_OK || count == 0) return 1;
    printf("velmodll %s: %u device(s); tgpos at %d\n", VELMODLL_VERSION_STRING, (unsigned)count,
           (int)VELMO_GetParamAddr("tgpos"));
    return VELMO_GetParamAddr("tgpos") == 7 ? 0 : 1;
}
