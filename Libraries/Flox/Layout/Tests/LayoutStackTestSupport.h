#pragma once

// A block widget of a chosen default size (and, when asked, a height that follows its width or the
// other way round), registered by a small test library, for the tests of the stack layouts.

#include "Flox/Core/CompositeWidget.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Core/Tests/WidgetTestSupport.h"

#include <algorithm>

namespace flox::test
{

/** Default size width x height. With a dependency, the dependent dimension is area divided by the
    other one (rounded down). */
class StackTestBlock : public CompositeWidget
{
public:
    void computeDefaultSize (int& w, int& h) override
    {
        w = width;
        h = height;
    }

    int getSizeDependency() override                { return dependency; }
    int getDependentSize (int other) override       { return area / std::max (1, other); }

    int width = 100, height = 100;
    int dependency = SizeDependency::noSizeDependency;
    int area = 0;
};

class StackTestBlockClass : public zek::CppClassOf<StackTestBlock, StackTestBlockClass>
{
public:
    StackTestBlockClass() : CppClassOf ({ "CompositeWidget", false }) {}
};

/** A vector layout that records the calls of its hooks. */
class RecordingVectorLayout : public VectorLayout
{
public:
    void widgetAdded (Widget& widget) override      { added.push_back (&widget); }
    void layoutWidgets() override                   { ++numLayouts; }

    void paintDropIndicator (juce::Graphics&, const SourceDetails& details) override
    {
        indicatorPositions.push_back (details.localPosition);
    }

    std::vector<Widget*> added;
    std::vector<juce::Point<int>> indicatorPositions;
    int numLayouts = 0;
};

class RecordingVectorLayoutClass : public zek::CppClassOf<RecordingVectorLayout, RecordingVectorLayoutClass>
{
public:
    RecordingVectorLayoutClass() : CppClassOf ({ "VectorLayout", false }) {}
};

class StackTestLibrary : public zek::Library
{
public:
    StackTestLibrary()
    {
        addClass<StackTestBlockClass> ("StackTestBlock");
        addClass<RecordingVectorLayoutClass> ("RecordingVectorLayout");
    }

    juce::String getLibraryName() const override    { return "StackTests"; }
};

/** The widget tests with the block class. */
class StackTest : public WidgetTest
{
protected:
    StackTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<StackTestLibrary>());
    }

    ~StackTest() override
    {
        holders.clear();

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("StackTests");
        }
    }

    /** A new block of that default size, not held: hand it to a holder. */
    static StackTestBlock* sizedBlock (int width, int height)
    {
        auto* b = create<StackTestBlock> ("StackTestBlock");
        b->width = width;
        b->height = height;
        return b;
    }

    /** A new block of that default length along the stack's axis (100 across it). */
    static StackTestBlock* block (int orientation, int length, bool stretching = false)
    {
        auto* b = create<StackTestBlock> ("StackTestBlock");
        const bool vertical = orientation == StackLayout::vertical;
        (vertical ? b->height : b->width) = length;
        (vertical ? b->layoutOptions.stretchInParentVertical
                  : b->layoutOptions.stretchInParentHorizontal).setValue (stretching);
        return b;
    }

    /** Adds the blocks to stack, gives it mainLength along its axis (50 across) and initializes it. */
    static void fill (StackLayout& stack, const std::vector<StackTestBlock*>& blocks, int mainLength)
    {
        for (auto* b : blocks)
            stack.addWidget (b, true);

        if (stack.isVertical())
            stack.setBounds (0, 0, 50, mainLength);
        else
            stack.setBounds (0, 0, mainLength, 50);

        stack.initialize();
    }

    /** The position and length of child's cell along the stack's axis. */
    static std::pair<int, int> cellAlong (const StackLayout& stack, const Widget& child)
    {
        return stack.isVertical() ? std::make_pair (child.getBoundsY(), child.getBoundsHeight())
                                  : std::make_pair (child.getBoundsX(), child.getBoundsWidth());
    }
};

} // namespace flox::test
