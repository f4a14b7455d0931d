/*
 * Defines the variables that the host and the drawing code share, and sets up and releases the
 * four work buffers among them. initBromlet frees earlier buffers, allocates zeroed ones, fills
 * sysInfo and then runs the registered hooks, so hooks have to be registered before it to take
 * part. Window and surface pointers start null and are not freed here.
 */
#include "bromlet/lifecycle.h"

#include <string>
#include <sys/utsname.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/userinfo.h"

namespace bromlet {

HostWindow* hWnd = nullptr;
void* hInst = nullptr;
HostWindow* hWndClient = nullptr;
HostWindow* hWndClientText = nullptr;
HostWindow* hWndStatusBar = nullptr;
HostWindow* hWndProgrBar = nullptr;
HostWindow* hDlgModeless = nullptr;
int cxClient = 0, cyClient = 0, cyText = 0, cyStatus = 0;
int lpSBParts[3] = {};
char VStatusLine[kStatusLineChars] = {};
char VClientLine1[kStatusLineChars] = {}, VClientLine2[kStatusLineChars] = {}, VClientLine3[kStatusLineChars] = {};

RasterSurface* hdcMem = nullptr;
Bitmap* hBitmap = nullptr;
int Vbmp_size_cx = 0, Vbmp_size_cy = 0;
RasterSurface* hdcMap = nullptr;
Bitmap* hBitmapMap = nullptr;
int Vbmpmap_size_cx = 0, Vbmpmap_size_cy = 0;

int iHscrPos = 0, iVscrPos = 0, iHscrollLim = 0, iVscrollLim = 0, iHscrollPos = 0, iVscrollPos = 0;
int iHscrollMax = 0, iVscrollMax = 0, iHscrollPage = 0, iVscrollPage = 0;
int CM_Xpos = 0, CM_Ypos = 0, CM_Bstatus = 0;

int Vdraw_ticmark = 0;
int text_xofff = 0, text_yofff = 0;

float* Vfp = nullptr;
int32_t* Vip = nullptr;
int nVp = 0;
float* UTwrk = nullptr;
int32_t* UTiwrk = nullptr;

SystemInfo sysInfo;
unsigned char DlgVar[kDlgVarBytes] = {};
char szErrorLogFile[256] = {};

namespace {

DrawingInitHooks drawingHooks;
bool initialisedOnce = false;

void copyName(char (&field)[81], const std::string& name) {
  std::snprintf(field, sizeof field, "%s", name.c_str());
}

void querySystemInfo() {
  sysInfo = SystemInfo{};
  utsname uts{};
  if (uname(&uts) == 0) {
    // A release such as 5.15.0-91 gives 5, 15 and 0; numbers that cannot be parsed keep the zeros
    // set above.
    std::sscanf(uts.release, "%u.%u.%u", &sysInfo.version.majorVersion, &sysInfo.version.minorVersion,
                &sysInfo.version.buildNumber);
    std::snprintf(sysInfo.version.csdVersion, sizeof sysInfo.version.csdVersion, "%s", uts.version);
  }
  sysInfo.version.platformId = kPlatformPosix;
  copyName(sysInfo.userName, qel::platform::loginName());
  copyName(sysInfo.computerName, qel::platform::hostName());
}

template <typename T>
T* allocate(int bytes) {
  // 12000 bytes give 3000 floats. The trailing () zeroes them, and nothrow turns a failure into
  // the null that initBromlet tests for.
  return new (std::nothrow) T[static_cast<size_t>(bytes) / sizeof(T)]();
}

}  // namespace

int initBromlet(void* instance) {
  freeBromlet();
  hInst = instance;
  std::memset(DlgVar, 0, sizeof DlgVar);
  UTiwrk = allocate<int32_t>(kWorkBufferBytes);
  UTwrk = allocate<float>(kWorkBufferBytes);
  Vip = allocate<int32_t>(kPointBufferBytes);
  Vfp = allocate<float>(kPointBufferBytes);
  nVp = 0;
  querySystemInfo();
  if (drawingHooks.everyInit) drawingHooks.everyInit();
  // The flag is set whether or not the allocations worked, so a retry after a failure does not run
  // oncePerProcess again.
  if (!initialisedOnce) {
    initialisedOnce = true;
    if (drawingHooks.oncePerProcess) drawingHooks.oncePerProcess();
    szErrorLogFile[0] = '\0';
  }
  if (!UTiwrk || !UTwrk || !Vip || !Vfp) {
    std::fprintf(stderr, "ERROR: initBromlet could not allocate its work buffers!\n");
    // Some of the four buffers may exist at this point; delete[] ignores the null ones.
    freeBromlet();
    return 0;
  }
  return 1;
}

// Resetting each pointer lets initBromlet start with this call even when nothing has been
// allocated yet.
void freeBromlet() {
  delete[] UTiwrk;
  UTiwrk = nullptr;
  delete[] UTwrk;
  UTwrk = nullptr;
  delete[] Vip;
  Vip = nullptr;
  delete[] Vfp;
  Vfp = nullptr;
}

void registerDrawingInitHooks(const DrawingInitHooks& hooks) { drawingHooks = hooks; }

}  // namespace bromlet
