/*
 * Hands the collection its host and the session's own current station.
 */
#include "qelmp/session/programsession.h"

namespace qel {

ProgramSession::ProgramSession(CollectionHost& host) : collection(host, currentStation) {}
ProgramSession::~ProgramSession() = default;

}  // namespace qel
