/* The public header compiled as C: a host written in C sees the same
 * exports, codes, access kinds and notification record. */
#include "velmodll.h"

int VelmoCHeaderRecordBytes(void) { return (int)sizeof(VELMO_NOTIFY_RECORD); }

int32_t VelmoCHeaderReadParam(FT_HANDLE handle, uint16_t *value) {
    return VELMO_GetParam(handle, 0, 5, value, ACCESS_16, 0) == RC_OK ? RC_OK : RC_NO_REPLY;
}
