// A state-space model as its eight set-up files define it, parsed once per visit of the
// menu command. The files themselves are read and written only by setup_files.cpp; the
// entry, the start values and the per-period loaders work on this parsed form, so a
// likelihood evaluation never touches a file.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/fixed_text.hpp"
#include "core/session.hpp"

namespace velta {

// The title of the module's dialogs and messages.
inline constexpr std::string_view KAL_TITLE = "GENERAL KALMAN FILTER";

// Limits of a model that can be estimated through to its final pass.
inline constexpr int KAL_MAX_OBSERVED = 30;   // N
inline constexpr int KAL_MAX_STATES = 30;     // M (filtered states are kept in records of 30)
inline constexpr int KAL_MAX_EXOGENOUS = 30;  // NX
inline constexpr int KAL_MAX_PAR = 40;        // elements to be maximized over all seven files
inline constexpr int KAL_MAX_VAR_ELEMENTS = 40;  // elements set as variables in Z or X

// The seven matrix files. The enumerator order is the order of the first-read switches
// (Z, D, T, R, Q, W), with X last.
enum class KalFile { Z, D, T, R, Q, W, X };
inline constexpr int KAL_FILES = 7;
inline constexpr std::size_t index_of(KalFile f) { return static_cast<std::size_t>(f); }

// Order in which the free parameters are numbered (and the loaders consume them).
inline constexpr std::array<KalFile, KAL_FILES> PARAMETER_ORDER = {KalFile::D, KalFile::T, KalFile::R, KalFile::Q,
                                                                   KalFile::W, KalFile::Z, KalFile::X};
// Order in which the set-up dialogs create the files.
inline constexpr std::array<KalFile, KAL_FILES> CREATION_ORDER = {KalFile::Z, KalFile::D, KalFile::T, KalFile::R,
                                                                  KalFile::Q, KalFile::W, KalFile::X};

inline constexpr std::string_view SET_KAL = "SET.KAL";
std::string_view kal_file_name(KalFile f);  // "Z.KAL" ...
char kal_letter(KalFile f);                 // 'Z' ...
bool kal_has_variables(KalFile f);          // Z and X
// Rows and columns of a matrix for a model of N observed, M state and NX exogenous variables.
int kal_rows(KalFile f, int N, int M, int NX);
int kal_cols(KalFile f, int N, int M, int NX);

// Header titles as the dialogs write them (readers keep whatever the file holds).
inline constexpr std::string_view MAX_TITLE_Z = "  PARAMETERS TO BE MAXIMIZED";
inline constexpr std::string_view MAX_TITLE = "   PARAMETERS TO BE MAXIMIZED";
inline constexpr std::string_view VAR_TITLE = "    ELEMENTS TO BE SET AS VARIABLES";
inline std::string_view max_title(KalFile f) { return f == KalFile::Z ? MAX_TITLE_Z : MAX_TITLE; }

struct KalPosition {
    int row = 0, col = 0;
    bool operator==(const KalPosition&) const = default;
};

struct KalVariableElement {
    KalPosition at;
    VarName name;
    int column = 0;  // data column of the name, found when the set-up is checked
    int record = 0;  // where the file lists it
};

// One matrix file: the constant values (rows x cols, by columns), the maximized list
// and, for Z and X, the variables list, each with the title of its header.
struct KalMatrixSetup {
    int rows = 0, cols = 0;
    std::vector<double> values;
    FixedText<40> max_title;
    std::vector<KalPosition> maximized;
    FixedText<40> var_title;
    std::vector<KalVariableElement> variables;

    double value(int i, int j) const { return values[static_cast<std::size_t>((i - 1) + (j - 1) * rows)]; }
    double& value(int i, int j) { return values[static_cast<std::size_t>((i - 1) + (j - 1) * rows)]; }
};

// "SET.KAL".
struct SetKal {
    int first_date = 0, last_date = 0;  // date codes as written
    int N = 0, M = 0, NX = 0;
    std::vector<VarName> observed;
    bool flag_read = false;  // a missing or unreadable flag record counts as flag 0
    int flag = 0;            // 1 the GARCH option; above 1 squared errors only
    std::vector<VarName> garch_names;  // flag 1 only
    // Where the records lie (blank records and rows spanning lines move them).
    int dates_record = 0, flag_record = 0;
    std::vector<int> garch_name_records;
};

struct KalSetup {
    SetKal set;
    std::array<KalMatrixSetup, KAL_FILES> matrices;
    KalMatrixSetup& operator[](KalFile f) { return matrices[index_of(f)]; }
    const KalMatrixSetup& operator[](KalFile f) const { return matrices[index_of(f)]; }
};

}  // namespace velta
