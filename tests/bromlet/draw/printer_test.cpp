// A printer device from the print dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>
#include <filesystem>
#include <string>

#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_state.h"
#include "bromlet/printer.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

using namespace bromlet;

TEST(PrinterDevice, CancelledDialogGivesNoDevice) {
  qel::test::ScriptedPrompter prompter;
  // The dialog handler's return value is the dialog's result: 0 is a cancel, 1 an accept.
  prompter.onDialog([](QDialog&) { return 0; });
  char name[33] = "unchanged";
  EXPECT_EQ(GetPrinterDC(kLandscape, name), nullptr);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Abort Printing ...");
  EXPECT_EQ(prompter.prompts()[0].text, "Could not obtain a Printer device context!");
  // The caller's name buffer must not be written to when no printer was chosen.
  EXPECT_STREQ(name, "unchanged");
}

TEST(PrinterDevice, ChosenPrinterDrawsInTheOrientationAsked) {
  qel::test::ScriptedPrompter prompter;
  qel::test::TempDir dir;
  const std::string pdf = dir.file("page.pdf");
  // This plays the user's part: it sends the output to a PDF file, so no real printer is needed.
  // The cast relies on the dialog being a QPrintDialog.
  prompter.onDialog([&](QDialog& dialog) {
    QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf));
    return 1;
  });
  char name[33] = "unchanged";
  auto device = GetPrinterDC(kLandscape, name);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_TRUE(device->isActive());
  EXPECT_GT(device->width(), device->height()) << "landscape";
  EXPECT_EQ(device->bitmap(), nullptr);
  EXPECT_EQ(device->pixel(0, 0), 0xFFFFFFFFu) << "a printer's pixels cannot be read";
  // A name shorter than the array shows that its terminator lies within the 33 bytes.
  EXPECT_LT(std::string(name).size(), sizeof name);
  device->selectPen(kBlackPen);
  device->moveTo(100, 100);
  device->lineTo(500, 300);
  // The device must be destroyed before the file is measured, because that ends the document and
  // completes the PDF.
  device.reset();
  EXPECT_GT(std::filesystem::file_size(pdf), 0u);
}
