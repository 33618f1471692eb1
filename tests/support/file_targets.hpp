// A print job's file rules for tests of a kit alone: every name is taken, and the file
// is written through the program's one way of opening files for writing.
#pragma once

#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/kit.hpp"

namespace velta::testing {

struct TakeEveryFile final : FileTargets {
    std::vector<std::string> asked;  // every name may_write was asked about
    bool may_write(const std::string& path) override {
        asked.push_back(path);
        return true;
    }
    bool write(const std::string& path, const std::string& bytes) override {
        OpenError error = OpenError::none;
        return write_whole_file(path, bytes, {.regular_only = true}, error);
    }
};

}  // namespace velta::testing
