// The viewer's leak-check settings for this in-process test program, whoever runs it.

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options()
{
    return VIEWER_LSAN_OPTIONS;
}
