# How much of a core each test keeps busy, for CTest's scheduling. Most
# suites spend much of their time waiting (on a browser, a desktop, a socket,
# a timer), so scripts/test runs CTest with more tests at once than there are
# cores: HMI_TEST_SLOTS_PER_CORE slots for each core (ctest -j). A test takes
# as many slots (its PROCESSORS) as the share of a core it keeps busy, so the
# tests running at any moment ask for no more than the cores can give, and a
# suite that computes is not slowed by others crowding its core.
#
# The shares come from the CPU time of each suite over its time alone:
#   WAITS      a quarter of a core or less (one slot, CTest's default):
#              the GoogleTest suites, which end in moments or wait on their
#              sockets and child processes, and the shell tests that mostly
#              wait on the program
#   HALF_CORE  the designer's suites in Chromium, whose page idles between
#              steps
#   CORE       WebKitGTK and the runtime page (Chromium drawing the page
#              throughout), the fuzzer, the benchmarks' short runs
#   TWO_CORES  suites that run worker threads or a browser flat out beside
#              their own work (Vitest, some benchmarks); on a machine of
#              fewer cores CTest gives them all it has
set(HMI_TEST_SLOTS_PER_CORE 4)

# CTest starts the tests that took longest last time first, so that none of
# them is left to run alone at the end. A run with no times from an earlier
# one (a fresh build folder, as in CI) goes by COST instead: the suites that
# take a minute or more alone say so with hmi_set_test_cost.

# hmi_set_test_cost(SECONDS name...)
# The seconds the tests named take when run alone, roughly.
function(hmi_set_test_cost seconds)
  set_tests_properties(${ARGN} PROPERTIES COST ${seconds})
endfunction()

# hmi_set_test_load(LOAD name...)
# Gives the tests named the slots of LOAD (one of the loads above).
function(hmi_set_test_load load)
  if(load STREQUAL "WAITS")
    math(EXPR slots "${HMI_TEST_SLOTS_PER_CORE} / 4")
  elseif(load STREQUAL "HALF_CORE")
    math(EXPR slots "${HMI_TEST_SLOTS_PER_CORE} / 2")
  elseif(load STREQUAL "CORE")
    set(slots ${HMI_TEST_SLOTS_PER_CORE})
  elseif(load STREQUAL "TWO_CORES")
    math(EXPR slots "${HMI_TEST_SLOTS_PER_CORE} * 2")
  else()
    message(FATAL_ERROR "hmi_set_test_load: unknown load ${load}")
  endif()
  set_tests_properties(${ARGN} PROPERTIES PROCESSORS ${slots})
endfunction()
