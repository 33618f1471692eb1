// The window kit with real windows (the Qt backend) is a module loaded at run time, so
// that the console, scripts and the tests never load a GUI library. It is looked for,
// in this order, relative to the running executable (/proc/self/exe):
//   <directory of the executable>/velta-qt.so                 the build tree
//   <directory of the executable>/../<libdir>/velta/velta-qt.so  an installed tree
// where <libdir> is the library directory the build was configured to install into
// (lib, or lib/x86_64-linux-gnu on Debian with prefix /usr).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit.hpp"

namespace velta {

inline constexpr const char* QT_MODULE_NAME = "velta-qt.so";

// Where the module is looked for, in order.
std::vector<std::filesystem::path> qt_module_places();

struct LoadedKit {
    std::unique_ptr<Kit> kit;  // nullptr when the module is absent or does not load
    std::string error;         // why it is not loaded
};

// Loads the first module found and makes its kit (which creates the application
// object). argc must outlive the kit. The module stays loaded until the process ends.
LoadedKit load_qt_kit(int& argc, char** argv);

}  // namespace velta
