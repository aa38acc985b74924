#include "tools/rar/Huffman.h"

#include <algorithm>
#include <numeric>

namespace rarpack {
namespace {

// Huffman's construction over the counted symbols (two queues over the
// sorted leaves); returns the depth of each of them.
std::vector<int> Depths(const std::vector<std::uint64_t>& weights)
{
    const std::size_t leaves = weights.size();
    std::vector<std::size_t> order(leaves);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return weights[a] < weights[b]; });
    // Nodes 0..leaves-1 are the leaves in sorted order, then the inner nodes in
    // the order they are made, which is also by weight.
    std::vector<std::uint64_t> weight(2 * leaves - 1);
    std::vector<std::size_t> parent(2 * leaves - 1, 0);
    for (std::size_t i = 0; i < leaves; ++i) {
        weight[i] = weights[order[i]];
    }
    std::size_t nextLeaf = 0;
    std::size_t nextInner = leaves;
    auto take = [&](std::size_t made) {
        if (nextLeaf < leaves && (nextInner >= made || weight[nextLeaf] <= weight[nextInner])) {
            return nextLeaf++;
        }
        return nextInner++;
    };
    for (std::size_t made = leaves; made < 2 * leaves - 1; ++made) {
        const std::size_t a = take(made);
        const std::size_t b = take(made);
        weight[made] = weight[a] + weight[b];
        parent[a] = made;
        parent[b] = made;
    }
    std::vector<int> depth(2 * leaves - 1, 0);
    for (std::size_t node = 2 * leaves - 2; node-- > 0;) {
        depth[node] = depth[parent[node]] + 1;
    }
    std::vector<int> result(leaves);
    for (std::size_t i = 0; i < leaves; ++i) {
        result[order[i]] = depth[i];
    }
    return result;
}

} // namespace

std::vector<std::uint8_t> CodeLengths(const std::vector<std::uint32_t>& counts, int maxLength)
{
    std::vector<std::uint8_t> lengths(counts.size(), 0);
    std::vector<std::size_t> used;
    std::vector<std::uint64_t> weights;
    for (std::size_t symbol = 0; symbol < counts.size(); ++symbol) {
        if (counts[symbol] != 0) {
            used.push_back(symbol);
            weights.push_back(counts[symbol]);
        }
    }
    if (used.empty()) {
        return lengths;
    }
    if (used.size() == 1) {
        lengths[used.front()] = 1;
        return lengths;
    }
    // Too deep a tree: flatten the counts and build again. Each round halves
    // the spread, so a few rounds always do.
    for (;;) {
        const std::vector<int> depths = Depths(weights);
        if (*std::max_element(depths.begin(), depths.end()) <= maxLength) {
            for (std::size_t i = 0; i < used.size(); ++i) {
                lengths[used[i]] = static_cast<std::uint8_t>(depths[i]);
            }
            return lengths;
        }
        for (std::uint64_t& weight : weights) {
            weight = (weight + 1) / 2;
        }
    }
}

std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths)
{
    std::vector<std::uint32_t> perLength(kMaxCodeLength + 1, 0);
    for (const std::uint8_t length : lengths) {
        ++perLength[length];
    }
    perLength[0] = 0;
    std::vector<std::uint32_t> next(kMaxCodeLength + 1, 0);
    std::uint32_t code = 0;
    for (int length = 1; length <= kMaxCodeLength; ++length) {
        code = (code + perLength[length - 1]) << 1;
        next[length] = code;
    }
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        if (lengths[symbol] != 0) {
            codes[symbol] = static_cast<std::uint16_t>(next[lengths[symbol]]++);
        }
    }
    return codes;
}

} // namespace rarpack
