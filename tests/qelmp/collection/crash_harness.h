#pragma once
// Interrupting an operation on a collection as a crash would: the operation
// runs in a child process that ends at a chosen step of the file layer
// (file_steps.h), or that is killed with SIGKILL at a random moment; the
// parent then looks at what the collection's files hold.
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>

namespace qel::test {

// An operation opens what it works on, calls ready(), then does its work;
// only the work is interrupted.
using Ready = std::function<void()>;
using Interruptible = std::function<void(const Ready& ready)>;

// Runs the operation in a child that ends just before step `stop` (1-based)
// of its work. Returns the step ("write c.dob"), "" when the work ended
// first, or what went wrong with the child.
std::string endChildBeforeStep(int stop, const Interruptible& operation);

// With stop 0 the work runs whole in this process and the steps of the
// file layer it takes are counted; with a later stop it is ended in a child
// as endChildBeforeStep ends it. The sanitizer records the call stack of every
// allocation once per process, in a table a child shares with its parent
// until it writes there. Called from one place for the count and for each
// stop, the children allocate under the stacks the count recorded, and no
// longer copy hundreds of the table's pages each.
struct StepRun {
  int steps = 0;            // counted, with stop 0
  std::string endedBefore;  // what endChildBeforeStep returns, with a later stop
};
StepRun runToStep(int stop, const Interruptible& operation);

// Runs the operation in a child and kills it with SIGKILL delay after its
// work began. true when the kill came before the child ended by itself.
bool killChildAfter(std::chrono::microseconds delay, const Interruptible& operation);

// How long the work takes in a child.
std::chrono::microseconds workDuration(const Interruptible& operation);

// The variable, header and data files of the collection at base, by extension.
std::map<std::string, std::string> stationFileBytes(const std::string& base);

// "before", "after", or which files are like neither (for messages).
std::string whichState(const std::map<std::string, std::string>& now, const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after);

// Random kill delays up to span, reproducible from the seed the test prints.
class KillTimes {
 public:
  explicit KillTimes(std::chrono::microseconds span);
  std::chrono::microseconds next() { return std::chrono::microseconds(spread_(random_)); }
  unsigned seed() const { return seed_; }

 private:
  unsigned seed_;
  std::mt19937 random_;
  std::uniform_int_distribution<long> spread_;
};

}  // namespace qel::test
