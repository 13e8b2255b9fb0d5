// A web process that ends under the page (a crash, the memory limit, a
// kill) is replaced: the interface loads again in a new one, as at a fresh
// start. What the dead page had asked for is answered into nothing or
// dropped, never handed to the new page. A page that dies again at once is
// not restarted in a loop: the failure is shown and the program ends.
#pragma once

#include "shell/shell_state.hpp"

namespace papyra::shell {

void replace_ended_page_process(Application::State& state);

}  // namespace papyra::shell
