// Defaults for the sanitizer runtimes of sanitized test builds; the
// environment can still override them. Leak reports from system libraries are
// suppressed by tests/lsan.supp, never by turning leak detection off.
//
// A test process lives for one suite, so freed memory stays with the
// allocator instead of going back to the system every few seconds: giving it
// back (and faulting it in again on the next drawing) took a quarter of a
// window suite's time. For the same reason freed blocks are held back from
// reuse up to 64 MB instead of 256 MB: a suite frees far more than that, so
// the larger hold only made it touch fresh pages (6 to 10 % of the test run),
// while a use after free is still caught for the last 64 MB freed. What the
// sanitizers check does not change.
extern "C" {

const char* __asan_default_options() {
  return "detect_leaks=1:detect_stack_use_after_return=1:allocator_release_to_os_interval_ms=-1:"
         "quarantine_size_mb=64";
}

const char* __lsan_default_options() { return "suppressions=" QEL_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
