// The whole value of an array that is streamed, for the hosts that pass a
// reply on in one message (the headless test host): the pieces are collected
// as they are written, and `done` gets the array, or the error that ended it.
#pragma once

#include <functional>
#include <memory>

#include "ipc/invoke.hpp"

namespace papyra::ipc {

void collect_streamed_array(std::shared_ptr<PieceStream> stream, std::function<void(InvokeReply)> done);

}  // namespace papyra::ipc
