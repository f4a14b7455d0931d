/*
 * Keeps one unowned pointer to the tool host, null until installed.
 */
#include "qelmp/views/tools/tool_host.h"

namespace qel {
namespace {

ToolHost* gToolHost = nullptr;

}  // namespace

void installToolHost(ToolHost* host) { gToolHost = host; }
ToolHost* toolHost() { return gToolHost; }

}  // namespace qel
