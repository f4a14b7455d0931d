#pragma once
// A printer device context from the print dialog.
#include <cstdint>
#include <memory>

namespace bromlet {

class RasterSurface;

inline constexpr int16_t kPortrait = 1;
inline constexpr int16_t kLandscape = 2;

// Runs the print dialog (through the prompter) and gives a surface that
// draws on the chosen printer in the given orientation, its name (up to 32
// characters) copied to deviceName (room for 33). Null, after the message
// "Could not obtain a Printer device context!", when the dialog is cancelled
// or the printer cannot be painted on. Back end.
std::unique_ptr<RasterSurface> GetPrinterDC(int16_t orientation, char* deviceName);

}  // namespace bromlet
