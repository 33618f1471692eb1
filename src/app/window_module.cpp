/*
 * Loads the window kit with real windows at run time: qt_module_places lists the build-tree place,
 * then the installed one, both beside the executable. load_qt_kit tries them in order, and the
 * first regular file found ends the search whether or not it loads. Failures come back as text in
 * LoadedKit.error, not as exceptions.
 */
#include "app/window_module.hpp"

#include <dlfcn.h>

#include <system_error>

namespace velta {

namespace fs = std::filesystem;

std::vector<fs::path> qt_module_places() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without the executable's path there is nowhere to look, so load_qt_kit reports the module as
    // not found and names no places.
    if (ec) return {};
    const fs::path dir = exe.parent_path();
    return {dir / QT_MODULE_NAME, dir.parent_path() / VELTA_INSTALL_LIBDIR / "velta" / QT_MODULE_NAME};
}

LoadedKit load_qt_kit(int& argc, char** argv) {
    LoadedKit out;
    std::error_code ec;
    for (const fs::path& place : qt_module_places()) {
        // A failed check leaves ec set and counts as absent, so a broken build-tree module hides
        // an installed one.
        if (!fs::is_regular_file(place, ec)) continue;
        // Never unloaded: Qt keeps state of its own until the process ends.
        void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            out.error = "cannot load " + place.string() + ": " + (why ? why : "unknown error");
            return out;
        }
        using Create = Kit* (*)(int*, char**);
        auto create = reinterpret_cast<Create>(::dlsym(handle, "velta_create_qt_kit"));
        if (!create) {
            out.error = place.string() + " is not a VELTA window module";
            return out;
        }
        // The kit gets argc by address, so argc must outlive it.
        out.kit.reset(create(&argc, argv));
        return out;
    }
    out.error = std::string("the window module ") + QT_MODULE_NAME + " was not found (looked for";
    for (const fs::path& place : qt_module_places()) out.error += " " + place.string();
    out.error += ")";
    return out;
}

}  // namespace velta
