// The standard headers most sources include, precompiled once per target
// (qel_precompile_headers in QelModule.cmake) instead of parsed again in
// every batch. Only library headers: a header of our own here would make
// every change to it rebuild the whole target.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
