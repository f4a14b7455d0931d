#pragma once
// The one program-wide record through which a command hands a modal dialog
// its inputs (caption, texts, window, mode, values, the objects to edit) and
// gets the dialog's result back. A caller writes every field its dialog
// reads, runs the dialog, and reads result (1 OK, 0 cancelled) and the
// outputs. The texts are fixed-size 8-bit buffers; the setters keep every
// text inside its buffer.
#include <cstdint>
#include <string_view>

namespace qel {

struct DlgParamRecord {
  char caption[512];
  char text[256];   // main in/out text
  char text2[256];  // a second input text, mostly a path
  char text3[256];  // help topic of the dialog's Help button
  int32_t window;   // 0 station map, 1..20 data window
  int32_t mode;
  int32_t index;
  int32_t result;  // 0 cancelled, 1 OK
  float fval1;
  float fval2;
  float fval3;
  void* ptr1;  // borrowed: the block never owns what the pointers name
  void* ptr2;
  void* ptr3;
  void* ptr4;

  // Copy value into the field, cut to its size less the terminating NUL.
  void setCaption(std::string_view value);
  void setText(std::string_view value);
  void setText2(std::string_view value);
  void setText3(std::string_view value);
};

// The program's one parameter block, zero at program start.
extern DlgParamRecord DlgParamBlock;

// Sets every field back to zero (tests start from a known block).
void resetDlgParamBlock();

}  // namespace qel
