#include "services/sql/sql_service.hpp"

#include <memory>
#include <string_view>
#include <utility>

#include <glib.h>

#include "context/app_context.hpp"
#include "core/percent_decoding.hpp"
#include "ipc/call_arguments.hpp"
#include "ipc/json_depth.hpp"
#include "ipc/memory_guard.hpp"
#include "platform/base_directory.hpp"
#include "services/sql/connection_worker.hpp"
#include "services/sql/database_file.hpp"
#include "services/sql/migration_runner.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;

using ipc::invalid_argument;
using ipc::string_argument;

std::string not_loaded(const std::string& url) { return "database " + url + " not loaded"; }

// A result this long has read most of a large database into the page cache,
// which the next listing would read again anyway.
constexpr std::size_t kLongResult = 4 * 1024 * 1024;

// Rows as an array of objects. A result longer than one piece is answered
// with its first piece, as a stream that the later pieces join while the
// statement still steps: the page parses the first rows while the last are
// read.
void answer_select(sql::Database& database, const std::string& query, const json& values,
                   const ipc::Responder& respond) {
    std::shared_ptr<ipc::PieceStream> stream;
    std::size_t streamed_size = 0;
    auto hand_over = [&](std::string piece) {
        streamed_size += piece.size();
        if (!stream) {
            stream = std::make_shared<ipc::PieceStream>();
            respond(ipc::JsonArrayStream{stream});
        }
        return stream->push(std::move(piece));
    };
    Result<ipc::JsonArrayText> rows = ipc::JsonArrayText{};
    const bool within_memory = ipc::run_within_memory([&] { rows = database.select_text(query, values, hand_over); });
    if (streamed_size + (rows ? rows->text_size() : 0) >= kLongResult) database.release_memory();

    if (!stream) {
        if (!within_memory) return respond(ipc::reply_error(ipc::kOutOfMemory));
        if (!rows) return respond(ipc::reply_error(rows.error()));
        return respond(std::move(rows).value());
    }
    if (!within_memory) return stream->fail(ipc::kOutOfMemory);
    if (!rows) return stream->fail(rows.error());
    // The rest, short of a piece, closes the stream.
    if (!rows->pieces.empty() && !ipc::run_within_memory([&] { stream->push(rows->joined()); }))
        return stream->fail(ipc::kOutOfMemory);
    stream->finish();
}

// [rows affected, last inserted row id].
ipc::InvokeReply execute_reply(sql::Database& database, const std::string& query, const json& values) {
    const auto outcome = database.execute(query, values);
    if (!outcome) return ipc::reply_error(outcome.error());
    return json::array({outcome->rows_affected, outcome->last_insert_id});
}

// A statement may come over the byte channel: "db", "query" and "values"
// (a JSON array) URI-encoded in the headers, and the body, UTF-8 text,
// bound after the values. A long text then travels as its bytes, not
// escaped inside a JSON message, and no JSON text of its length is parsed.
Result<json> byte_channel_arguments(ipc::InvokeRequest& request) {
    auto args = json::object();
    for (const std::string_view key : {"db", "query", "values"}) {
        const auto header = request.headers.find(std::string(key));
        if (header == request.headers.end()) continue;
        auto text = percent_decode(header->second);
        if (!text) return make_error(invalid_argument(key, "URI-encoded text"));
        if (key != "values") {
            args[std::string(key)] = std::move(*text);
            continue;
        }
        auto values = ipc::parse_depth_limited(*text);
        if (!values || !values->value.is_array()) return make_error(invalid_argument("values", "a JSON array"));
        if (values->too_deep) return make_error(ipc::too_deep_message());
        args["values"] = std::move(values->value);
    }
    const auto* body = reinterpret_cast<const char*>(request.body.data());
    if (!request.body.empty() && !g_utf8_validate_len(body, request.body.size(), nullptr))
        return make_error(invalid_argument("body", "UTF-8 text"));
    auto& values = args["values"];
    if (values.is_null()) values = json::array();
    values.push_back(std::string(body, request.body.size()));
    request.body = {};
    return args;
}

}  // namespace

SqlService::SqlService(MigrationMap migrations) : pending_migrations_(std::move(migrations)) {}

SqlService::~SqlService() = default;

Result<void> SqlService::setup(const ipc::ServiceEnvironment& environment) {
    config_folder_ = environment.directories.resolve(platform::BaseDirectory::AppConfig);
    const auto& plugins = environment.context.settings.plugin_settings;
    const auto settings = plugins.find("sql");
    if (settings == plugins.end()) return {};
    const auto preload = settings->find("preload");
    if (preload == settings->end()) return {};
    if (!preload->is_array()) return make_error("the sql preload setting must be a list of database URLs");
    for (const auto& url : *preload) {
        if (!url.is_string()) return make_error("the sql preload setting must be a list of database URLs");
        if (auto loaded = load(url.get<std::string>()); !loaded) return loaded;
    }
    return {};
}

Result<void> SqlService::load(const std::string& url) {
    std::lock_guard lock(mutex_);
    if (connections_.contains(url)) return {};
    auto file = sql::database_file(config_folder_, url);
    if (!file) return make_error(file.error());
    auto database = sql::Database::open(*file);
    if (!database) return make_error(database.error());
    // The list is dropped only once it has run, so it never runs twice and a
    // failed load cannot be followed by one that skips it.
    if (const auto pending = pending_migrations_.find(url); pending != pending_migrations_.end()) {
        if (auto migrated = sql::run_migrations(*database, pending->second); !migrated) return migrated;
        pending_migrations_.erase(pending);
    }
    connections_.emplace(url, std::make_unique<sql::ConnectionWorker>(std::move(database).value()));
    return {};
}

void SqlService::handle(ipc::InvokeRequest request, ipc::Responder respond) {
    const auto& command = request.command;
    if (command == "execute" || command == "select") return run_statement(request, std::move(respond));
    if (command == "close") return close(request.args, std::move(respond));
    if (command != "load") return respond(ipc::reply_error("sql command " + command + " not supported"));

    const auto* url = string_argument(request.args, "db");
    if (url == nullptr) return respond(ipc::reply_error(invalid_argument("db", "a database URL")));
    auto loaded = load(*url);
    respond(loaded ? ipc::InvokeReply(json(*url)) : ipc::reply_error(loaded.error()));
}

void SqlService::run_statement(ipc::InvokeRequest& request, ipc::Responder respond) {
    if (request.headers.contains("query")) {
        auto args = byte_channel_arguments(request);
        if (!args) return respond(ipc::reply_error(args.error()));
        request.args = std::move(args).value();
    }
    const auto* url = string_argument(request.args, "db");
    if (url == nullptr) return respond(ipc::reply_error(invalid_argument("db", "a database URL")));
    const auto* query = string_argument(request.args, "query");
    if (query == nullptr) return respond(ipc::reply_error(invalid_argument("query", "SQL text")));
    auto values = json::array();
    if (const auto given = request.args.find("values"); given != request.args.end() && !given->is_null()) {
        // Copying the values and binding them as JSON text recurse per level.
        if (ipc::nested_too_deeply(*given)) return respond(ipc::reply_error(ipc::too_deep_message()));
        values = *given;
    }
    if (!values.is_array()) return respond(ipc::reply_error(invalid_argument("values", "an array")));

    const bool is_select = request.command == "select";
    auto task = [is_select, sql_text = *query, values = std::move(values), respond](sql::Database& database) {
        if (is_select) return answer_select(database, sql_text, values, respond);
        respond(ipc::answer_within_memory([&] { return execute_reply(database, sql_text, values); }));
    };
    {
        std::lock_guard lock(mutex_);
        if (const auto connection = connections_.find(*url); connection != connections_.end())
            return connection->second->post(std::move(task));
    }
    respond(ipc::reply_error(not_loaded(*url)));
}

void SqlService::close(const json& args, ipc::Responder respond) {
    const auto db = args.find("db");
    const bool every = db == args.end() || db->is_null();
    if (!every && !db->is_string()) return respond(ipc::reply_error(invalid_argument("db", "a database URL")));

    std::map<std::string, std::unique_ptr<sql::ConnectionWorker>> closing;
    {
        std::lock_guard lock(mutex_);
        if (every) {
            closing.swap(connections_);
        } else if (auto connection = connections_.extract(db->get<std::string>()); !connection.empty()) {
            closing.insert(std::move(connection));
        }
    }
    if (!every && closing.empty()) return respond(ipc::reply_error(not_loaded(db->get<std::string>())));
    // Closing waits for the statements already queued, so they are answered first.
    closing.clear();
    respond(json(true));
}

}  // namespace papyra::services
