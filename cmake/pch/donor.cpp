// The one source of a precompiled-header donor target (qel_add_precompiled_headers
// in QelModule.cmake): a target builds its precompiled header only with a
// source to compile.
