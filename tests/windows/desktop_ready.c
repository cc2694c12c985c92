/* Makes the first window of a Wine test run, and so brings up Wine's desktop
 * process before any test makes a window of its own. Waits up to 60 s. */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <windows.h>

int main(void) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, GetModuleHandleA(NULL), NULL);
        if (window) {
            DestroyWindow(window);
            return 0;
        }
        Sleep(100);
    }
    fprintf(stderr, "no window could be made in 60 s\n");
    return 1;
}
