/* velmodll_rc.h from C99 and from C++11 (rc_names.cpp compiles this file
 * as C++): every code has its name and meaning, other values have none. */
#include <stdio.h>
#include <string.h>

#include "velmodll_rc.h"

struct Expected {
    int32_t code;
    const char *name;
};

/* Rows 13 and -1 stand for values outside the codes; they must give the same name and meaning as
   11. */
static const struct Expected kExpected[] = {
    {0, "RC_OK"},
    {1, "RC_WRITE_FAILED"},
    {2, "RC_EEPROM_READ_FAILED"},
    {3, "RC_NO_REPLY"},
    {4, "RC_TRANSFER_FAILED"},
    {5, "RC_NOT_OPENED"},
    {6, "RC_NOT_FOUND"},
    {7, "RC_BAD_ARGUMENT"},
    {8, "RC_DEVICE_ERROR"},
    {9, "RC_NOT_READY"},
    {10, "RC_COMMAND_FIFO_FULL"},
    {11, "RC_UNKNOWN"},
    {12, "RC_NOT_ACKNOWLEDGED"},
    {13, "RC_UNKNOWN"},
    {-1, "RC_UNKNOWN"},
};

/* Each table row expands to +1, so the enum adds up the rows at compile time. */
#define COUNT_ROW(code, meaning) +1
enum { kTableRows = 0 VELMO_RESULT_CODES(COUNT_ROW) };

int main(void) {
    int failures = 0;
    size_t i;
    const char *unknown = velmo_result_meaning(11);
    for (i = 0; i < sizeof kExpected / sizeof kExpected[0]; ++i) {
        const char *name = velmo_result_name(kExpected[i].code);
        const char *meaning = velmo_result_meaning(kExpected[i].code);
        const int known = strcmp(kExpected[i].name, "RC_UNKNOWN") != 0;
        /* The null test must come before the last strcmp. That comparison fails a known code that
           has the unknown meaning, and an unknown value that has any other. */
        if (strcmp(name, kExpected[i].name) != 0 || meaning == NULL || meaning[0] == '\0' ||
            (strcmp(meaning, unknown) == 0) == known) {
            printf("code %d: %s (%s), expected %s\n", (int)kExpected[i].code, name, meaning ? meaning : "null",
                   kExpected[i].name);
            ++failures;
        }
    }
    /* The loop cannot notice a code added only to the header; this count does. Twelve matches the
       named rows above, 0 to 10 and 12. */
    if (kTableRows != 12) {
        printf("VELMO_RESULT_CODES has %d rows, not 12\n", (int)kTableRows);
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
