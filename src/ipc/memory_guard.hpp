// Answering a call can take more memory than the machine has to give (a huge
// result set, a huge reply to encode). That must fail the one call, not end
// the program with the saves still queued behind it.
#pragma once

#include <new>
#include <stdexcept>
#include <utility>

#include "ipc/invoke.hpp"

namespace papyra::ipc {

inline constexpr char kOutOfMemory[] = "not enough memory to answer the call";

// Runs `work`; false when it ran out of memory on the way.
template <class Work>
bool run_within_memory(Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {  // a size beyond what a container can hold
        return false;
    }
}

template <class Answer>
InvokeReply answer_within_memory(Answer&& answer) {
    InvokeReply reply;
    if (!run_within_memory([&] { reply = std::forward<Answer>(answer)(); })) return reply_error(kOutOfMemory);
    return reply;
}

}  // namespace papyra::ipc
