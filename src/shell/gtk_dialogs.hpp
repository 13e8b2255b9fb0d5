// The dialog service's dialogs on GTK: GtkMessageDialog for messages and
// confirmations, GtkFileChooserNative for choosing files and folders. Each
// is modal to the window "main" when it exists (parentless before), shown
// without a nested loop, and answered from its "response" signal, so the
// window keeps drawing while the user decides.
#pragma once

#include "services/dialog/native_dialogs.hpp"

namespace papyra::shell {

class GtkDialogs final : public services::NativeDialogs {
public:
    void show_message(services::MessageRequest request, MessageDone done) override;
    void choose_files(services::FileRequest request, FilesDone done) override;
};

}  // namespace papyra::shell
