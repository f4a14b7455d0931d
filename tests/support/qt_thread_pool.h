#pragma once
// The end of Qt's global thread pool before the test program's own end.
//
// Qt's raster engine splits large fills over the global thread pool. Its
// threads are detached: the application object's destructor ends the pool
// and returns once each thread has finished its work, while the thread
// itself is still leaving, holding the last reference to its thread data. On
// a loaded machine it can still be leaving when the process exits, and the
// leak checker then reports that thread data (152 bytes from inside Qt Core)
// as lost.

namespace qel::test {

// Ends every thread of the global pool and returns once each has left the
// process (at most after kWaitMs). The pool starts new threads if asked again.
void endQtThreadPool();

}  // namespace qel::test
