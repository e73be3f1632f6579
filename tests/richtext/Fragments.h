#pragma once
// The runs of one block of the view's document, as Qt holds them.

#include <QTextBlock>

#include <vector>

inline std::vector<QTextFragment> Fragments(const QTextBlock& block)
{
    std::vector<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.push_back(it.fragment());
    return fragments;
}
