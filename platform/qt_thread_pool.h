#pragma once
// The end of Qt's global thread pool before the program's own end.
//
// Qt's raster engine splits large fills over the global thread pool. Its
// threads are detached: the application object's destructor ends the pool
// and returns once each thread has finished its work, while the thread
// itself is still leaving the process, holding the last reference to its
// thread data. In a sanitized build the leak check at exit can run while one
// is still leaving, and then reports that thread data (152 bytes from inside
// Qt Core) as lost.

namespace qel::platform {

// Ends every thread of the global pool and returns once each has left the
// process (at most after ten seconds). Called while the application object
// lives; the pool starts new threads if asked again.
void endQtThreadPool();

}  // namespace qel::platform
