// Test build only: the dialog service's answers taken from a list prepared
// by a test instead of a person, one per dialog in the order they are asked:
// [{"open": ["/a.md"]}, {"message": "删除"}, {"save": null}]. "open" takes a
// path, a list of paths or null (cancelled); "save" a path or null;
// "message" the label of the button to press. A dialog that finds no answer,
// or one for another kind of dialog, fails the call with a text that says so.
#pragma once

#if PAPYRA_AUTOMATION

#include <deque>
#include <filesystem>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/dialog/native_dialogs.hpp"

namespace papyra::shell {

class PresetDialogs final : public services::NativeDialogs {
public:
    static Result<std::unique_ptr<PresetDialogs>> from_file(const std::filesystem::path& file);

    void show_message(services::MessageRequest request, MessageDone done) override;
    void choose_files(services::FileRequest request, FilesDone done) override;

private:
    explicit PresetDialogs(std::deque<nlohmann::json> answers);
    Result<nlohmann::json> next(std::string_view kind);

    std::deque<nlohmann::json> answers_;
};

}  // namespace papyra::shell

#endif
