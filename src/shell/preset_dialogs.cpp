/*
 * Replays dialog answers from a JSON file. The whole list is checked while loading, so the later
 * steps read keys and values without testing their types again. Each dialog then takes the front
 * entry, and its callback runs before the call returns, with either the answer or an error.
 */
#include "shell/preset_dialogs.hpp"

#if PAPYRA_AUTOMATION

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace papyra::shell {
namespace {

using nlohmann::json;

bool is_answer(const json& entry) {
    // Exactly one key, so that begin() below is the whole answer: {"open": null, "save": null} is
    // refused.
    if (!entry.is_object() || entry.size() != 1) return false;
    // The object's own iterator: the proxy that items() gives would be gone
    // before its key and value are read.
    const std::string& kind = entry.begin().key();
    const json& value = entry.begin().value();
    if (kind == "message") return value.is_string();
    if (kind == "save") return value.is_null() || value.is_string();
    if (kind != "open") return false;
    if (value.is_null() || value.is_string()) return true;
    if (!value.is_array()) return false;
    for (const auto& path : value) {
        if (!path.is_string()) return false;
    }
    return true;
}

// Without confirm buttons any label counts as Ok. With them the label must match one exactly; if
// both carry the same text, Ok wins.
Result<services::MessageChoice> press(const services::MessageRequest& request, const std::string& label) {
    if (!request.confirm) return services::MessageChoice::Ok;
    if (label == request.confirm->ok) return services::MessageChoice::Ok;
    if (label == request.confirm->cancel) return services::MessageChoice::Cancel;
    return make_error("preset dialog answer \"" + label + "\" is no button of the message \"" + request.message + "\"");
}

// Null yields an empty list, a single string a list of one.
std::vector<std::filesystem::path> paths_of(const json& value) {
    std::vector<std::filesystem::path> paths;
    if (value.is_string()) paths.emplace_back(value.get<std::string>());
    if (value.is_array()) {
        for (const auto& path : value) paths.emplace_back(path.get<std::string>());
    }
    return paths;
}

}  // namespace

Result<std::unique_ptr<PresetDialogs>> PresetDialogs::from_file(const std::filesystem::path& file) {
    std::ifstream stream(file);
    if (!stream) return make_error("cannot read " + file.string());
    // With exceptions off, malformed text gives a discarded value, which is no array, so it ends
    // in the same error as a wrong top-level type.
    const auto list = json::parse(stream, nullptr, false);
    if (!list.is_array()) return make_error(file.string() + " must hold a JSON list of answers");
    std::deque<json> answers;
    for (const auto& entry : list) {
        if (!is_answer(entry)) return make_error(file.string() + ": not a dialog answer: " + entry.dump());
        answers.push_back(entry);
    }
    // The constructor is private, out of reach of make_unique.
    return std::unique_ptr<PresetDialogs>(new PresetDialogs(std::move(answers)));
}

PresetDialogs::PresetDialogs(std::deque<json> answers) : answers_(std::move(answers)) {}

// Takes the front entry off the list even when its kind is wrong. With a "save" entry in front,
// asking for "open" fails and uses it up, and the following dialog sees the entry after it.
Result<json> PresetDialogs::next(std::string_view kind) {
    if (answers_.empty()) return make_error("no preset dialog answer left for " + std::string(kind));
    auto entry = std::move(answers_.front());
    answers_.pop_front();
    // Both references point into the local entry, so what is returned must be a copy.
    const std::string& given_kind = entry.begin().key();
    const json& value = entry.begin().value();
    if (given_kind != kind)
        return make_error("the next preset dialog answer is for " + given_kind + ", not " + std::string(kind));
    return json(value);
}

void PresetDialogs::show_message(services::MessageRequest request, MessageDone done) {
    auto answer = next("message");
    if (!answer) return done(make_error(answer.error()));
    done(press(request, answer->get<std::string>()));
}

void PresetDialogs::choose_files(services::FileRequest request, FilesDone done) {
    // Every mode other than Save draws on the "open" answers.
    auto answer = next(request.mode == services::FileDialogMode::Save ? "save" : "open");
    if (!answer) return done(make_error(answer.error()));
    done(paths_of(*answer));
}

}  // namespace papyra::shell

#endif
