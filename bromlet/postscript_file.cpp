/*
 * Writes PostScript text while remembering the line width, line style, colour and font last set,
 * so that a repeated setting adds no output. The four setters go through setState, and gsave and
 * grestore push and pop the same record along with the operators they write. The first call of
 * close or discard settles the file's fate, since closed_ blocks a later commit.
 */
#include <string>
#include <string_view>

#include "bromlet/postscript.h"
#include "platform/cnumeric.h"

namespace bromlet {

PostScriptFile::PostScriptFile(const std::string& path) : out_(path) {}

PostScriptFile::~PostScriptFile() { close(); }

void PostScriptFile::write(std::string_view text) { out_.write(text); }

void PostScriptFile::setState(std::string State::*slot, const std::string& command) {
  if (state_.*slot == command) return;
  state_.*slot = command;
  out_.write(command);
  out_.write("\n");
}

void PostScriptFile::lineWidth(const char* name) { setState(&State::lineWidth, name); }

void PostScriptFile::lineStyle(const char* name) { setState(&State::lineStyle, name); }

void PostScriptFile::colour(const std::string& command) { setState(&State::colour, command); }

void PostScriptFile::font(float size) { setState(&State::font, qel::platform::cformat("%g SetMyFont", size)); }

// An empty entry differs from any real command, so the next colour is written even if it is the
// same.
void PostScriptFile::forgetColour() { state_.colour.clear(); }

void PostScriptFile::forgetState() { state_ = State{}; }

void PostScriptFile::gsave() {
  saved_.push_back(state_);
  out_.write("gsave ");
}

void PostScriptFile::grestore() {
  if (!saved_.empty()) {
    state_ = saved_.back();
    saved_.pop_back();
  } else {
    // With no saved state to return to, nothing is assumed current and the next settings are
    // written again.
    state_ = State{};
  }
  out_.write("grestore ");
}

bool PostScriptFile::close() {
  // A second close reports false even when the first succeeded; only the first result counts.
  if (closed_) return false;
  closed_ = true;
  return out_.commit();
}

void PostScriptFile::discard() { closed_ = true; }

}  // namespace bromlet
