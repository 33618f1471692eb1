// The estimate at the optimum against the references' optima: the kit over TVP_FILTER
// as TVP_ESTIMATE runs it (MAXLIK, then NUM_HESSIAN at the solution).
#include <gtest/gtest.h>

#include "mlkit/mlkit.hpp"
#include "tvp/objective.hpp"
#include "tvp_fixture.hpp"

namespace velta {
namespace {

using testing::near_rel;
using testing::tvp_reference;
using testing::TvpFixture;

struct Optimum {
    const testing::TvpCase& c;
    double par_rel, f_abs;  // tolerances of the estimate and of F
};

// Start values are those of the reference script (the OLS start regression's).
const Optimum OPTIMA[] = {
    {testing::NILE, 1e-4, 1e-7},
    {testing::LLT, 1e-3, 1e-6},
    {testing::REG, 1e-3, 1e-6},
};

TEST(TvpEstimate, ReachesTheReferenceOptimum) {
    for (const Optimum& o : OPTIMA) {
        SCOPED_TRACE(o.c.name);
        TvpFixture f;
        const int npar = f.set_model(o.c);
        const int nfix = o.c.nfix();
        const auto ref = tvp_reference("tvp_statsmodels.txt", std::string(o.c.name) + " OPTIMUM");
        f.set_par(ref.values.at("START"));
        f.s.PASS_MODE() = 0;
        TvpObjective obj(nfix);
        double F = 0;
        mlkit::MAXLIK(f.s, mlkit::TVP_PROFILE, obj, f.st().TVP_PAR.view(), npar, F, npar - nfix);
        for (int i = 1; i <= npar; ++i)
            EXPECT_TRUE(near_rel(f.st().TVP_PAR(i), ref.at("PARAMS", static_cast<std::size_t>(i - 1)), o.par_rel)) << i;
        EXPECT_NEAR(F, ref.at("F"), o.f_abs);
        const auto h = mlkit::NUM_HESSIAN(f.s, mlkit::TVP_PROFILE, obj, f.st().TVP_PAR.view(),
                                          mlkit::TVP_PROFILE.hessian_step, npar, f.st().HESSIAN.view(), F);
        EXPECT_FALSE(h.singular);
        for (int i = 1; i <= npar; ++i) EXPECT_GT(f.st().HESSIAN(i, i), 0.0) << i;
        EXPECT_NEAR(F, ref.at("F"), o.f_abs);
        EXPECT_TRUE(near_rel(f.st().s2, ref.at("S2"), 10 * o.par_rel));
        if (std::string(o.c.name) == "nile") {
            // The values the issue quotes: q = 0.1011371, s2 = 15135.603, F = 477.27302.
            EXPECT_TRUE(near_rel(f.st().TVP_PAR(1), 0.1011371, 1e-4));
            EXPECT_TRUE(near_rel(f.st().s2, 15135.603, 1e-4));
            EXPECT_NEAR(F, 477.27302, 5e-6);
            const auto r = tvp_reference("tvp_kalmanlike.txt", "nile OPTIMUM");
            EXPECT_TRUE(near_rel(f.st().TVP_PAR(1), r.at("PARAMS"), 1e-4));
        }
    }
}

}  // namespace
}  // namespace velta
