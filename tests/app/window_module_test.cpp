// The window module: the velta executable links no Qt library; real windows come from
// velta-qt.so, loaded only when they are used, and asked for without a display or
// without the module, --gui says why and ends with status 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "app/window_module.hpp"
#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::fresh_dir;
using testing::slurp;

struct Outcome {
    int status;
    std::string err;
};

// `binary` with `args` in a fresh directory, the environment changed by `env`
// (assignments or `-u NAME`), standard input empty.
Outcome run(const fs::path& binary, const std::string& args, const std::string& env) {
    const fs::path dir = fresh_dir("module");
    const std::string cmd = "cd '" + dir.string() + "' && env " + env + " XDG_CACHE_HOME='" + dir.string() +
                            "/cache' '" + binary.string() + "' " + args + " </dev/null >out.txt 2>err.txt";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir / "err.txt")};
}

const std::string NO_DISPLAY = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

TEST(WindowModule, TheProgramLinksNoQtLibrary) {
    std::FILE* p = ::popen(("ldd '" + std::string(VELTA_BINARY) + "'").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string libs;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) libs += buf;
    ASSERT_EQ(::pclose(p), 0) << libs;
    EXPECT_NE(libs.find("libc.so"), std::string::npos) << libs;
    EXPECT_EQ(libs.find("Qt"), std::string::npos) << libs;
}

TEST(WindowModule, GuiWithoutADisplaySaysSoAndEndsWithStatus2) {
    const Outcome r = run(VELTA_BINARY, "--gui", NO_DISPLAY);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("velta: "), std::string::npos) << r.err;
#ifdef VELTA_QT_MODULE
    EXPECT_NE(r.err.find("--gui needs a display"), std::string::npos) << r.err;
#endif
}

TEST(WindowModule, ATerminalRunWithoutTheModuleNeedsNone) {
    // The executable alone, where no module lies beside it or in a library directory.
    const fs::path alone = fresh_dir("module-alone") / "bin" / "velta";
    fs::create_directories(alone.parent_path());
    fs::copy_file(VELTA_BINARY, alone);
    const Outcome gui = run(alone, "--gui", "QT_QPA_PLATFORM=offscreen");
    EXPECT_EQ(gui.status, 2);
#ifdef VELTA_QT_MODULE
    EXPECT_NE(gui.err.find("the window module velta-qt.so was not found (looked for " +
                           (alone.parent_path() / "velta-qt.so").string()),
              std::string::npos)
        << gui.err;
#endif
    const Outcome console = run(alone, "--console", "QT_QPA_PLATFORM=offscreen");
    EXPECT_EQ(console.status, 3) << console.err;  // input ended at the first dialog
    EXPECT_EQ(console.err.find("module"), std::string::npos) << console.err;
}

TEST(WindowModule, ItIsLookedForBesideTheExecutableThenInTheInstalledLibraryDirectory) {
    const auto places = qt_module_places();
    ASSERT_EQ(places.size(), 2u);
    const fs::path exe_dir = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(places[0], exe_dir / "velta-qt.so");
    EXPECT_EQ(places[1], exe_dir.parent_path() / VELTA_INSTALL_LIBDIR / "velta" / "velta-qt.so");
}

#ifdef VELTA_QT_MODULE
TEST(WindowModule, TheModuleLoadsAndMakesARealKit) {
    // This test program lies beside the module in the build tree, as velta does.
    ASSERT_TRUE(fs::exists(VELTA_QT_MODULE));
    ASSERT_EQ(fs::path(VELTA_QT_MODULE), qt_module_places().front());
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "velta";
    static char* argv[] = {name, nullptr};
    LoadedKit loaded = load_qt_kit(argc, argv);
    ASSERT_TRUE(loaded.kit) << loaded.error;
    const WindowId w = loaded.kit->create_window("a window of the module", 0.1, 0.1, 0.5, 0.5);
    EXPECT_TRUE(loaded.kit->WINDOW_EXISTS(w));
    loaded.kit->DESTROY_WINDOW(w);
    EXPECT_FALSE(loaded.kit->WINDOW_EXISTS(w));
    loaded.kit.reset();
}
#endif

}  // namespace
}  // namespace velta
