#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/Seed.h"

#include <gtest/gtest.h>

#include <functional>

namespace palvo::elementtest
{

/** What each test element's hooks did, in order ("preload Name", "activate Name", ...). */
inline juce::StringArray& hookCalls()
{
    static juce::StringArray calls;
    return calls;
}

/** The hook calls so far, joined with ", "; the list starts again. */
inline juce::String takeCalls()
{
    auto text = hookCalls().joinIntoString (", ");
    hookCalls().clear();
    return text;
}

/** A leaf element whose hooks are recorded and can be made to fail; its "opacity" is no Percentage. */
class ElementTestLeaf : public Element
{
public:
    ElementTestLeaf() { opacity.setParent (this); seed.setParent (this); }

    zek::Real opacity;
    zek::Seed seed;

    bool failPreload = false;
    bool failActivate = false;
    bool preUpdateResult = true;
    bool checkResult = true;
    juce::String checkMessage;
    bool renderable = false;
    juce::String statusSeen;    // the working copy checkStatus was given, as it came

    bool preload() override     { hookCalls().add ("preload " + getName()); return ! failPreload; }
    void unload() override      { hookCalls().add ("unload " + getName()); }
    bool activate() override    { hookCalls().add ("activate " + getName()); return ! failActivate; }
    void deactivate() override  { hookCalls().add ("deactivate " + getName()); }
    bool isRenderable() const override  { return renderable; }

    void renderBuiltinHelpers (GraphicsRenderer&, bool selected) override
    {
        hookCalls().add ("helpers " + getName() + (selected ? " selected" : ""));
    }

    bool preUpdate (FrameInformation& frame) override
    {
        hookCalls().add ("preUpdate " + getName());
        return Element::preUpdate (frame) && preUpdateResult;
    }

    void postUpdate (FrameInformation& frame) override
    {
        hookCalls().add ("postUpdate " + getName());
        Element::postUpdate (frame);
    }

    bool checkStatus (zek::SuccessStatus& result) override
    {
        statusSeen = result.toString();
        const auto sound = Element::checkStatus (result);

        if (checkMessage.isNotEmpty())
            result.set (checkResult ? zek::SuccessState::warning : zek::SuccessState::error, checkMessage);

        return checkResult && sound;
    }
};

/** An element whose "intensity" is a Percentage. */
class ElementTestLit : public Element
{
public:
    ElementTestLit() { intensity.setParent (this); }
    zek::Percentage intensity;
};

/** A plain structure two levels deep: the owned pointer of the outer one holds an element, the
    inner one's too. */
class ElementTestInner : public zek::Object
{
public:
    ElementTestInner() { deeper.setParent (this); }
    zek::ObjectOwnedPointer deeper;
};

class ElementTestStructure : public zek::Object
{
public:
    ElementTestStructure() { held.setParent (this); inner.setParent (this); }
    zek::ObjectOwnedPointer held;
    ElementTestInner inner;
};

/** An element holding elements in every way: a member, an owned pointer, a list, a list the
    per-frame update skips, a map, and a structure. It shows itself red. */
class ElementTestNode : public ElementTestLeaf
{
public:
    ElementTestNode()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &member, &single, &items, &hidden, &byName, &structure, &count })
            variable->setParent (this);
    }

    ElementTestLeaf member;
    zek::ObjectOwnedPointer single;
    zek::ObjectOwnedVector items;
    zek::ObjectOwnedVector hidden;
    zek::ObjectMap byName;
    ElementTestStructure structure;
    zek::Integer count;

    juce::Colour getDisplayColour() const override  { return juce::Colours::red; }
};

/** A class whose declaration marks it deprecated with a message. */
class ElementTestOld : public ElementTestLeaf {};

class ElementTestLeafClass : public zek::CppClassOf<ElementTestLeaf, ElementTestLeafClass>
{
public:
    ElementTestLeafClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (ElementTestLeaf, opacity, "Real", false),
                          ZEK_VARIABLE (ElementTestLeaf, seed, "Seed", false) } }) {}
};

class ElementTestLitClass : public zek::CppClassOf<ElementTestLit, ElementTestLitClass>
{
public:
    ElementTestLitClass() : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (ElementTestLit, intensity, "Percentage", false) } }) {}
};

class ElementTestInnerClass : public zek::CppClassOf<ElementTestInner, ElementTestInnerClass>
{
public:
    ElementTestInnerClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ElementTestInner, deeper, "OwnedPointer(ElementTestLeaf)", false) } }) {}
};

class ElementTestStructureClass : public zek::CppClassOf<ElementTestStructure, ElementTestStructureClass>
{
public:
    ElementTestStructureClass()
        : CppClassOf ({ "Object", false, {},
                        { ZEK_VARIABLE (ElementTestStructure, held, "OwnedPointer(ElementTestLeaf)", false),
                          ZEK_VARIABLE (ElementTestStructure, inner, "ElementTestInner", false) } }) {}
};

class ElementTestNodeClass : public zek::CppClassOf<ElementTestNode, ElementTestNodeClass>
{
public:
    ElementTestNodeClass()
        : CppClassOf ({ "ElementTestLeaf", false, {},
                        { ZEK_VARIABLE (ElementTestNode, member, "ElementTestLeaf", false),
                          ZEK_VARIABLE (ElementTestNode, single, "OwnedPointer(ElementTestLeaf)", false),
                          ZEK_VARIABLE (ElementTestNode, items, "OwnedVector(ElementTestLeaf)", false),
                          ZEK_VARIABLE (ElementTestNode, hidden, "OwnedVector(ElementTestLeaf)", false, { { "updateSubTree", "false" } }),
                          ZEK_VARIABLE (ElementTestNode, byName, "Map({key=String,value=ElementTestLeaf})", false),
                          ZEK_VARIABLE (ElementTestNode, structure, "ElementTestStructure", false),
                          ZEK_VARIABLE (ElementTestNode, count, "Integer", false) } }) {}
};

class ElementTestOldClass : public zek::CppClassOf<ElementTestOld, ElementTestOldClass>
{
public:
    ElementTestOldClass()
        : CppClassOf ({ "ElementTestLeaf", false, { { "deprecated", "true" }, { "deprecationMessage", "\"Use a newer one\"" } }, {} }) {}
};

/** An annotated element with a main animation (fixtures register it as "ElementTestAnimatedHolder"). */
class AnimatedHolder : public AnnotatedElement
{
public:
    AnimatedHolder()                                { mainAnimation.setParent (this); }

    MainAnimationOwnedPointer mainAnimation;
};

class AnimatedHolderClass : public zek::CppClassOf<AnimatedHolder, AnimatedHolderClass>
{
public:
    AnimatedHolderClass() : CppClassOf ({ "AnnotatedElement", false, {},
                                          { ZEK_VARIABLE (AnimatedHolder, mainAnimation, "MainAnimationOwnedPointer", false) } }) {}
};

/** Collects what an execution context is told. */
class CollectingView : public zek::ExecutionContextView
{
public:
    explicit CollectingView (juce::StringArray& target) : lines (target) {}
    void warning (const juce::String& text) override    { lines.add ("warning: " + text); }
    void error (const juce::String& text) override      { lines.add ("error: " + text); }

private:
    juce::StringArray& lines;
};

//==============================================================================
/** The SDK's object model with the test element classes, a caller-driven rendering service made
    the calling thread's own (not initialised), its engine, and a collector of what it reports. */
class ElementTest : public enginetest::EngineModelTest
{
protected:
    ElementTest()
    {
        hookCalls().clear();
        service.engineSpace.setRootObject (engine, true);
        service.getExecutionContext().addView (std::make_unique<CollectingView> (reports));
    }

    ~ElementTest() override
    {
        service.dataSpace.clear();
        service.engineSpace.clear();
        service.getExecutionContext().releaseViews();
    }

    template <class T>
    static T* make (const juce::String& className, const juce::String& name = {})
    {
        auto* cls = zek::findClass (className);
        auto* made = cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;

        if (made != nullptr && name.isNotEmpty())
            made->label.set (name);

        return made;
    }

    /** Makes element the root of the data space and attaches it to the engine (registered). */
    template <class T>
    T* install (T* root)
    {
        service.dataSpace.setRootObject (root, true);
        root->attachToEngine (engine, true);
        return root;
    }

    /** Steps the engine's frame number and updates the registered elements. */
    void runFrame()
    {
        auto& frame = engine->renderingContext.frameInformation;
        frame.number.setValue (frame.number.getValue() + 1);
        engine->renderingContext.updateElements();
    }

    const enginetest::ScopedTestClasses classes { "ElementTests",
        { zek::registerClass<ElementTestLeafClass> ("ElementTestLeaf"),
          zek::registerClass<ElementTestLitClass> ("ElementTestLit"),
          zek::registerClass<ElementTestInnerClass> ("ElementTestInner"),
          zek::registerClass<ElementTestStructureClass> ("ElementTestStructure"),
          zek::registerClass<ElementTestNodeClass> ("ElementTestNode"),
          zek::registerClass<ElementTestOldClass> ("ElementTestOld") } };

    RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    Engine* engine = new Engine();
    juce::StringArray reports;
};

/** object as a T; a failed expectation when it is none (the test goes on with a null reference only
    to fail at once). */
template <class T>
T& as (zek::Object& object)
{
    auto* typed = dynamic_cast<T*> (&object);
    EXPECT_NE (typed, nullptr);
    return *typed;
}

} // namespace palvo::elementtest
