// Starts the netCDF library as the program does, with the time-outs given on
// the command line, opens one file or URL and prints the status and the
// seconds it took:  netcdf_open_probe <connect s> <request s> <url>
// A process of its own: the library reads its settings only when it starts.
#include <netcdf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "qelmp/collection/netcdf_http_settings.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <connect seconds> <request seconds> <url>\n", argv[0]);
    return 2;
  }
  const qel::NetCdfHttpTimeouts timeouts{std::atoi(argv[1]), std::atoi(argv[2])};
  if (!qel::startNetCdfLibrary(std::filesystem::temp_directory_path().string(), timeouts)) return 3;
  const auto began = std::chrono::steady_clock::now();
  int ncid = -1;
  const int status = nc_open(argv[3], NC_NOWRITE, &ncid);
  const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("%d %.1f\n", status, took);
  if (status == NC_NOERR) nc_close(ncid);
  return 0;
}
