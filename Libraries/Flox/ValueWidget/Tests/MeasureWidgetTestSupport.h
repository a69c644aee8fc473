#pragma once

// An angle, a bounded index and a bounded memory size in an object space with an undo history, the
// execution context's errors collected, and helpers that show widgets and drive their labels the
// way the mouse and the keyboard do (synthesized events only: the real pointer is never moved).

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Tests/ValueWidgetTestSupport.h"
#include "Zek/Atomic/Angle.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/BoundedMemorySize.h"

namespace flox::test
{

/** The values the measure widgets edit. */
class MeasureHolder : public zek::Object
{
public:
    zek::Angle angle;
    zek::BoundedPositiveInteger index { 0, 10 };
    zek::BoundedMemorySize memory { 0, 0 };
    zek::PositiveAngle positiveAngle;
};

class MeasureHolderClass : public zek::CppClassOf<MeasureHolder, MeasureHolderClass>
{
public:
    MeasureHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (MeasureHolder, angle, "Angle", false),
        ZEK_VARIABLE (MeasureHolder, index, "BoundedPositiveInteger", false),
        ZEK_VARIABLE (MeasureHolder, memory, "BoundedMemorySize", false),
        ZEK_VARIABLE (MeasureHolder, positiveAngle, "PositiveAngle", false) } }) {}
};

class MeasureWidgetTestLibrary : public zek::Library
{
public:
    MeasureWidgetTestLibrary()
    {
        addClass<MeasureHolderClass> ("MeasureHolder");
        addClass<HistoryServiceClass> ("HistoryService");
    }

    juce::String getLibraryName() const override    { return "MeasureWidgetTests"; }
};

/** Keeps the errors reported to an execution context. */
class CollectedErrors : public zek::ExecutionContextView
{
public:
    explicit CollectedErrors (juce::StringArray& target) : texts (target) {}
    void error (const juce::String& text) override  { texts.add (text); }
    juce::StringArray& texts;
};

//==============================================================================
/** A measure holder as the root of a space that records transactions, widgets shown over its
    values (released at the end), and the errors of the current execution context. */
class MeasureWidgetTest : public FloxModelTest
{
protected:
    struct LibraryInstaller
    {
        LibraryInstaller()  { zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<MeasureWidgetTestLibrary>()); }
        ~LibraryInstaller()
        {
            if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            {
                topLevel->resetDefaultObjects();
                topLevel->removeLibrary ("MeasureWidgetTests");
            }
        }
    };

    LibraryInstaller installer;
    FloxLookAndFeel lookAndFeel;
    HistoryService service;
    zek::StoreMessageProcessor receiver;
    std::unique_ptr<zek::Service::ScopedCurrent> current;
    MeasureHolder* holder = nullptr;
    std::vector<zek::Object*> widgets;
    juce::StringArray errors;
    zek::ExecutionContextView* errorView = nullptr;

    MeasureWidgetTest()
    {
        current = std::make_unique<zek::Service::ScopedCurrent> (&service);
        holder = dynamic_cast<MeasureHolder*> (zek::findClass ("MeasureHolder")->createObject());
        service.space.setRootObject (holder, true);
        service.history.clear ("Open");
        service.space.enableTransactions (&receiver);

        auto view = std::make_unique<CollectedErrors> (errors);
        errorView = view.get();
        zek::getCurrentExecutionContext().addView (std::move (view));
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~MeasureWidgetTest() override
    {
        zek::getCurrentExecutionContext().removeView (errorView);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        for (auto* w : widgets)
            w->releaseReference (true);

        service.space.disableTransactions();
        service.space.setRootObject (nullptr, true);
        current.reset();
    }

    /** A widget of the registered class className pointed at target, width by height, shown
        (initialized) and held until the end of the test. */
    template <class WidgetType>
    WidgetType* show (const char* className, zek::Object* target, int width = 120, int height = 20)
    {
        auto* made = instantiateValueWidget (zek::findClass (className), target, nullptr);
        EXPECT_NE (made, nullptr) << className;

        if (made == nullptr)
            return nullptr;

        made->addReference();
        widgets.push_back (made);
        made->juce::Component::setBounds (0, 0, width, height);
        made->initialize();
        made->setBounds (0, 0, width, height);

        auto* typed = dynamic_cast<WidgetType*> (made);
        EXPECT_NE (typed, nullptr) << className;
        return typed;
    }

    /** The next service cycle, as far as trigger is concerned: a fired trigger is delivered now
        (without a running program it waits to be delivered by hand). */
    static void serviceCycle (zek::AsyncTrigger& trigger)
    {
        if (trigger.isPending())
            trigger.perform (zek::Notify::yes);
    }

    /** The texts of the history after its base, in order. */
    juce::StringArray steps() const
    {
        juce::StringArray texts;

        for (int i = 1; i < service.history.getNumTransactions(); ++i)
            texts.add (service.history.getTransactionText (i));

        return texts;
    }

    //==============================================================================
    /** A mouse event on component at (x, y), pressed at (x, downY). */
    static juce::MouseEvent labelMouseEvent (juce::Component& component, float x, float y, float downY,
                                             juce::ModifierKeys modifiers, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, modifiers,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, { x, downY }, now, 1, dragged);
    }

    /** A left-button press on label, one drag event pixels upwards per entry of moves (a negative
        entry moves down), then the release. */
    static void dragUp (juce::Component& label, std::initializer_list<int> moves,
                        juce::ModifierKeys keys = {})
    {
        const float x = 5.0f, downY = 10.0f;
        const auto button = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        label.mouseDown (labelMouseEvent (label, x, downY, downY, button, false));

        float y = downY;

        for (auto move : moves)
        {
            y -= (float) move;
            label.mouseDrag (labelMouseEvent (label, x, y, downY, button, true));
        }

        label.mouseUp (labelMouseEvent (label, x, y, downY, keys, true));
    }

    /** Gives the widget holding component a window of its own, so that an editor opened in it can
        take the keyboard focus. */
    static void putOnScreen (juce::Component& component)
    {
        auto* window = component.getTopLevelComponent();

        if (! window->isOnDesktop())
            window->addToDesktop (juce::ComponentPeer::windowIsTemporary);

        window->setVisible (true);
    }

    /** Text typed into label's in-place editor (the widget put on screen), which is then closed
        (keeping the text). */
    static void typeInto (juce::Label& label, const juce::String& text)
    {
        putOnScreen (label);
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, true);
        label.hideEditor (false);
    }
};

} // namespace flox::test
