#pragma once
// Configuration files "<base>.cfg": the whole view state of a collection in
// one file of raw records, in the byte order of the writing machine. The
// writer makes the current format "CFG1.31"; the reader takes every format
// from "CFG1.19" on and recognises a file of the other byte order.
#include <string>

#include "bromlet/byteorder.h"
#include "qelmp/views/model/configuration_context.h"

namespace qel {

class PickedStations;
class RCollection;
struct RedrawRequest;
struct ViewModel;

inline constexpr int kConfigVersion = 31;
inline constexpr int kOldestConfigVersion = 19;
inline constexpr int kMaxPickedStations = 500;

// The main window's part of the view state.
struct ViewFlags {
  int viewMode = 0;
  bool showGazetteer = false;
};

enum ConfigLoadCode {
  kConfigLoaded = 0,
  kConfigUnreadable = 1,  // missing, short head or a body read failed
  kConfigOutdated = 2,
  kConfigOtherCollection = 3,
  kConfigTooNew = 4,
  kConfigOtherVariables = 5,  // saved for another list of stored variables
};

// Writes "<base>.cfg" of model through a temporary file; 0 on success, 1
// when it cannot be written. The picked stations go with the STATION and
// MAP modes. skipAuto 1 leaves out the automatic graphics objects.
int saveConfiguration(const std::string& base, const ViewModel& model, RCollection& collection, PickedStations& picked,
                      const ViewFlags& flags, int skipAuto, bromlet::ByteOrder order = bromlet::hostByteOrder());

// Reads "<base>.cfg" into the view model, the graphics objects, the picked
// stations, flags and the collection. Returns a ConfigLoadCode.
int loadConfiguration(const std::string& base, ViewModel& model, RCollection& collection, PickedStations& picked,
                      ViewFlags& flags, const ConfigurationContext& context);

// The same reading on the file's bytes (path: the file, for the section
// path's directory).
int loadConfigurationBytes(const std::string& bytes, const std::string& path, ViewModel& model, RCollection& collection,
                           PickedStations& picked, ViewFlags& flags, const ConfigurationContext& context);

// Loading for the user, with the derived variables' outside data
// (loadConfigurationWithDerived): the configuration and section directories
// follow a loaded file; a failure is shown (when showMessages) in an
// information box with the caption. The code is negated when the collection
// has no stations. What the load leaves to be drawn is added to changed.
int loadConfigurationChecked(const std::string& base, ViewModel& model, RCollection& collection,
                             PickedStations& picked, ViewFlags& flags, const ConfigurationContext& context,
                             const std::string& caption, bool showMessages, RedrawRequest& changed);

// The message reason of a load code 1..5, "" for others.
const char* configurationLoadReason(int code);

}  // namespace qel
