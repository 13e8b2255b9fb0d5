// http://127.0.0.1:<port>/<token>/<percent-encoded absolute path>: stored
// audio and video for the web view's player.
//
// WebKitGTK's media player hands a custom scheme's address straight to
// GStreamer, which knows no source for it, so the player cannot load from
// the asset protocol; it loads http through WebKit's own loader. This
// server answers those loads from the disk, with ranges, so a file of any
// size plays and seeks without being read whole. It listens on the loopback
// address only, every address carries a random token of this run (a request
// without it gets nothing, not even a refusal), and it serves only what its
// scope allows: the stored-file folders.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "assets/user_file_server.hpp"
#include "core/result.hpp"
#include "core/unique_fd.hpp"

namespace papyra::assets {

class MediaFileServer {
public:
    // Listens on a free port of 127.0.0.1 and serves from its own threads.
    static Result<std::unique_ptr<MediaFileServer>> start(AssetScopeMatcher scope, std::string token);

    // Stops listening, ends the open connections and waits for their threads.
    ~MediaFileServer();
    MediaFileServer(const MediaFileServer&) = delete;
    MediaFileServer& operator=(const MediaFileServer&) = delete;

    // "http://127.0.0.1:<port>/<token>": a stored file's address is this, "/"
    // and the percent-encoded path.
    std::string base_url() const;

private:
    MediaFileServer(AssetScopeMatcher scope, std::string token, UniqueFd listener, unsigned port);
    void accept_connections();
    void serve_connection(int id, UniqueFd connection);

    AssetScopeMatcher scope_;
    std::string token_;
    UniqueFd listener_;
    unsigned port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::map<int, int> open_connections_;  // id → descriptor, to end them on shutdown
    std::map<int, std::thread> connection_threads_;
    std::thread acceptor_;
};

}  // namespace papyra::assets
