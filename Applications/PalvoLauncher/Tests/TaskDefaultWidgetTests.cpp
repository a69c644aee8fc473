#include "PalvoLauncherProgram.h"
#include "TaskDefaultWidget.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Layout/ViewportLayout.h"
#include "Flox/Layout/WidgetOverlay.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/ValueWidget/SliderWidget.h"
#include "Flox/ValueWidget/StringDefaultWidget.h"
#include "Flox/ValueWidget/SuccessStatusDefaultWidget.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/CallRpcOnLauncherClientTask.h"
#include "Launcher/UI/LauncherTasksWidget.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>

namespace launcher
{
namespace
{

/** A task of the console's tests: it only shows. */
class ShownTask : public zek::Task
{
public:
    explicit ShownTask (const juce::String& taskName = "shown") : Task (taskName) {}
    juce::String getClassName() const override      { return "TaskRowTestTask"; }
    bool step (double&, juce::String&) override     { return false; }
};

class ShownTaskClass : public zek::CppClassOf<ShownTask, ShownTaskClass>
{
public:
    ShownTaskClass() : CppClassOf ({ "Task", false }) {}
};

class TaskRowTestLibrary : public zek::Library
{
public:
    TaskRowTestLibrary()                            { addClass<ShownTaskClass> ("TaskRowTestTask"); }
    juce::String getLibraryName() const override    { return name; }

    static constexpr const char* name = "TaskRowTests";
};

/** The program's libraries with the console's look and a test task class; the widgets a test
    shows are released at its end, before the tasks. */
class TaskRowTest : public ::testing::Test
{
protected:
    TaskRowTest()
    {
        auto& topLevel = zek::initializeObjectModel();
        PalvoLauncherProgram::addLibraries (topLevel);
        topLevel.addLibrary (std::make_unique<TaskRowTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~TaskRowTest() override
    {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        {
            (*it)->deinitialize();
            (*it)->releaseReference (true);
        }

        tasks.clear (false);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        auto& topLevel = *zek::TopLevelLibrary::getInstance();
        topLevel.resetDefaultObjects();

        topLevel.removeLibrary (TaskRowTestLibrary::name);
        PalvoLauncherProgram::removeLibraries (topLevel);

        zek::shutdownObjectModel();
    }

    /** Keeps widget to the end of the test, initialised at width x height. */
    template <class W>
    W& show (W* widget, int width, int height)
    {
        EXPECT_NE (widget, nullptr);
        widget->addReference();
        shown.push_back (widget);
        widget->setBounds (0, 0, width, height);
        widget->initialize();
        return *widget;
    }

    ShownTask& appendTask (const juce::String& name, bool notify)
    {
        auto* task = new ShownTask (name);
        tasks.append (task, notify);
        return *task;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    flox::FloxLookAndFeel lookAndFeel;
    zek::OwnedVector<zek::Task> tasks;
    std::vector<flox::Widget*> shown;
};

template <class W>
W* childOf (flox::VectorLayout& layout, int index)
{
    return dynamic_cast<W*> (layout.getWidget (index));
}

//==============================================================================
TEST_F (TaskRowTest, EveryTaskIsShownByTheTaskRow)
{
    auto* rowClass = zek::findClass ("TaskDefaultWidget");
    ASSERT_NE (rowClass, nullptr);
    EXPECT_EQ (rowClass, TaskDefaultWidgetClass::getInstance());
    EXPECT_EQ (rowClass->getBaseClass()->getClassExpressionText(), "DesignedValueWidget(Task)");
    EXPECT_EQ (rowClass->getStringAttribute ("floxSourceCodeOrigin", {}), "Applications/PalvoLauncher/TaskDefaultWidget.flox");

    // The plain task, the console's remote-call task and any other task find the row by name.
    for (auto* taskClass : { "Task", "CallRpcOnLauncherClientTask", "TaskRowTestTask" })
    {
        SCOPED_TRACE (taskClass);
        auto* cls = zek::findClass (taskClass);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->findAssociatedClass ("DefaultWidget"), rowClass);
    }

    auto& task = appendTask ("made", false);
    auto* row = flox::createDefaultValueWidget (&task, nullptr);
    ASSERT_NE (row, nullptr);
    show (row, 400, 60);
    EXPECT_NE (dynamic_cast<TaskDefaultWidget*> (row), nullptr);
    EXPECT_EQ (row->getTarget(), &task);
}

TEST_F (TaskRowTest, TheRowIsAGreyBandOfTheProgressionUnderTheStatusNameAndMessage)
{
    auto& task = appendTask ("Upload", false);
    auto& row = show (dynamic_cast<TaskDefaultWidget*> (flox::createDefaultValueWidget (&task, nullptr)), 400, 60);

    int width = 0, height = 0;
    row.computeDefaultSize (width, height);
    EXPECT_EQ (height, 60);

    auto* band = dynamic_cast<flox::StackLayout*> (row.getContent());
    ASSERT_NE (band, nullptr);
    EXPECT_FALSE (band->isVertical());
    EXPECT_EQ (band->margin.getValue(), 0);
    EXPECT_TRUE (band->layoutOptions.stretchInParentHorizontal.getValue());

    auto* tint = dynamic_cast<flox::UniformWidgetBackground*> (band->background.get());
    ASSERT_NE (tint, nullptr);
    EXPECT_EQ (tint->color.getColour(), juce::Colour::fromFloatRGBA (0.6f, 0.6f, 0.6f, 0.2f));

    ASSERT_EQ (band->getNumWidgets(), 1);
    auto* overlay = childOf<flox::WidgetOverlay> (*band, 0);
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (overlay->layoutOptions.stretchInParentHorizontal.getValue());

    // The whole width is the progression bar (the row's copy of the task's progression) ...
    auto* bar = dynamic_cast<flox::SliderWidget*> (overlay->content.get());
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->getTarget(), &row.barProgression);
    task.setProgression (0.25);
    EXPECT_DOUBLE_EQ ((double) row.barProgression.getValue(), 0.25);
    EXPECT_EQ (bar->justification.getValue(), zek::Justification::middleLeft);

    // ... under the status icon, the name in bold and the status message.
    auto* over = dynamic_cast<flox::StackLayout*> (overlay->overlay.get());
    ASSERT_NE (over, nullptr);
    EXPECT_FALSE (over->isVertical());
    ASSERT_EQ (over->getNumWidgets(), 2);
    auto* icon = childOf<flox::SuccessStatusDefaultWidget> (*over, 0);
    ASSERT_NE (icon, nullptr);
    EXPECT_EQ (icon->getTarget(), &task.status);

    auto* texts = childOf<flox::StackLayout> (*over, 1);
    ASSERT_NE (texts, nullptr);
    EXPECT_TRUE (texts->layoutOptions.stretchInParentHorizontal.getValue());
    ASSERT_EQ (texts->getNumWidgets(), 2);
    auto* name = childOf<flox::StringDefaultWidget> (*texts, 0);
    auto* message = childOf<flox::StringDefaultWidget> (*texts, 1);
    ASSERT_NE (name, nullptr);
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (name->getTarget(), &row.title);
    EXPECT_TRUE (name->bold.getValue());
    EXPECT_EQ (message->getTarget(), &task.status.message);
    EXPECT_FALSE (message->bold.getValue());
    EXPECT_EQ (message->defaultLabel.getValue(), "");

    for (auto* text : { name, message })
    {
        EXPECT_FALSE (text->editable.getValue());
        EXPECT_TRUE (text->layoutOptions.stretchInParentVertical.getValue());
        EXPECT_EQ ((int) text->layoutOptions.bottomMargin.getValue(), 3);
    }

    // The row follows the task: its texts show what the task says now.
    task.status.message.setValue ("halfway there");
    task.name.setValue ("Upload 2");
    ASSERT_NE (name->getContentComponent(), nullptr);
    ASSERT_NE (message->getContentComponent(), nullptr);
    EXPECT_EQ (name->getContentComponent()->getText(), "Upload 2");
    EXPECT_EQ (message->getContentComponent()->getText(), "halfway there");
}

TEST_F (TaskRowTest, AFailedRefusedOrTimedOutTasksBarIsFullAndRedAndOnlyTheirs)
{
    auto& task = appendTask ("Kill Application on 1 clients", false);
    auto& row = show (dynamic_cast<TaskDefaultWidget*> (flox::createDefaultValueWidget (&task, nullptr)), 400, 60);
    auto* bar = dynamic_cast<flox::SliderWidget*> (row.getContent()->findChildByIdentifier ("progression", true, 10));
    ASSERT_NE (bar, nullptr);
    ASSERT_GT (bar->getWidth(), 10);

    // The colour the bar is drawn in at its far end, filled only by a full bar.
    const auto drawnColour = [bar]
    {
        juce::Image image (juce::Image::ARGB, bar->getWidth(), bar->getHeight(), true);

        {
            juce::Graphics g (image);
            bar->paintEntireComponent (g, true);
        }

        return image.getPixelAt (bar->getWidth() - 3, bar->getHeight() - 3);
    };

    const auto skin = lookAndFeel.findColour (flox::FloxLookAndFeel::selectionColourId);
    ASSERT_NE (skin, TaskDefaultWidget::failedBarColour());

    // A launcher's task that fails as it starts (an install file that is no archive) never moves
    // its progression: mirrored into "All Tasks", its bar is full and red all the same.
    enum Drawn { skinBar, redBar, emptyBar };
    struct Row { const char* what; int state; double progression; const char* message; Drawn drawn; };
    const Row rows[] =
    {
        { "done",      zek::SuccessState::success, 1.0, "Kill Application on alpha (127.0.0.2)[1/1]", skinBar },
        { "failed",    zek::SuccessState::error,   1.0, "Failed to Kill Application on alpha (127.0.0.2): refused\n", redBar },
        { "warned",    zek::SuccessState::warning, 1.0, "Warning when Kill Application on alpha (127.0.0.2): slow", skinBar },
        { "timed out", zek::SuccessState::error,   0.5,
          "Failed to Kill Application on alpha (127.0.0.2): no answer within 60 s: whether it was done is not known [1/1]\n", redBar },
        { "failed at its start", zek::SuccessState::error, 0.0, "Extract /tmp/x.zip is empty or invalid", redBar },
        { "refused", zek::SuccessState::error, 0.0, "The file holds 300.0 MiB: more than the 255.0 MiB a launcher takes", redBar },
        { "not started", zek::SuccessState::success, 0.0, "", emptyBar },
        { "done again", zek::SuccessState::success, 1.0, "", skinBar },
    };

    // Drawn over nothing, a translucent colour comes back within a step of rounding per channel.
    const auto drawnAs = [] (juce::Colour drawn, juce::Colour expected)
    {
        const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 2; };
        return near (drawn.getRed(), expected.getRed()) && near (drawn.getGreen(), expected.getGreen())
            && near (drawn.getBlue(), expected.getBlue()) && near (drawn.getAlpha(), expected.getAlpha());
    };

    for (auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        task.setProgression (r.progression);
        task.status.set (r.state, r.message);
        const auto drawn = drawnColour();

        if (r.drawn == emptyBar)
            EXPECT_FALSE (drawnAs (drawn, skin) || drawnAs (drawn, TaskDefaultWidget::failedBarColour())) << drawn.toDisplayString (true);
        else
            EXPECT_TRUE (drawnAs (drawn, r.drawn == redBar ? TaskDefaultWidget::failedBarColour() : skin)) << drawn.toDisplayString (true);

        // The row shows; the task keeps what it reached.
        EXPECT_DOUBLE_EQ ((double) task.progression.getValue(), r.progression);
    }

    // A row made for a task that has already failed (at 0) is red and full from the start.
    task.setProgression (0.0);
    task.status.setError ("refused");
    auto& later = show (dynamic_cast<TaskDefaultWidget*> (flox::createDefaultValueWidget (&task, nullptr)), 400, 60);
    auto* laterBar = dynamic_cast<flox::SliderWidget*> (later.getContent()->findChildByIdentifier ("progression", true, 10));
    ASSERT_NE (laterBar, nullptr);
    EXPECT_EQ (laterBar->findColour (flox::FloxLookAndFeel::selectionColourId), TaskDefaultWidget::failedBarColour());
    EXPECT_DOUBLE_EQ ((double) later.barProgression.getValue(), 1.0);
}

TEST_F (TaskRowTest, ALaunchersTaskNamesItsMachineAndAMessageOfSeveralLinesIsShownWhole)
{
    // A task of a (mirrored) launcher named "alpha", and one of the console itself.
    auto* launcher = dynamic_cast<ProgramLauncher*> (zek::findClass ("ProgramLauncher")->createObject());
    ASSERT_NE (launcher, nullptr);
    launcher->addReference();
    launcher->hostName.setValue ("alpha", zek::Notify::no);
    auto* remote = new ShownTask ("Write received file");
    launcher->tasks.append (remote, false);
    auto& local = appendTask ("Kill Application on 2 clients", false);

    auto& remoteRow = show (dynamic_cast<TaskDefaultWidget*> (flox::createDefaultValueWidget (remote, nullptr)), 400, 60);
    auto& localRow = show (dynamic_cast<TaskDefaultWidget*> (flox::createDefaultValueWidget (&local, nullptr)), 400, 60);
    EXPECT_EQ (remoteRow.title.get(), "alpha: Write received file");
    EXPECT_EQ (localRow.title.get(), "Kill Application on 2 clients");
    remote->name.setValue ("Write received file 2");
    EXPECT_EQ (remoteRow.title.get(), "alpha: Write received file 2");

    // A failure over two machines: the row grows, by one line of the message's font for the
    // message's label and as much for the name's, which stretches with it.
    auto* message = dynamic_cast<flox::StringDefaultWidget*> (localRow.getContent()->findChildByIdentifier ("message", true, 10));
    ASSERT_NE (message, nullptr);
    ASSERT_NE (message->getContentComponent(), nullptr);
    const auto lineHeight = (int) std::ceil (message->getContentComponent()->getFont().getHeight());
    auto rowHeight = [&]
    {
        int width = 0, height = 0;
        localRow.computeDefaultSize (width, height);
        return height;
    };

    EXPECT_EQ (rowHeight(), 60);
    local.status.setError ("Failed to Kill Application on alpha: refused\nFailed to Kill Application on Beta: refused\n");
    EXPECT_EQ (rowHeight(), 60 + 2 * lineHeight);
    localRow.setBounds (0, 0, 400, rowHeight());
    EXPECT_GE (message->getContentComponent()->getHeight(), 2 * lineHeight) << "both lines fit in the label";

    // A failure whose lines are longer than the row is wide: the row grows by the lines they wrap
    // into, and every one of them is drawn inside the label, also after the row narrows.
    const juce::String longFailure ("Failed to Kill Application on alpha (127.0.0.2): no answer within 60 s: whether it was done is not known [1/3]\n"
                                    "Failed to Kill Application on beta (127.0.0.3) (Host seems deconnected !) [2/3]\n"
                                    "Failed to Kill Application on gamma (127.0.0.4): refused\n");
    local.status.setError (longFailure);

    for (const int width : { 400, 250, 900 })
    {
        SCOPED_TRACE (width);
        localRow.setBounds (0, 0, width, 60);
        localRow.setBounds (0, 0, width, rowHeight());
        auto& label = *message->getContentComponent();
        EXPECT_EQ (label.getText(), longFailure);

        // Laid out as the look and feel draws a label: fitted into its text area, with as many
        // lines as the area's height holds.
        const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        juce::GlyphArrangement drawn;
        drawn.addFittedText (label.getFont(), label.getText(), (float) area.getX(), (float) area.getY(),
                             (float) area.getWidth(), (float) area.getHeight(), label.getJustificationType(),
                             std::max (1, (int) ((float) area.getHeight() / label.getFont().getHeight())),
                             label.getMinimumHorizontalScale());
        const auto box = drawn.getBoundingBox (0, -1, false);
        EXPECT_GE (box.getY(), (float) area.getY() - 0.5f);
        EXPECT_LE (box.getBottom(), (float) area.getBottom() + 0.5f);
        EXPECT_LE (box.getRight(), (float) area.getRight() + 0.5f);

        if (width < 900)
            EXPECT_GT (rowHeight(), 60 + 4 * lineHeight) << "the first line wraps";
    }

    local.status.setSuccess ("done");
    EXPECT_EQ (rowHeight(), 60);

    launcher->releaseReference (true);
}

TEST_F (TaskRowTest, ANewTaskAddsASixtyPixelRowScrolledIntoViewAndNoListShowsBadTarget)
{
    // The "Local Tasks" tab: a viewport whose content is the list of the console's tasks.
    auto* list = dynamic_cast<LauncherTasksWidget*> (zek::findClass ("LauncherTasksWidget")->createObject());
    ASSERT_NE (list, nullptr);
    list->layoutOptions.stretchInParentHorizontal.setValue (true);
    auto& viewport = show (new flox::ViewportLayout (list), 500, 150);

    // No list yet: the single label.
    ASSERT_EQ (list->widget.getNumWidgets(), 1);
    EXPECT_EQ (list->widget.getWidget (0)->caption.getValue(), "<bad target>");

    list->setTarget (&tasks, true);
    EXPECT_EQ (list->widget.getNumWidgets(), 0);

    for (int i = 1; i <= 4; ++i)
    {
        SCOPED_TRACE (i);
        auto& task = appendTask ("task " + juce::String (i), true);
        list->updateRowsNow();
        ASSERT_EQ (list->widget.getNumWidgets(), i);

        auto* newest = dynamic_cast<TaskDefaultWidget*> (list->widget.getWidget (i - 1));
        ASSERT_NE (newest, nullptr);
        EXPECT_EQ (newest->getTarget(), &task);
        EXPECT_EQ (newest->getBoundsHeight(), 60);
        EXPECT_EQ (newest->getBoundsWidth(), list->getWidth());

        // Seen whole in the viewport, at the bottom of the list.
        const auto top = newest->getScreenBounds().getY() - viewport.getViewport()->getScreenBounds().getY();
        EXPECT_GE (top, 0);
        EXPECT_LE (top + 60, viewport.getViewHeight());

        if (i > 1)
            EXPECT_GT (newest->getBoundsY(), list->widget.getWidget (i - 2)->getBoundsY() + 59);
    }

    EXPECT_GT (viewport.viewPosition.y.getValue(), 0);
}

} // namespace
} // namespace launcher
