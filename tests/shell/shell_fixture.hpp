// A session over a scripted console kit with its own work directory, for the shell's
// dialogs and windows. The kit also counts windows so tests can see what stays open.
#pragma once

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/paths.hpp"
#include "core/session.hpp"
#include "platform/console/console_kit.hpp"
#include "../support/run_velta.hpp"

namespace velta::testing {

class InspectKit : public ConsoleKit {
public:
    using ConsoleKit::ConsoleKit;
    WindowId create_window(const std::string& title, double x, double y, double w, double h,
                           WindowPurpose purpose = WindowPurpose::drawing) override {
        ++created;
        last = ConsoleKit::create_window(title, x, y, w, h, purpose);
        return last;
    }
    void DESTROY_WINDOW(WindowId w) override {
        if (WINDOW_EXISTS(w)) ++destroyed;
        ConsoleKit::DESTROY_WINDOW(w);
    }
    int live(const std::string& title) const {
        return static_cast<int>(std::count_if(windows_.begin(), windows_.end(),
                                              [&](const auto& w) { return w.second.title == title; }));
    }
    int created = 0, destroyed = 0;
    WindowId last = 0;
};

struct ShellFixture {
    std::istringstream in;
    std::ostringstream out, err;
    InspectKit kit{in, out, err, true};
    Session s{kit};
    std::filesystem::path dir = fresh_dir("shell");

    explicit ShellFixture(const std::string& input = "") : in(input) {
        s.initialise_data_set();
        s.DUMP_DIR = dir.string();
        kit.set_work_dir(s.DUMP_DIR);
    }
    // New answers for the next dialogs; the transcript starts afresh.
    void answer(const std::string& input) {
        in.clear();
        in.str(input);
        out.str("");
    }
    // How many times a dialog or window titled `title` appeared in the transcript.
    int shown(const std::string& title) const {
        const std::string t = out.str();
        int n = 0;
        for (std::size_t p = 0; (p = t.find('"' + title + '"', p)) != std::string::npos; ++p) ++n;
        return n;
    }
    // Sets the calendar without the start-up dialog.
    void calendar(int freq, int year, int period) {
        s.FREQ = freq;
        s.START_YEAR = year;
        s.START_PERIOD = period;
    }
};

}  // namespace velta::testing
