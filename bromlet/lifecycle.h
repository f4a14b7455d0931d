#pragma once
// Library start-up and shut-down, and the variables through which a host and
// the library share windows, sizes, scroll and mouse state and work buffers.
// The host creates the windows and the back buffer and publishes them here;
// the library never owns a window.
#include <cstdint>

namespace bromlet {

class HostWindow;     // a window of the host (defined by the host)
class RasterSurface;  // a drawing surface: the back buffer or a second one
class Bitmap;         // the image behind a surface

// Sizes of the work buffers in bytes.
inline constexpr int kPointBufferBytes = 12000;   // Vfp, Vip: 1500 points
inline constexpr int kWorkBufferBytes = 400000;   // UTwrk, UTiwrk
inline constexpr int kPointBufferPoints = 1500;
inline constexpr int kDlgVarBytes = 544;
inline constexpr int kStatusLineChars = 400;

// The operating-system version record (148 bytes) and the user and computer names.
struct OsVersionInfo {
  uint32_t size = 148;
  uint32_t majorVersion = 0;
  uint32_t minorVersion = 0;
  uint32_t buildNumber = 0;
  uint32_t platformId = 0;  // kPlatformPosix here: no Windows-NT text correction
  char csdVersion[128] = {};
};
inline constexpr uint32_t kPlatformWindowsNt = 2;
inline constexpr uint32_t kPlatformPosix = 3;

struct SystemInfo {
  OsVersionInfo version;
  char userName[81] = {};
  char computerName[81] = {};
};

// Windows, sizes and status bar.
extern HostWindow* hWnd;
extern void* hInst;
extern HostWindow* hWndClient;
extern HostWindow* hWndClientText;
extern HostWindow* hWndStatusBar;
extern HostWindow* hWndProgrBar;
extern HostWindow* hDlgModeless;
extern int cxClient, cyClient, cyText, cyStatus;
extern int lpSBParts[3];
extern char VStatusLine[kStatusLineChars];
extern char VClientLine1[kStatusLineChars], VClientLine2[kStatusLineChars], VClientLine3[kStatusLineChars];

// Back buffers.
extern RasterSurface* hdcMem;
extern Bitmap* hBitmap;
extern int Vbmp_size_cx, Vbmp_size_cy;
extern RasterSurface* hdcMap;
extern Bitmap* hBitmapMap;
extern int Vbmpmap_size_cx, Vbmpmap_size_cy;

// Scroll and mouse state, kept current by the host.
extern int iHscrPos, iVscrPos, iHscrollLim, iVscrollLim, iHscrollPos, iVscrollPos;
extern int iHscrollMax, iVscrollMax, iHscrollPage, iVscrollPage;
extern int CM_Xpos, CM_Ypos, CM_Bstatus;

extern int Vdraw_ticmark;
extern int text_xofff, text_yofff;

// Work buffers, valid between initBromlet and freeBromlet; one user at a time.
extern float* Vfp;
extern int32_t* Vip;
extern int nVp;
extern float* UTwrk;
extern int32_t* UTiwrk;

extern SystemInfo sysInfo;
extern unsigned char DlgVar[kDlgVarBytes];
extern char szErrorLogFile[256];

// Library start-up; call before any other routine. 1 when the work buffers
// could be allocated, 0 (with a message on stderr) when not. Calling it again
// releases the previous buffers first.
int initBromlet(void* instance);
// Releases the work buffers; harmless when called twice.
void freeBromlet();

// Steps of initBromlet that belong to the drawing back end linked into the
// program (graphics state, stock pen and brush, default fonts). A back end
// registers them once; without one, initBromlet skips them.
struct DrawingInitHooks {
  void (*everyInit)() = nullptr;       // runs on every initBromlet
  void (*oncePerProcess)() = nullptr;  // runs on the first initBromlet only
};
void registerDrawingInitHooks(const DrawingInitHooks& hooks);

}  // namespace bromlet
