// LeakSanitizer's settings for this program, whoever runs it. The GLX vendor library loads and unloads
// Mesa's libraries with the connections, and glibc's records of their dynamic thread-local storage then
// trip the sanitizer's scan of that storage at exit: it is not scanned. That can only add reports, never
// hide a leak; the one it adds is the dynamic loader's own table of the global scope, which only
// thread-local storage refers to.

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options()
{
    return "use_tls=0";
}

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:add_to_global_resize\n";
}
