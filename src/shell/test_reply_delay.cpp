/*
 * Reads the delay from the environment on each call; text that does not start with a number, or
 * overflows unsigned, gives 0, while "250ms" gives 250.
 */
#include "shell/test_reply_delay.hpp"

#if PAPYRA_AUTOMATION
#include <charconv>
#include <cstdlib>
#include <cstring>
#endif

namespace papyra::shell {

unsigned test_reply_delay_ms([[maybe_unused]] std::string_view command_key) {
#if PAPYRA_AUTOMATION
    if (command_key != "plugin:sql|execute") return 0;
    const char* text = std::getenv("PAPYRA_TEST_SQL_WRITE_REPLY_DELAY_MS");
    unsigned delay = 0;
    if (text == nullptr || std::from_chars(text, text + std::strlen(text), delay).ec != std::errc{}) return 0;
    return delay;
#else
    return 0;
#endif
}

}  // namespace papyra::shell
