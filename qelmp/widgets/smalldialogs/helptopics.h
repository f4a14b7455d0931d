#pragma once
// The Help buttons of dialogs below the main window open their topic
// through the opener the main window installs; without one nothing opens.
#include <functional>
#include <string>

namespace qel {

void setHelpTopicOpener(std::function<void(const std::string& topic)> opener);
void openHelpTopic(const std::string& topic);

}  // namespace qel
