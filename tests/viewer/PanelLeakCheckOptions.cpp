// GTK and the libraries under it keep memory for the life of the process: the suppressions name them, as
// for the viewer the end-to-end tests run. Thread-local storage is not scanned, as in the plug-in's tests.

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options()
{
    return "use_tls=0:suppressions=" VIEWER_LSAN_SUPPRESSIONS;
}
