/*
 * Turns a command name and its JSON arguments into the one WindowCommand variant that the window's
 * driver takes. The name picks the reader: a boolean, a size or an optional size is read from
 * "value", while center, maximize and the queries read nothing from the arguments. The outcome is
 * layered: an empty optional for an unknown name, an error inside it for a bad argument, otherwise
 * the command. A caller therefore has to test the optional before the result it holds.
 */
#include "services/window/window_commands.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "ipc/call_arguments.hpp"
#include "services/optional_arguments.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;

constexpr char kSizeExpected[] = "a size {\"Logical\": {width, height}} or {\"Physical\": {width, height}}";

struct NamedQuery {
    std::string_view name;
    WindowQuery query;
};

// The count is part of the type. If it were larger than the list, the spare entries would have an
// empty name and InnerSize as their query, and would match an empty command.
constexpr std::array<NamedQuery, 14> kQueries{{
    {"inner_size", WindowQuery::InnerSize},
    {"outer_size", WindowQuery::OuterSize},
    {"inner_position", WindowQuery::InnerPosition},
    {"outer_position", WindowQuery::OuterPosition},
    {"is_maximized", WindowQuery::IsMaximized},
    {"is_fullscreen", WindowQuery::IsFullscreen},
    {"is_minimized", WindowQuery::IsMinimized},
    {"is_focused", WindowQuery::IsFocused},
    {"is_decorated", WindowQuery::IsDecorated},
    {"is_resizable", WindowQuery::IsResizable},
    {"is_visible", WindowQuery::IsVisible},
    {"title", WindowQuery::Title},
    {"scale_factor", WindowQuery::ScaleFactor},
    {"theme", WindowQuery::Theme},
}};

// Zero and fractions pass, so 0 and 800.5 are both accepted; a missing, non-numeric or negative
// member gives nothing. The finiteness test is needed beside the sign test because NaN compares
// false with `< 0`.
std::optional<double> dimension(const json& size, const char* key) {
    const auto* value = given_member(size, key);
    if (value == nullptr || !value->is_number()) return std::nullopt;
    const double number = value->get<double>();
    if (!std::isfinite(number) || number < 0) return std::nullopt;
    return number;
}

// The single key is the unit: {"Physical": {"width": 800, "height": 600}} becomes WindowSize{800,
// 600, Physical}. Unit names match by exact case, and further members inside the inner object are
// ignored.
Result<WindowSize> window_size(const json* value) {
    // Exactly one member also makes begin() below valid to read; on an empty object it would be
    // the end iterator.
    if (value == nullptr || !value->is_object() || value->size() != 1)
        return make_error(ipc::invalid_argument("value", kSizeExpected));
    const auto entry = value->begin();
    const std::string unit_name = entry.key();
    const json& size = entry.value();
    SizeUnit unit = SizeUnit::Logical;
    if (unit_name == "Physical") {
        unit = SizeUnit::Physical;
    } else if (unit_name != "Logical") {
        return make_error(ipc::invalid_argument("value", kSizeExpected));
    }
    const auto width = dimension(size, "width");
    const auto height = dimension(size, "height");
    if (!width || !height) return make_error(ipc::invalid_argument("value", kSizeExpected));
    return WindowSize{*width, *height, unit};
}

// null (or no value) lifts the limit.
Result<std::optional<WindowSize>> size_limit(const json& args) {
    const auto* value = given_member(args, "value");
    // This is a success that holds "no limit", not an error; a value that is present but malformed
    // fails below instead.
    if (value == nullptr) return std::optional<WindowSize>();
    auto size = window_size(value);
    if (!size) return make_error(size.error());
    return std::optional<WindowSize>(*size);
}

Result<bool> flag(const json& args) {
    const auto* value = given_member(args, "value");
    if (value == nullptr || !value->is_boolean()) return make_error(ipc::invalid_argument("value", "true or false"));
    return value->get<bool>();
}

// Passes an error on unchanged or wraps the value in Command. Command is named by the caller
// because the value alone cannot tell the commands apart: SetMinSize and SetMaxSize both hold an
// optional size.
template <class Command, class Value>
Result<WindowCommand> command_from(Result<Value> value) {
    if (!value) return make_error(value.error());
    return WindowCommand(Command{std::move(value).value()});
}

}  // namespace

std::optional<Result<WindowCommand>> parse_window_command(std::string_view command, const json& args) {
    if (command == "set_decorations") return command_from<SetDecorations>(flag(args));
    if (command == "set_resizable") return command_from<SetResizable>(flag(args));
    if (command == "set_min_size") return command_from<SetMinSize>(size_limit(args));
    if (command == "set_max_size") return command_from<SetMaxSize>(size_limit(args));
    if (command == "set_size") return command_from<SetSize>(window_size(given_member(args, "value")));
    if (command == "center") return Result<WindowCommand>(Center{});
    if (command == "maximize") return Result<WindowCommand>(Maximize{});
    // A query travels as the enumerator itself, which is its own alternative of the variant, so no
    // wrapper struct is needed.
    for (const auto& [name, query] : kQueries) {
        if (command == name) return Result<WindowCommand>(query);
    }
    return std::nullopt;
}

}  // namespace papyra::services
