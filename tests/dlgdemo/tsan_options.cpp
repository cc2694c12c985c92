// ThreadSanitizer's default options for this test: the suppressions for
// Qt's own internals in tsan.supp (TSAN_OPTIONS still overrides them).
#if defined(__SANITIZE_THREAD__)
#define VELMO_TSAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMO_TSAN_BUILD 1
#endif
#endif

#ifdef VELMO_TSAN_BUILD
extern "C" __attribute__((visibility("default"))) const char *__tsan_default_options()
{
    return "suppressions=" VELMO_TSAN_SUPPRESSIONS;
}
#endif
