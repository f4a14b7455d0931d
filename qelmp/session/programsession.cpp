#include "qelmp/session/programsession.h"

namespace qel {

ProgramSession::ProgramSession(CollectionHost& host) : collection(host) {}
ProgramSession::~ProgramSession() = default;

}  // namespace qel
