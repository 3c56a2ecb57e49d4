/*
 * Holds the one run_state object and reads the station prefix from the environment.
 */
#include "apps/menu/program_state.h"

#include <cstdlib>

run_state run;

std::string run_station_prefix() {
    const char* station = std::getenv("ZNSTN");
    std::string s = station != nullptr ? station : "";
    return s.substr(0, 3);
}
