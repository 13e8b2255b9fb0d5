// The one window as the window service drives it: plain commands in, one
// answer out through a completion callback. The window shell implements it
// on its toplevel, on the thread that owns the window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "core/result.hpp"

namespace papyra::services {

enum class SizeUnit { Logical, Physical };

struct WindowSize {
    double width = 0;
    double height = 0;
    SizeUnit unit = SizeUnit::Logical;
};

struct SetDecorations {
    bool value = true;
};
struct SetResizable {
    bool value = true;
};
struct SetMinSize {
    std::optional<WindowSize> value;  // absent: no minimum
};
struct SetMaxSize {
    std::optional<WindowSize> value;  // absent: no maximum
};
struct SetSize {
    WindowSize value;
};
struct Center {};
struct Maximize {};

enum class WindowQuery {
    InnerSize,
    OuterSize,
    InnerPosition,
    OuterPosition,
    IsMaximized,
    IsFullscreen,
    IsMinimized,
    IsFocused,
    IsDecorated,
    IsResizable,
    IsVisible,
    Title,
    ScaleFactor,
    Theme,
};

using WindowCommand =
    std::variant<SetDecorations, SetResizable, SetMinSize, SetMaxSize, SetSize, Center, Maximize, WindowQuery>;

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
enum class WindowTheme { Light, Dark };

// Nothing for a set-up command; the queried value for a query.
using WindowAnswer =
    std::variant<std::monostate, bool, double, std::string, PhysicalSize, PhysicalPosition, WindowTheme>;

class WindowControl {
public:
    using Done = std::function<void(Result<WindowAnswer>)>;

    virtual ~WindowControl() = default;

    // Calls `done` exactly once, possibly later and from another thread.
    virtual void perform(WindowCommand command, Done done) = 0;
};

}  // namespace papyra::services
