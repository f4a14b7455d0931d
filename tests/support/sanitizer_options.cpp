// Defaults for the sanitizer runtimes of sanitized test builds; the
// environment can still override them. Leak reports from system libraries are
// suppressed by tests/lsan.supp, never by turning leak detection off.
extern "C" {

const char* __asan_default_options() { return "detect_leaks=1:detect_stack_use_after_return=1"; }

const char* __lsan_default_options() { return "suppressions=" QEL_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
