// Writing data files (option 7 of the data module): the "WRITE DATA" menu, the three
// layouts that the readers take back (by observation "velta.obs", by variable
// "velta.var", sequential "VELTA.DAT") over a window of observations, and the QVF file
// of one variable, made in the current directory. Cancel in a chooser writes nothing;
// a file that fails to open or to write is said so, never reported as written.
#pragma once

#include <filesystem>
#include <string>

#include <vector>

#include "core/records.hpp"
#include "core/session.hpp"
#include "shell/data_main.hpp"

namespace velta {

// The menu: by observations, by variable, sequential (the default), QVF files, or
// return. It comes back after the QVF loop; a layout file ends the command.
void WRITE_DATA(Session& s);

// Why a window of observations cannot be written or drawn ("" when it can): it must
// run forwards and lie within observations 1 to 2000.
std::string window_outside_data(ObsWindow w);

// The QVF file name of a variable: its 8-character name with the trailing blanks, then
// ".QVF". Empty when the name would leave the current directory or is blank.
std::string qvf_file_name(const VarName& name);

// Writes the records to an open file and closes it; false when any write or the close
// failed (disk full, a device that refuses data).
bool put_records(RecordFile& f, const std::vector<std::string>& records);

// Writes the QVF file of column `col` into `dir` through `f`; false when it cannot be
// opened (f.open_error() says why) or written whole.
bool write_qvf_file(Session& s, int col, const std::filesystem::path& dir, RecordFile& f);

}  // namespace velta
