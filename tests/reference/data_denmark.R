# The Danish money-demand data that R's urca package ships (Johansen and Juselius,
# quarterly 1974:1 to 1987:3): one line per quarter, the five series LRM LRY LPY IBO
# IDE with 17 significant digits, so that nothing is lost on the way to data_sample.f90.
# Run by data_sample.sh.
library(urca)
data(denmark)
stopifnot(nrow(denmark) == 55, as.character(denmark$ENTRY[1]) == "1974:01")
cat(sprintf("%.17g %.17g %.17g %.17g %.17g\n", denmark$LRM, denmark$LRY, denmark$LPY, denmark$IBO,
            denmark$IDE), sep = "")
