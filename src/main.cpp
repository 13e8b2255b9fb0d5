#include "lib/run.hpp"

int main() { papyra::run(); }
