#pragma once
// What the views need of the main window beyond the session's state they
// are handed (the current station and the run's status): the canvas, the
// output and gazetteer flags, the display of the current station, the
// installation's map data and palettes, and the Save Configuration As
// command.
#include <QRect>
#include <string>

#include "qelmp/views/model/configuration_context.h"

namespace qel {

class RCanvas;

class ViewHost {
 public:
  virtual ~ViewHost() = default;

  virtual RCanvas& canvas() = 0;
  // 1 while the layout is drawn for a printer or a picture file.
  virtual int drawingForOutput() const = 0;
  virtual void setDrawingForOutput(int output) = 0;
  virtual bool gazetteerShown() const = 0;
  virtual void setGazetteerShown(bool shown) = 0;
  // Set when the canvas was cleared, cleared once a data window is drawn.
  virtual void setCanvasCleared(int cleared) = 0;

  // Scrolls the canvas to the page's top-left corner, or just so far that
  // the layout's rectangle (canvas pixels) shows whole when the view can hold it.
  virtual void showPageOrigin(const QRect& layout) = 0;
  // Closes the popup window, resets the canvas markers and clears the text strip.
  virtual void clearDisplay() = 0;
  // The mode word and configuration name in the status bar.
  virtual void updateCollectionLabel() = 0;
  // Asks for a name and saves the configuration there; false when cancelled or not written.
  virtual bool saveConfigurationAs() = 0;

  // Folder of the coastline data sets, ending in '/'.
  virtual std::string coastDataDir() const = 0;
  // Where reading a configuration finds the data outside the collection.
  virtual ConfigurationContext configurationContext() const = 0;
  // Full path of a palette file of the user's palette folder.
  virtual std::string paletteFilePath(const std::string& name) const = 0;
  // The program's name, stamped beside the windows, and its version text.
  virtual std::string applicationName() const = 0;
  virtual std::string applicationVersion() const = 0;
  // Folder of the program and its PostScript prolog "PSGraph.ps", ending in '/'.
  virtual std::string programDirectory() const = 0;
  // Folder of the installation's tables and grids ("Etopo.cdt"), ending in '/'.
  virtual std::string includeDirectory() const = 0;
  // Asks where to save the section file, proposing proposed; empty when
  // cancelled or when an existing file is not to be overwritten.
  virtual std::string chooseSectionFile(const std::string& proposed) = 0;
  // Runs the PostScript settings dialog on the program's page options; true on OK.
  virtual bool askPostScriptSettings() = 0;
  // The user's font scale over the screen's base font scale.
  virtual float fontFactor() const = 0;
};

}  // namespace qel
