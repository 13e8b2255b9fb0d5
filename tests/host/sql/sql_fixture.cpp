/*
 * Implements the fixture the SQL tests share: a temporary configuration folder, a service started
 * inside it, and helpers that turn its callback replies into values. A request goes from call or
 * call_error through send, whose callback fulfils a promise, and wait_for takes the reply from the
 * matching future. SetUp must run before start, because start works out its folders from the
 * environment SetUp prepares. inspect and run_script bypass the service and open the database file
 * with SQLite directly.
 */
#include "sql_fixture.hpp"

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "context/app_context.hpp"
#include "ipc/service.hpp"
#include "ipc/streamed_array.hpp"
#include "platform/base_directory.hpp"

namespace papyra::sql_test {
namespace {

// Taken before any test runs: other tests point TMPDIR at folders that do not exist.
const std::filesystem::path kScratchParent = [] {
    // The error_code overload reports a missing folder instead of throwing; an exception during
    // static initialisation would end the program before any test ran.
    std::error_code failure;
    auto folder = std::filesystem::temp_directory_path(failure);
    return failure ? std::filesystem::path("/tmp") : folder;
}();

// nullopt keeps "not set" apart from "set but empty", so restore_env can remove a variable that
// was absent before. The text is copied because a later setenv may invalidate the pointer from
// getenv.
std::optional<std::string> read_env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore_env(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}

}  // namespace

void SqlServiceTest::SetUp() {
    std::string pattern = (kScratchParent / "papyra-sql-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string and root_ may
    // be taken from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Saved before the setenv below; otherwise TearDown would put the temporary path back as the
    // user's own setting.
    saved_home_ = read_env("HOME");
    saved_config_home_ = read_env("XDG_CONFIG_HOME");
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
}

void SqlServiceTest::TearDown() {
    // The service goes first, so that its databases are closed before their folder is deleted.
    service_.reset();
    restore_env("HOME", saved_home_);
    restore_env("XDG_CONFIG_HOME", saved_config_home_);
    std::filesystem::remove_all(root_);
}

Result<void> SqlServiceTest::start(std::vector<SchemaMigration> migrations, nlohmann::json preload) {
    // The old service is destroyed before the new one exists, so two services never have the same
    // database open.
    service_.reset();
    AppContext context{AppSettings{}, AssetTable({}, {}, {}), std::nullopt, PackageInfo{}, PermissionTable{}};
    context.settings.plugin_settings = {{"sql", {{"preload", std::move(preload)}}}};
    // The environment is read on each start, which lets a test change XDG_CONFIG_HOME or HOME
    // beforehand and see the effect.
    const auto directories = platform::BaseDirectories::from_environment("com.papyra.local");
    // The migrations are registered for kUrl alone, so a database such as sqlite:other.db is
    // opened without any.
    service_ =
        std::make_unique<services::SqlService>(services::SqlService::MigrationMap{{kUrl, std::move(migrations)}});
    return service_->setup(ipc::ServiceEnvironment{context, directories});
}

std::future<ipc::InvokeReply> SqlServiceTest::send(const std::string& command, nlohmann::json args) {
    // Shared ownership keeps the promise alive after send returns, until the callback runs. The
    // callback may run once only: a second set_value would throw std::future_error.
    auto promise = std::make_shared<std::promise<ipc::InvokeReply>>();
    auto answer = promise->get_future();
    ipc::InvokeRequest request;
    request.command_key = "plugin:sql|" + command;
    request.command = command;
    request.args = std::move(args);
    service_->handle(std::move(request), [promise](ipc::InvokeReply reply) { promise->set_value(std::move(reply)); });
    return answer;
}

nlohmann::json reply_value(const ipc::InvokeReply& reply) {
    if (const auto* array = std::get_if<ipc::JsonArrayText>(&reply)) return nlohmann::json::parse(array->joined());
    // Handles the non-streamed success reply. An error or a stream that was not collected makes
    // std::get throw std::bad_variant_access, so callers must sort those out first.
    return std::get<nlohmann::json>(reply);
}

// A streamed array comes whole, as the page gets it.
ipc::InvokeReply wait_for(std::future<ipc::InvokeReply>& answer) {
    // A service that never answers becomes an ordinary error reply here, so the test fails with a
    // message instead of hanging.
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return ipc::reply_error("no answer within 10 s");
    auto reply = answer.get();
    const auto* streamed = std::get_if<ipc::JsonArrayStream>(&reply);
    if (streamed == nullptr) return reply;
    auto whole = std::make_shared<std::promise<ipc::InvokeReply>>();
    auto collected = whole->get_future();
    ipc::collect_streamed_array(streamed->stream, [whole](ipc::InvokeReply value) { whole->set_value(std::move(value)); });
    // The collected reply goes through the same function with ten seconds of its own, and is
    // returned as it is once it is no longer a stream.
    return wait_for(collected);
}

nlohmann::json SqlServiceTest::call(const std::string& command, nlohmann::json args) {
    auto answer = send(command, args);
    const auto reply = wait_for(answer);
    if (const auto* error = std::get_if<ipc::InvokeError>(&reply)) {
        // ADD_FAILURE marks the test as failed but lets it go on; the ASSERT macros cannot be used
        // in a function that returns a value. args was copied into send so that it can still be
        // printed here.
        ADD_FAILURE() << command << " " << args.dump() << " failed: " << error->message;
        return nullptr;
    }
    return reply_value(reply);
}

std::string SqlServiceTest::call_error(const std::string& command, nlohmann::json args) {
    auto answer = send(command, args);
    const auto reply = wait_for(answer);
    // A timeout also arrives as an InvokeError, so its text is returned and then fails the
    // caller's comparison.
    if (const auto* error = std::get_if<ipc::InvokeError>(&reply)) return error->message;
    ADD_FAILURE() << command << " " << args.dump() << " succeeded";
    return {};
}

nlohmann::json SqlServiceTest::execute(const std::string& query, nlohmann::json values) {
    return call("execute", {{"db", kUrl}, {"query", query}, {"values", std::move(values)}});
}

nlohmann::json SqlServiceTest::select(const std::string& query, nlohmann::json values) {
    return call("select", {{"db", kUrl}, {"query", query}, {"values", std::move(values)}});
}

namespace {

struct RawConnection {
    explicit RawConnection(const std::filesystem::path& file) {
        // Without SQLITE_OPEN_CREATE a missing file is an error rather than a new empty database.
        // SQLite normally sets the handle even when opening fails, so the message can be read and
        // the destructor still has to close it.
        if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(handle);
    }
    ~RawConnection() { sqlite3_close_v2(handle); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    sqlite3* handle = nullptr;
};

// Called by sqlite3_exec for each result row; returning anything but 0 would abort the query.
// Values arrive as C strings, so a blob is cut at its first zero byte, and SQL NULL looks the same
// as the text 'NULL'.
int collect_row(void* rows, int columns, char** values, char**) {
    auto& row = static_cast<std::vector<std::vector<std::string>>*>(rows)->emplace_back();
    for (int i = 0; i < columns; ++i) row.emplace_back(values[i] ? values[i] : "NULL");
    return 0;
}

}  // namespace

std::vector<std::vector<std::string>> inspect(const std::filesystem::path& file, const std::string& query) {
    RawConnection connection(file);
    std::vector<std::vector<std::string>> rows;
    char* message = nullptr;
    if (sqlite3_exec(connection.handle, query.c_str(), collect_row, &rows, &message) != SQLITE_OK)
        ADD_FAILURE() << query << ": " << (message ? message : "?");
    // SQLite allocates the message, so it must be released with sqlite3_free, which accepts null
    // when there was no error.
    sqlite3_free(message);
    return rows;
}

void run_script(const std::filesystem::path& file, const std::string& script) { (void)inspect(file, script); }

}  // namespace papyra::sql_test
