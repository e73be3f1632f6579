#pragma once
// The rows of a byte pane's pieces, as many as each is laid out in or, until it is, as many
// as its length is estimated to take: the row where a piece starts and the piece at a row,
// each in a logarithm of the pieces, as laying one out changes its count (a Fenwick tree).

#include <cstddef>
#include <utility>
#include <vector>

class BytePaneRows
{
public:
    // Starts over with `counts[i]` rows for piece i.
    void Assign(std::vector<int> counts)
    {
        counts_ = std::move(counts);
        // A fresh tree, so that a large text's goes back to the system with it.
        tree_ = {};
        Build();
    }
    // Puts `added` pieces of these rows in place of `removed` pieces from `first` on.
    void Splice(std::size_t first, std::size_t removed, const std::vector<int>& added)
    {
        // As many pieces as before, as a key typed in a line makes: no tree built again.
        if (added.size() == removed) {
            for (std::size_t piece = 0; piece < removed; ++piece)
                SetRows(first + piece, added[piece]);
            return;
        }
        const auto at = counts_.begin() + std::ptrdiff_t(first);
        counts_.insert(counts_.erase(at, at + std::ptrdiff_t(removed)), added.begin(), added.end());
        Build();
    }
    std::size_t Pieces() const noexcept { return counts_.size(); }
    // The rows of the pieces before `piece`.
    long long RowOf(std::size_t piece) const noexcept
    {
        long long rows = 0;
        for (std::size_t i = piece; i > 0; i -= i & (~i + 1))
            rows += tree_[i];
        return rows;
    }
    int RowsOf(std::size_t piece) const noexcept { return counts_[piece]; }
    long long Total() const noexcept { return RowOf(Pieces()); }
    void SetRows(std::size_t piece, int rows) noexcept
    {
        const long long change = rows - counts_[piece];
        counts_[piece] = rows;
        for (std::size_t i = piece + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += change;
    }
    // The piece that holds `row` (a row past the last is in the last piece).
    std::size_t PieceAtRow(long long row) const noexcept
    {
        std::size_t piece = 0;
        std::size_t step = 1;
        while (step * 2 < tree_.size())
            step *= 2;
        for (; step > 0; step /= 2)
            if (piece + step < tree_.size() && tree_[piece + step] <= row) {
                piece += step;
                row -= tree_[piece];
            }
        return piece < Pieces() ? piece : Pieces() - 1;
    }

private:
    // The tree of sums, from the counts in one pass.
    void Build()
    {
        tree_.assign(counts_.size() + 1, 0);
        for (std::size_t i = 1; i <= counts_.size(); ++i) {
            tree_[i] += counts_[i - 1];
            if (const std::size_t parent = i + (i & (~i + 1)); parent < tree_.size())
                tree_[parent] += tree_[i];
        }
    }

    std::vector<int> counts_;
    std::vector<long long> tree_;
};
