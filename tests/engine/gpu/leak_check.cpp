// The GL driver is loaded and unloaded by the display library, so by the time the leak check runs its allocations
// have lost their module and cannot be told apart from ours. Drawing tests therefore skip the leak check; every
// other test program keeps it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer looks this hook up by its reserved name.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
