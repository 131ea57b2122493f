// One probe of layers-upward-include-test: the header its target names
// (see CMakeLists.txt beside this file), and nothing else.
#include HMI_LAYER_PROBE_HEADER
