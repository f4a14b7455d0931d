// libBromlet.so exports the library's routines and variables by their
// names, and its start-up runs the drawing back end's steps.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "bromlet/drawing_state.h"

namespace {

// The library is opened once for the suite and the tests share the handle. RTLD_NOW makes an
// unresolved function fail the load itself instead of a later call, and RTLD_LOCAL keeps the
// library's names out of the global scope, so lookups go through the handle.
class SharedLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { handle = dlopen(BROMLET_LIBRARY, RTLD_NOW | RTLD_LOCAL); }
  // T must be a pointer type: to a function for routines, to the object for variables. An unknown
  // name gives null, which the caller has to check.
  template <typename T>
  static T symbol(const char* name) {
    return reinterpret_cast<T>(dlsym(handle, name));
  }
  static void* handle;
};
void* SharedLibrary::handle = nullptr;

}  // namespace

TEST_F(SharedLibrary, LoadsWithEveryNameResolved) { ASSERT_NE(handle, nullptr) << dlerror(); }

TEST_F(SharedLibrary, ExportsTheRoutinesOfBothHalves) {
  // With glibc a null handle means the default search scope, so without this check the lookups
  // could run outside the library.
  ASSERT_NE(handle, nullptr);
  // Core routines, drawing operations of the raster back end, variables.
  for (const char* name : {"_ZN7bromlet6juldayEiii", "_ZN7bromlet10PSOpenFileEPKcS1_S1_S1_i",
                           "_ZN7bromlet8KBAddKeyEiii",
                           "_ZN7bromlet12DrawColorBarEPNS_13RasterSurfaceEPNS_14PostScriptFileEPKcffffffffff",
                           "_ZN7bromlet11XAxisLabelsEPNS_13RasterSurfaceEffffPKcS3_i",
                           "_ZN7bromlet12ZoomViewPortEPfS0_iS0_S0_i",
                           "_ZN7bromlet8BMPtoGIFEPNS_13RasterSurfaceEPNS_6BitmapEPiPKc",
                           "_ZN7bromlet12GetPrinterDCEsPc", "_ZN7bromlet4mCGSE", "_ZN7bromlet2VXE", "_ZN7bromlet6hdcMemE",
                           // Contouring, shading and curves.
                           "_ZN7bromlet12ContourFieldEPKfS1_iS1_iPKNS_12ContourLevelEiPNS_13RasterSurfaceEPNS_14PostScriptFileE",
                           "_ZN7bromlet11ContourLineEPNS_13RasterSurfaceEPNS_14PostScriptFileEPKfPNS_12ContourLabelEPiS5_iS5_"
                           "iNS_12ContourLevelE",
                           "_ZN7bromlet8CToutpthEPNS_13RasterSurfaceEPNS_14PostScriptFileEPNS_12ContourLabelEPifiiiiiii",
                           "_ZN7bromlet8CToutlblEPNS_13RasterSurfaceEPNS_14PostScriptFileEPKNS_12ContourLabelEi",
                           "_ZN7bromlet10EraseFieldEPKffS1_iS1_iiPNS_13RasterSurfaceEPNS_14PostScriptFileE",
                           "_ZN7bromlet10ShadeFieldEPKfS1_S1_S1_iS1_iffffPNS_13RasterSurfaceEPNS_14PostScriptFileE",
                           "_ZN7bromlet14NURBSCurveDrawEPNS_13RasterSurfaceEPNS_14PostScriptFileEPKfS5_iii",
                           "_ZN7bromlet14CToutpthFormatE"}) {
    // The mangled names of functions include the parameter types, so changing a signature makes
    // the lookup fail even when the routine keeps its name. Variables such as mCGS carry no type
    // and are checked by name alone.
    EXPECT_NE(dlsym(handle, name), nullptr) << name;
  }
}

TEST_F(SharedLibrary, StartUpSetsUpTheGraphicsState) {
  ASSERT_NE(handle, nullptr);
  // Nothing checks this cast against the library: the return type is not part of the mangled name,
  // so int has to be kept in step by hand.
  auto initBromlet = symbol<int (*)(void*)>("_ZN7bromlet11initBromletEPv");
  auto freeBromlet = symbol<void (*)()>("_ZN7bromlet11freeBromletEv");
  // This points at the library's own variable, so the reads after initBromlet see what it wrote.
  auto* state = symbol<bromlet::GraphicsState*>("_ZN7bromlet4mCGSE");
  ASSERT_NE(initBromlet, nullptr);
  ASSERT_NE(freeBromlet, nullptr);
  ASSERT_NE(state, nullptr);
  // Holds only while no earlier test in the process has called initBromlet, since the suite shares
  // one loaded library and its variables.
  EXPECT_EQ(state->idle, 0) << "nothing set before start-up";
  ASSERT_EQ(initBromlet(nullptr), 1);
  EXPECT_EQ(state->idle, 1);
  EXPECT_EQ(state->clipToViewport, 1);
  EXPECT_EQ(state->lineWidth, 1);
  EXPECT_FLOAT_EQ(state->fontSize, 12.0f);
  freeBromlet();
}
