/* Moves axis 0 of the first controller to 10000 counts and back. */
#include <stdio.h>
#include <time.h>
#include <velmodll.h>
#include <velmodll_rc.h>

static FT_HANDLE dev;

/* Sends one text line; says why it failed, if it did. */
static int write_line(const char *line) {
    int32_t rc = VELMO_WRParamStr(dev, line, 0);
    if (rc != RC_OK) printf("%s: %s (%s)\n", line, velmo_result_name(rc), velmo_result_meaning(rc));
    return rc == RC_OK;
}

/* Moves axis 0 to `target` and waits, at most 5 s, until proffin reads 0xFFFF. */
static int move_to(const char *target) {
    int32_t done = 0, pos = 0;
    time_t give_up = time(NULL) + 5;
    if (!write_line(target) || !write_line("wr mov 1 0")) return 0;
    while (done != 0xFFFF && time(NULL) < give_up) VELMO_RDParamStr(dev, "rd proffin 0", &done, 0);
    VELMO_RDParamStr(dev, "rd pos 0", &pos, 0);
    printf("%s: %s at %d\n", target, done == 0xFFFF ? "arrived" : "timed out", (int)pos);
    return done == 0xFFFF;
}

int main(void) {
    DWORD count = 0;
    int ok;
    VELMO_ListDevices(&count, NULL, FT_LIST_NUMBER_ONLY);
    if (count == 0 || VELMO_Open(0, &dev) != RC_OK) {
        printf("no controller to open\n");
        return 1;
    }
    VELMO_SetTimeouts(dev, 1000, 1000); /* a silent device costs 1 s per read, not forever */
    ok = write_line("wr profile 1 0") && write_line("wr maxvel 20000 0") && write_line("wr accel 100000 0") &&
         move_to("wr tgpos 10000 0") && move_to("wr tgpos 0 0");
    VELMO_Close(dev);
    return ok ? 0 : 1;
}
