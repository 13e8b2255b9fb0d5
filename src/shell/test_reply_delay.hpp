// Test builds only: holds back the replies of the SQL service's writes, so a
// journey can act out a slow disk (the write itself runs at once, in order;
// only the page learns of it late). The shipped program never delays.
#pragma once

#include <string_view>

namespace papyra::shell {

// Milliseconds to hold the reply of this command back; 0 for no delay.
unsigned test_reply_delay_ms(std::string_view command_key);

}  // namespace papyra::shell
