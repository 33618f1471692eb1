// A scripted session of the state-space menu through the velta binary: quarterly data
// read, a local-level model created by the set-up dialogs, the files read back and the
// visit carried to the estimation.
#include <gtest/gtest.h>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::fresh_dir;
using testing::run_velta;
using testing::slurp;
using testing::without_cr;

TEST(StateSpaceSession, ALocalLevelModelCreatedByDialogsReachesTheEstimation) {
    const std::string script = "\n4\n195901\n20\n3\n" + std::string(VELTA_TEST_DIR) + "/fixtures/regression/macro.dat\n"
                               "40\n"
                               "2\n"                       // create the files with the dialogs
                               "1\n1\n0\n"                 // N, M, Q
                               "196001\n200804\n"          // the sample
                               "REALCONS\n"
                               "1\n0\n0\n"                 // Z
                               "\n0\n"                     // D (1 by 0)
                               "1\n0\n"                    // T
                               "\n0\n"                     // R (1 by 0)
                               "0.5\n1\n1 1\n"             // Q, its element maximized
                               "2\n1\n1 1\n"               // W, its element maximized
                               "\n0\n0\n"                  // X (0 by 1)
                               "2\n\n2\n\n"                  // no states saved, no errors stored
                               "Kalman\n"                  // the menu again, by its path
                               "!cancel\n"
                               "quit\n";
    auto r = run_velta(fresh_dir("e2e-kal"), script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const fs::path golden = fs::path(VELTA_TEST_DIR) / "fixtures/statespace/local_level";
    for (const char* name : {"SET.KAL", "Z.KAL", "D.KAL", "T.KAL", "R.KAL", "Q.KAL", "W.KAL", "X.KAL"})
        EXPECT_EQ(slurp(r.work_dir / name), slurp(golden / name)) << name;
    EXPECT_TRUE(fs::exists(r.work_dir / "TEMPREG.1"));
    EXPECT_TRUE(fs::exists(r.work_dir / "TEMPREG.2"));
    EXPECT_NE(without_cr(slurp(r.dir / "velta.out"))
                  .find(" GENERAL KALMAN FILTER\n"
                        " DATA PERIOD FOR ESTIMATION IS 196001 TO 200804\n"
                        " THE MEASURED VARIABLES ARE (Y VECTOR) \n"
                        " REALCONS\n"
                        " THERE MAY BE A FIRST ORDER GARCH PROCESS\n"),
              std::string::npos);
    // Back at the main menu after the visit; the second visit is cancelled at once.
    EXPECT_EQ(testing::count_of(r.out, "--- dialog \"DO YOU HAVE THE NECESSARY FILES SET UP IN "), 2);
    EXPECT_EQ(r.out.find("OOOOOPS"), std::string::npos);
}

}  // namespace
}  // namespace velta
