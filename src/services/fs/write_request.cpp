/*
 * Decodes a write call into one WriteRequest, whichever of two forms it came in. A "path" header
 * selects the byte channel, where path and options come from headers and the data is the body;
 * otherwise all three come from the JSON arguments. Both forms share write_options, so defaults
 * and type errors are the same. The path leaves here unchecked.
 */
#include "services/fs/write_request.hpp"

#include <cstdint>
#include <utility>

#include "core/percent_decoding.hpp"
#include "ipc/call_arguments.hpp"
#include "ipc/json_depth.hpp"
#include "services/optional_arguments.hpp"

namespace papyra::services::fs {
namespace {

using nlohmann::json;

Error invalid_argument(std::string_view key, std::string_view expected) {
    return make_error(ipc::invalid_argument(key, expected));
}

Result<std::string> percent_decoded(const std::string& text) {
    auto plain = percent_decode(text);
    if (!plain) return invalid_argument("path", "a URI-encoded path");
    return std::move(*plain);
}

// Options left out, or given as null, default to append false and create true, so an empty object
// is a plain write.
Result<WriteOptions> write_options(const json& options) {
    if (!options.is_object()) return invalid_argument("options", "an object");
    const auto append = optional_bool(options, "append", false);
    if (!append) return make_error(append.error());
    const auto create = optional_bool(options, "create", true);
    if (!create) return make_error(create.error());
    return WriteOptions{*append, *create};
}

Result<WriteRequest> from_byte_channel(ipc::InvokeRequest& request, const std::string& encoded_path) {
    auto path = percent_decoded(encoded_path);
    if (!path) return make_error(path.error());
    // A missing header and the JSON text null both end up as an empty object, which gives the
    // defaults.
    auto options = json::object();
    if (const auto header = request.headers.find("options"); header != request.headers.end()) {
        auto given = ipc::parse_depth_limited(header->second);
        if (!given) return invalid_argument("options", "JSON options");
        if (given->too_deep) return make_error(ipc::too_deep_message());
        options = given->value.is_null() ? json::object() : std::move(given->value);
    }
    auto parsed = write_options(options);
    if (!parsed) return make_error(parsed.error());
    // The body is moved out only after path and options have parsed, so a rejected request keeps
    // its body.
    return WriteRequest{std::move(*path), std::move(request.body), *parsed};
}

Result<ipc::Bytes> data_argument(const json& args) {
    const auto data = args.find("data");
    // Text is taken byte for byte as its UTF-8 form, so "é" gives two bytes.
    if (data != args.end() && data->is_string()) {
        const auto& text = data->get_ref<const std::string&>();
        return ipc::Bytes(text.begin(), text.end());
    }
    if (data == args.end() || !data->is_array()) return invalid_argument("data", "text or an array of bytes");
    ipc::Bytes bytes;
    bytes.reserve(data->size());
    for (const auto& value : *data) {
        // Fractions, and floats such as 1.0, are no integers here and are refused. An unsigned
        // value too large for int64_t converts to a negative one, so the first comparison refuses
        // it as well. What passes is 0 to 255 and fits the uint8_t below.
        if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 255) {
            return invalid_argument("data", "text or an array of bytes");
        }
        bytes.push_back(value.get<std::uint8_t>());
    }
    return bytes;
}

Result<WriteRequest> from_json(const json& args) {
    const auto* path = ipc::string_argument(args, "path");
    if (path == nullptr) return invalid_argument("path", "a path");
    auto data = data_argument(args);
    if (!data) return make_error(data.error());
    const auto* options = given_member(args, "options");
    auto parsed = write_options(options == nullptr ? json::object() : *options);
    if (!parsed) return make_error(parsed.error());
    return WriteRequest{*path, std::move(*data), *parsed};
}

}  // namespace

Result<WriteRequest> decode_write_request(ipc::InvokeRequest& request) {
    // The header's presence alone decides: if its path fails to decode, the call fails and the
    // JSON arguments are not tried.
    if (const auto path = request.headers.find("path"); path != request.headers.end()) {
        return from_byte_channel(request, path->second);
    }
    return from_json(request.args);
}

}  // namespace papyra::services::fs
