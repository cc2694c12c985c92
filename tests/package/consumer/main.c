/* Lists the controllers and looks a parameter up, through the installed
 * headers; prints the version the version header names. Plain C99: the
 * result code names come from velmodll_rc.h, and the device count from
 * the D2XX function itself, which the library's link flags bring along. */
#include <stdio.h>
#include <string.h>
#include <velmodll.h>
#include <velmodll_rc.h>
#include <velmodll_version.h>

int main(void) {
    char version[32];
    DWORD count = 0;
    DWORD driverCount = 0;
    int32_t rc;
    snprintf(version, sizeof version, "%d.%d.%d", VELMODLL_VERSION_MAJOR, VELMODLL_VERSION_MINOR,
             VELMODLL_VERSION_PATCH);
    if (strcmp(version, VELMODLL_VERSION_STRING) != 0) return 1;
    rc = VELMO_ListDevices(&count, NULL, FT_LIST_NUMBER_ONLY);
    if (rc != RC_OK || count == 0) {
        printf("VELMO_ListDevices: %s (%s)\n", velmo_result_name(rc), velmo_result_meaning(rc));
        return 1;
    }
    if (FT_ListDevices(&driverCount, NULL, FT_LIST_NUMBER_ONLY) != FT_OK || driverCount != count) return 1;
    printf("velmodll %s: %u device(s); tgpos at %d; %s\n", VELMODLL_VERSION_STRING, (unsigned)count,
           (int)VELMO_GetParamAddr("tgpos"), velmo_result_name(RC_NOT_FOUND));
    return VELMO_GetParamAddr("tgpos") == 7 ? 0 : 1;
}
