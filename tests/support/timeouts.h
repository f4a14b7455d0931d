#pragma once
// How long a test waits for what the program does on a timer or in another
// process: generous, as a loaded machine (sanitizers, two cores) runs them
// late; every wait ends as soon as its condition holds.
namespace qel::test {

inline constexpr int kWaitMs = 15000;

}  // namespace qel::test
