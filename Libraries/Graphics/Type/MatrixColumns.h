#pragma once

#include "Graphics/Type/VectorComponents.h"
#include "Zek/Core/Object.h"

#include <glm/geometric.hpp>

#include <array>
#include <cfloat>

namespace graphics
{

//==============================================================================
/**
    What Matrix3d and Matrix4d do alike, over their reflected column vectors (column c holds rows
    0 to N-1 as its components) and their single-precision, column-major cache.
*/
template <class Column, int N>
struct MatrixColumns
{
    std::array<Column*, N> columns;

    /** The columns' values, each double narrowed to float. */
    template <class Matrix>
    void read (Matrix& matrix) const
    {
        for (int c = 0; c < N; ++c)
            for (int r = 0; r < N; ++r)
                matrix[c][r] = (float) getVectorComponentValue (columns[(size_t) c]->getComponent (r));
    }

    /** Writes every component of matrix with change notification, unless matrix is within
        FLT_EPSILON of current (the sum of the column distances); true when it wrote. */
    template <class Matrix>
    bool writeIfChanged (const Matrix& current, const Matrix& matrix) const
    {
        float distance = 0.0f;

        for (int c = 0; c < N; ++c)
            distance += glm::length (matrix[c] - current[c]);

        if (distance < FLT_EPSILON)
            return false;

        // Every component is written: a component edited without notification is put right too.
        for (int c = 0; c < N; ++c)
            for (int r = 0; r < N; ++r)
                setVectorComponentValue (columns[(size_t) c]->getComponent (r), (double) matrix[c][r]);

        return true;
    }

    /** Each column of other takes this one's class and values; false when one of them failed. */
    bool copyTo (const MatrixColumns& other) const
    {
        bool ok = true;

        for (int c = 0; c < N; ++c)
            ok = columns[(size_t) c]->copyTo (*other.columns[(size_t) c]) && ok;

        return ok;
    }

    bool equals (const MatrixColumns& other) const
    {
        for (int c = 0; c < N; ++c)
            if (! columns[(size_t) c]->equals (*other.columns[(size_t) c]))
                return false;

        return true;
    }

    /** The columns' texts, first column first, joined by newlines. */
    juce::String toString() const
    {
        juce::StringArray lines;

        for (auto* column : columns)
            lines.add (column->toString());

        return lines.joinIntoString ("\n");
    }
};

} // namespace graphics
