// The entry of the Qt backend built as a module (velta-qt.so) that the program loads at
// run time, so that a terminal session never maps a GUI library. The module takes the
// program's own routines from the executable that loads it; only this entry is exported.
#include "platform/qt/qt_kit.hpp"

extern "C" __attribute__((visibility("default"))) velta::Kit* velta_create_qt_kit(int* argc, char** argv) {
    return new velta::QtKit(*argc, argv);
}
