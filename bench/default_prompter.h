#pragma once
// A prompter for benchmarks: every question answered with its default
// button (Yes, OK), no file chosen, no dialog run.
#include <string>
#include <vector>

#include "platform/prompter.h"

class DefaultPrompter : public qel::platform::Prompter {
 public:
  int ask(qel::platform::MessageIcon, const std::string&, const std::string&, const std::vector<std::string>&,
          int defaultButton, int) override {
    return defaultButton;
  }
  qel::platform::FileDialogResult chooseFile(const qel::platform::FileDialogRequest&) override { return {}; }
  int runDialog(QDialog&) override { return 0; }
};
