#pragma once
// Threads kept for the whole run for waits that may overlap the caller's
// work (syncs of several files to the disk, closes that free a file's
// space). A thread is started only when every kept one is busy and then
// waits for the next task, so that a commit of a collection, which hands
// out a few such waits, starts no thread once the first commit has run.
#include <functional>

namespace qel::platform {

// Runs task on a kept thread and returns at once. The caller runs it itself
// where no thread can be had: in a child made by fork (its parent's threads
// are not there) and when the system refuses a new thread.
void runOnWorkerThread(std::function<void()> task);

// Whether every kept thread waits for a task. A thread that has just run
// one is busy until it waits again, a moment after the task ended: a caller
// that hands out the next task before then starts a new thread.
bool workerThreadsIdle();

}  // namespace qel::platform
