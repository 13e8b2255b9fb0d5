/*
 * Compares the policy that page_content_security_policy() builds from a configured policy and a
 * list of hashes with the exact text expected.
 */
#include "context/content_security_policy.hpp"

#include <gtest/gtest.h>

namespace papyra {
namespace {

TEST(PageContentSecurityPolicy, AddsTheHashesToScriptSrc) {
    const std::vector<std::string> hashes{"'sha256-a'", "'sha256-b'"};
    struct Case {
        const char* configured;
        const char* served;
    };
    // A missing script-src is appended with 'self'; an existing one is extended where it stands
    // and gets no extra 'self'. Its name matches in any case and keeps its spelling, while surplus
    // blanks and empty directives disappear.
    const Case cases[] = {
        {"default-src 'self'; img-src 'self' data:",
         "default-src 'self'; img-src 'self' data:; script-src 'self' 'sha256-a' 'sha256-b'"},
        {"default-src 'self'; script-src 'self' https://cdn.example; img-src data:",
         "default-src 'self'; script-src 'self' https://cdn.example 'sha256-a' 'sha256-b'; img-src data:"},
        {"default-src 'self'; Script-Src 'unsafe-eval'",
         "default-src 'self'; Script-Src 'unsafe-eval' 'sha256-a' 'sha256-b'"},
        {"  default-src   'self' ;; ", "default-src 'self'; script-src 'self' 'sha256-a' 'sha256-b'"},
        {"", "script-src 'self' 'sha256-a' 'sha256-b'"},
    };
    for (const auto& c : cases) EXPECT_EQ(page_content_security_policy(c.configured, hashes), c.served) << c.configured;
}

TEST(PageContentSecurityPolicy, WithoutHashesScriptSrcIsSelfOnly) {
    // script-src is written out even when there is nothing to add to it.
    EXPECT_EQ(page_content_security_policy("default-src 'self'", {}), "default-src 'self'; script-src 'self'");
}

}  // namespace
}  // namespace papyra
