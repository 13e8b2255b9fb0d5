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

template <class Answer>
InvokeReply answer_within_memory(Answer&& answer) {
    try {
        return std::forward<Answer>(answer)();
    } catch (const std::bad_alloc&) {
        return reply_error(kOutOfMemory);
    } catch (const std::length_error&) {  // a size beyond what a container can hold
        return reply_error(kOutOfMemory);
    }
}

}  // namespace papyra::ipc
