// The entries given their own allow lists are numbered as command scopes in
// the order they appear here, so their order is part of the tables.
#include "permissions/main_window_grants.hpp"

namespace papyra {
namespace {

GrantEntry with_paths(std::string identifier, std::vector<std::string> patterns) {
    ScopeRules rules;
    for (auto& pattern : patterns) rules.allow.push_back(ScopeEntry::path(std::move(pattern)));
    return {std::move(identifier), std::move(rules)};
}

}  // namespace

std::vector<GrantEntry> main_window_grants() {
    return {
        {"core:default", {}},
        // The window set-up the interface does at boot.
        {"core:window:allow-set-decorations", {}},
        {"core:window:allow-set-resizable", {}},
        {"core:window:allow-set-min-size", {}},
        {"core:window:allow-set-max-size", {}},
        {"core:window:allow-set-size", {}},
        {"core:window:allow-center", {}},
        {"core:window:allow-maximize", {}},
        {"opener:default", {}},
        {"opener:allow-open-url", ScopeRules{{ScopeEntry::url("https://*"), ScopeEntry::url("http://*")}, {}}},
        {"dialog:default", {}},
        {"dialog:allow-ask", {}},
        {"dialog:allow-confirm", {}},
        {"fs:default", {}},
        // User-chosen files may be anywhere; the global deny still guards the
        // web view's own data.
        with_paths("fs:allow-read", {"**"}),
        with_paths("fs:allow-write", {"**"}),
        with_paths("fs:allow-read-text-file", {"**"}),
        with_paths("fs:allow-write-text-file", {"**"}),
        with_paths("fs:allow-read-file", {"**"}),
        with_paths("fs:allow-write-file", {"**"}),
        with_paths("fs:allow-copy-file", {"**"}),
        with_paths("fs:allow-remove", {"**"}),
        with_paths("fs:allow-exists", {"**"}),
        // Stored attachments open with the system's application.
        with_paths("opener:allow-open-path", {"$APPDATA/**"}),
        // A file's size is known before it is read, so that a file too large to import is never read.
        with_paths("fs:allow-stat", {"**"}),
        {"sql:default", {}},
        // Pasted and dropped files, stored in their page's folder.
        {"stored-files:default", {}},
        {"sql:allow-execute", {}},
        {"allow-fetch-text-url", {}},
        {"allow-download-update-installer", {}},
        {"allow-launch-update-installer", {}},
        // Backup and restore read the chosen archive and the stored files
        // wherever they are; staged files move only into the application
        // folders the global scope allows.
        with_paths("archive:allow-readable-files", {"**"}),
        with_paths("archive:allow-write-backup", {"**"}),
        with_paths("archive:allow-read-manifest", {"**"}),
        with_paths("archive:allow-stage-entries", {"**"}),
        {"archive:allow-record-moves", {}},
        {"archive:allow-recorded-staging", {}},
        {"archive:allow-finish-staging", {}},
    };
}

}  // namespace papyra
