/*
 * One function-local static holds the opener and is constructed at first use, so an opener can be
 * installed even during static initialisation.
 */
#include "qelmp/widgets/smalldialogs/helptopics.h"

#include <utility>

namespace qel {
namespace {

std::function<void(const std::string&)>& opener() {
  static std::function<void(const std::string&)> current;
  return current;
}

}  // namespace

void setHelpTopicOpener(std::function<void(const std::string& topic)> o) { opener() = std::move(o); }

void openHelpTopic(const std::string& topic) {
  if (opener()) opener()(topic);
}

}  // namespace qel
