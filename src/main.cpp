#include "lib/run.hpp"

int main() { papyra::run(papyra::update::settings_of_this_build()); }
