/*
 * Serves user files over HTTP on the loopback address, at a port the kernel picks. One thread
 * accepts connections and gives each its own thread, which reads request heads, checks the token
 * at the start of the path, lets serve_user_file decide the answer and sends it, repeating while
 * the connection is kept alive. mutex_ guards two maps with the same ids, the open descriptors and
 * the threads: a connection removes its descriptor entry as it ends, and the acceptor joins the
 * thread left behind later. The destructor ends the acceptor first, then the connections.
 */
#include "assets/media_file_server.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>

#include "core/app_origin.hpp"

namespace papyra::assets {
namespace {

// A request head is a line and a few headers; anything longer is not a player's.
constexpr std::size_t kMaxHead = 16 * 1024;
// An idle kept-alive connection ends after this long; the player opens a new one.
constexpr int kIdleSeconds = 60;
// The players of one page need a few connections; more are not served, so
// another program cannot tie up threads by opening many.
constexpr std::size_t kMaxConnections = 64;

// The parts of a head the server acts on; other headers are dropped. range stays raw text, which
// serve_user_file receives as it came.
struct Request {
    std::string method;
    std::string target;
    std::optional<std::string> range;
    bool keep_alive = true;
};

// Header names are case-insensitive in HTTP, so they are compared in lower case.
std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// The result is a view into the caller's text and lives no longer than that text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// "GET /t/a HTTP/1.1" has its spaces at 3 and 8, so the target is the 4 characters from position
// 4. A request line with fewer than two spaces gives nothing; a header line without a colon is
// skipped. Of repeated headers the last one counts.
std::optional<Request> parse_head(std::string_view head) {
    const auto line_end = head.find("\r\n");
    const auto request_line = head.substr(0, line_end);
    const auto first_space = request_line.find(' ');
    // If there was no first space, npos + 1 wraps to 0 and this search finds nothing either, so
    // one test covers both.
    const auto second_space = request_line.find(' ', first_space + 1);
    if (first_space == std::string_view::npos || second_space == std::string_view::npos) return std::nullopt;
    Request request;
    request.method = std::string(request_line.substr(0, first_space));
    request.target = std::string(request_line.substr(first_space + 1, second_space - first_space - 1));
    const auto version = request_line.substr(second_space + 1);
    // HTTP/1.1 keeps connections open unless told otherwise, older versions do not. A Connection
    // header further down overrides this default.
    request.keep_alive = version == "HTTP/1.1";
    auto rest = line_end == std::string_view::npos ? std::string_view() : head.substr(line_end + 2);
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        const auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const auto name = lower(trimmed(line.substr(0, colon)));
        const auto value = trimmed(line.substr(colon + 1));
        if (name == "range") request.range = std::string(value);
        if (name == "connection") request.keep_alive = lower(value) != "close";
    }
    return request;
}

// The head of the next request on the connection; nothing once it ends, goes
// idle too long or sends something that is no request head.
std::optional<std::string> read_head(int fd, std::string& buffer) {
    for (;;) {
        if (const auto end = buffer.find("\r\n\r\n"); end != std::string::npos) {
            auto head = buffer.substr(0, end);
            // Bytes after the blank line belong to the next request and stay in the buffer for the
            // next call.
            buffer.erase(0, end + 4);
            return head;
        }
        // Tested before each read, so the buffer can exceed the limit by at most one chunk: 16384
        // + 4096 bytes.
        if (buffer.size() > kMaxHead) return std::nullopt;
        char chunk[4096];
        const auto got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the peer closed its side; a negative result includes the receive timeout set
        // in accept_connections, which is how an idle connection ends.
        if (got <= 0) return std::nullopt;
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

bool send_all(int fd, std::string_view data) {
    while (!data.empty()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return where SIGPIPE would by default end the process.
        const auto sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Sends exactly part.length bytes or reports failure. The length has already been announced in the
// head, so after a failure the connection cannot be used for another response.
bool send_part(int socket, const FilePart& part) {
    auto offset = static_cast<off_t>(part.offset);
    auto left = part.length;
    while (left > 0) {
        // sendfile advances offset itself and leaves the descriptor's own position alone. Each
        // call asks for at most 1 GiB, so a part of 2.5 GiB needs at least three calls.
        const auto sent = ::sendfile(socket, part.fd.get(), &offset, std::min<std::uint64_t>(left, 1u << 30));
        if (sent < 0 && errno == EINTR) continue;
        // A file that shrank meanwhile cannot fill the announced length.
        if (sent <= 0) return false;
        left -= static_cast<std::uint64_t>(sent);
    }
    return true;
}

std::string_view reason(unsigned status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Content Too Large";
        case 416:
            return "Range Not Satisfiable";
        default:
            return "Error";
    }
}

// A response without a body announces length 0, so a client on a kept-alive connection knows where
// the answer ends. For HEAD the length is that of the body a GET would send.
std::string response_head(const UserFileResponse& response, bool keep_alive) {
    const auto length = response.body ? response.body->length : 0;
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + std::string(reason(response.status)) +
                       "\r\nContent-Type: " + response.content_type + "\r\nContent-Length: " + std::to_string(length) +
                       "\r\nAccess-Control-Allow-Origin: " + std::string(kAppOrigin) +
                       "\r\nCache-Control: no-store\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    head += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return head;
}

UserFileResponse refusal(unsigned status) { return UserFileResponse{status, "text/plain", {}, std::nullopt}; }

}  // namespace

// Returns only once the socket is listening and the port is known, so base_url is valid at once.
// Each early return closes the socket through its UniqueFd.
Result<std::unique_ptr<MediaFileServer>> MediaFileServer::start(AssetScopeMatcher scope, std::string token) {
    UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener.valid()) return make_error("cannot open the media server's socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then reads the choice back into
    // address.
    address.sin_port = 0;
    if (::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), 16) != 0) {
        return make_error("cannot listen on the loopback address");
    }
    socklen_t size = sizeof address;
    if (::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return make_error("cannot learn the media server's port");
    }
    std::unique_ptr<MediaFileServer> server(
        new MediaFileServer(std::move(scope), std::move(token), std::move(listener), ntohs(address.sin_port)));
    // Started last, when all the members it uses are in place. The raw pointer stays valid when
    // the unique_ptr is moved to the caller, and the destructor joins the thread before the object
    // goes.
    server->acceptor_ = std::thread([raw = server.get()] { raw->accept_connections(); });
    return server;
}

MediaFileServer::MediaFileServer(AssetScopeMatcher scope, std::string token, UniqueFd listener, unsigned port)
    : scope_(std::move(scope)), token_(std::move(token)), listener_(std::move(listener)), port_(port) {}

MediaFileServer::~MediaFileServer() {
    // The flag comes before the shutdown, so that an acceptor woken by it sees the flag and leaves
    // its loop.
    stopping_ = true;
    ::shutdown(listener_.get(), SHUT_RDWR);
    // Once the acceptor has ended, no connection can be added to the maps handled below.
    if (acceptor_.joinable()) acceptor_.join();
    std::map<int, std::thread> threads;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [id, fd] : open_connections_) ::shutdown(fd, SHUT_RDWR);
        // The threads are moved out and joined without the lock, because each of them needs mutex_
        // to remove its entry before it can end; joining under the lock would deadlock.
        threads = std::move(connection_threads_);
    }
    for (auto& [id, thread] : threads) thread.join();
}

// Ends without a slash: the path of a file, starting with "/", is appended to it.
std::string MediaFileServer::base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + token_; }

void MediaFileServer::accept_connections() {
    int next_id = 0;
    std::vector<std::thread> finished;
    while (!stopping_) {
        pollfd waiting{listener_.get(), POLLIN, 0};
        // The wait ends after a second at the latest, so stopping_ is looked at regularly even
        // when nobody connects.
        if (::poll(&waiting, 1, 1000) <= 0) continue;
        UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection.valid()) continue;
        const timeval idle{kIdleSeconds, 0};
        ::setsockopt(connection.get(), SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
        const std::lock_guard lock(mutex_);
        // The flag may have been set during the wait; the new connection is then closed unserved.
        if (stopping_) break;
        // The limit counts open connections, not threads waiting to be joined. A connection over
        // the limit is closed when its UniqueFd goes out of scope.
        if (open_connections_.size() >= kMaxConnections) continue;
        // Threads whose connection ended are joined as new ones come.
        for (auto it = connection_threads_.begin(); it != connection_threads_.end();) {
            // A missing id means the thread has removed its entry and released mutex_, so this
            // join waits only for its last steps and cannot deadlock, although the lock is held
            // here.
            if (!open_connections_.contains(it->first)) {
                it->second.join();
                it = connection_threads_.erase(it);
            } else {
                ++it;
            }
        }
        const int id = next_id++;
        // The number is noted before the descriptor moves into the thread, as connection is empty
        // afterwards. The destructor needs it to interrupt a blocked read or write.
        open_connections_.emplace(id, connection.get());
        connection_threads_.emplace(
            id, std::thread([this, id, fd = std::move(connection)]() mutable { serve_connection(id, std::move(fd)); }));
    }
}

// Runs on the connection's own thread and owns the descriptor. buffer outlives the single request,
// since it may already hold the start of the next one.
void MediaFileServer::serve_connection(int id, UniqueFd connection) {
    const std::string prefix = "/" + token_ + "/";
    std::string buffer;
    for (;;) {
        const auto head = read_head(connection.get(), buffer);
        if (!head) break;
        const auto request = parse_head(*head);
        // Without this run's token nothing is answered at all.
        if (!request || !request->target.starts_with(prefix)) break;
        const bool head_only = request->method == "HEAD";
        // The path handed on keeps its leading slash: with the token "abc" the prefix "/abc/" has
        // 5 characters, and "/abc/x/y" is cut at 4 to "/x/y".
        auto response =
            request->method == "GET" || head_only
                ? serve_user_file(scope_, std::string_view(request->target).substr(prefix.size() - 1), request->range)
                : refusal(405);
        if (!send_all(connection.get(), response_head(response, request->keep_alive))) break;
        if (response.body && !head_only && !send_part(connection.get(), *response.body)) break;
        if (!request->keep_alive) break;
    }
    // The entry goes before the descriptor is closed, which happens when the parameter is
    // destroyed after this lock. Otherwise the destructor could shut down a number the system had
    // already given to something else.
    const std::lock_guard lock(mutex_);
    open_connections_.erase(id);
}

}  // namespace papyra::assets
