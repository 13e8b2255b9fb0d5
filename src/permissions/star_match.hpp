// Matching against a pattern of the form run0 * run1 * … * runN, where each
// "*" stands for any sequence of elements (characters of a label, components
// of a path) and each run is a fixed-length list of element tests.
//
// The first run must match at the start and the last at the end. Each middle
// run is taken at its leftmost place after the previous one: since the stars
// around it absorb anything, an earlier place never loses a match a later one
// would have found. That keeps matching linear in the runs' places instead of
// backtracking.
#pragma once

#include <cstddef>
#include <vector>

namespace papyra {

// `same(pattern_element, subject_element)` tests one element. `runs` must hold
// at least one run; a single run means the pattern has no star.
template <class Element, class Subject, class Same>
bool star_match(const std::vector<std::vector<Element>>& runs, const Subject& subject, Same same) {
    const std::size_t size = subject.size();
    auto run_at = [&](const std::vector<Element>& run, std::size_t at) {
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (!same(run[i], subject[at + i])) return false;
        }
        return true;
    };

    const auto& first = runs.front();
    if (runs.size() == 1) return size == first.size() && run_at(first, 0);

    const auto& last = runs.back();
    if (size < first.size() + last.size()) return false;
    if (!run_at(first, 0) || !run_at(last, size - last.size())) return false;

    std::size_t at = first.size();
    const std::size_t end = size - last.size();
    for (std::size_t r = 1; r + 1 < runs.size(); ++r) {
        const auto& run = runs[r];
        bool found = false;
        for (; at + run.size() <= end; ++at) {
            if (run_at(run, at)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
        at += run.size();
    }
    return true;
}

}  // namespace papyra
