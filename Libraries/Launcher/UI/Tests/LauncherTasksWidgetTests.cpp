#include "Flox/Core/StackLayout.h"
#include "Flox/Layout/ViewportLayout.h"
#include "Launcher/UI/LauncherTasksSelectionWidget.h"
#include "Launcher/UI/LauncherTasksWidget.h"
#include "Launcher/UI/Tests/SoftwareVersionTestSupport.h"
#include "Zek/Atomic/Real.h"

namespace launcher
{
namespace
{

/** A task that does nothing: the lists only show tasks. */
class ListedTask : public zek::Task
{
public:
    explicit ListedTask (const juce::String& taskName = "listed") : Task (taskName) {}
    juce::String getClassName() const override      { return "TaskListsTestTask"; }
    bool step (double&, juce::String&) override     { return false; }
};

class ListedTaskClass : public zek::CppClassOf<ListedTask, ListedTaskClass>
{
public:
    ListedTaskClass() : CppClassOf ({ "Task", false }) {}
};

/** The row of a listed task (its default widget, by name): 30 pixels high. Rows made are counted. */
class ListedTaskRow : public flox::ValueWidget<zek::Task>
{
public:
    ListedTaskRow()                                                 { ++made; }
    void computeDefaultSize (int& width, int& height) override     { width = 200; height = 30; }

    static inline int made = 0;
};

class ListedTaskRowClass : public zek::CppClassOf<ListedTaskRow, ListedTaskRowClass>
{
public:
    ListedTaskRowClass() : CppClassOf ({ "ValueWidget(Task)", false }) {}
};

class TaskListsTestLibrary : public zek::Library
{
public:
    TaskListsTestLibrary()
    {
        addClass<ListedTaskClass> ("TaskListsTestTask");
        addClass<ListedTaskRowClass> ("TaskListsTestTaskDefaultWidget");
    }

    juce::String getLibraryName() const override    { return name; }

    static constexpr const char* name = "TaskListsTests";
};

/** The console's model, a vector of tasks and a selection of tasks as the console service holds
    them, and the widgets a test shows, released in reverse order. */
class TaskListsTest : public test::ConsoleVersionsModel
{
protected:
    TaskListsTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TaskListsTestLibrary>());
    }

    ~TaskListsTest() override
    {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        {
            (*it)->deinitialize();
            (*it)->releaseReference (true);
        }

        for (auto it = held.rbegin(); it != held.rend(); ++it)
            (*it)->releaseReference (true);

        taskSelectionObject.clear (false);
        taskVectorObject.clear (false);

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->removeLibrary (TaskListsTestLibrary::name);
    }

    zek::Object* hold (zek::Object* object)
    {
        object->addReference();
        held.push_back (object);
        return object;
    }

    zek::OwnedVector<zek::Task>& taskVector()   { return taskVectorObject; }
    zek::Selection<zek::Task>& taskSelection()  { return taskSelectionObject; }

    /** Appends new tasks named names to the vector (with a change each when notify). */
    void appendTasks (std::initializer_list<const char*> names, bool notify = false)
    {
        for (auto* name : names)
            taskVector().append (new ListedTask (name), notify);
    }

    /** A widget of className over target (may be null), shown at width x height and initialised. */
    template <class W>
    W& showWidget (const char* className, zek::Object* target, int width = 400, int height = 300)
    {
        auto* made = dynamic_cast<W*> (zek::findClass (className)->createObject());
        EXPECT_NE (made, nullptr);
        made->addReference();
        shown.push_back (made);

        if (target != nullptr)
            made->setTarget (target, true);

        made->setBounds (0, 0, width, height);
        made->initialize();
        return *made;
    }

    /** The targets of the list's rows, in order. */
    template <class W>
    static std::vector<zek::Object*> rowTargets (W& list)
    {
        std::vector<zek::Object*> targets;

        for (int i = 0; i < list.widget.getNumWidgets(); ++i)
        {
            auto* row = dynamic_cast<flox::ObjectValueWidget*> (list.widget.getWidget (i));
            targets.push_back (row != nullptr ? row->getTarget() : nullptr);
        }

        return targets;
    }

    zek::OwnedVector<zek::Task> taskVectorObject;
    zek::Selection<zek::Task> taskSelectionObject;
    zek::Object* const tasks = &taskVectorObject;
    zek::Object* const selection = &taskSelectionObject;
    std::vector<zek::Object*> held;
    std::vector<flox::Widget*> shown;
};

/** Whether the list's last row lies in the viewport's visible area, and the viewport scrolled to
    it; or, when not expected, that the viewport stayed at the top. */
void expectNewestRowSeen (flox::ViewportLayout& viewport, LauncherTasksWidget& list, bool expected)
{
    auto* newest = list.widget.getWidget (list.widget.getNumWidgets() - 1);
    ASSERT_NE (newest, nullptr);
    ASSERT_NE (newest->getComponent(), nullptr);
    const auto newestTop = newest->getComponent()->getScreenBounds().getY() - viewport.getViewport()->getScreenBounds().getY();
    const auto newestBottom = newestTop + newest->getBoundsHeight();

    if (expected)
    {
        EXPECT_GT (viewport.viewPosition.y.getValue(), 0);
        EXPECT_GE (newestTop, 0);
        EXPECT_LE (newestBottom, viewport.getViewHeight());
    }
    else
    {
        EXPECT_EQ (viewport.viewPosition.y.getValue(), 0);
        EXPECT_GT (newestBottom, viewport.getViewHeight());
    }
}

//==============================================================================
TEST_F (TaskListsTest, EachTaskGetsItsDefaultWidgetInTheListsOrderInAFixedVerticalStack)
{
    appendTasks ({ "first", "second", "third" });
    auto& vector = taskVector();

    // The selection lists the same tasks in another order, which is the one shown.
    taskSelection().set ({ vector.getElement (2), vector.getElement (0) });

    auto& vectorList = showWidget<LauncherTasksWidget> ("LauncherTasksWidget", tasks);
    auto& selectionList = showWidget<LauncherTasksSelectionWidget> ("LauncherTasksSelectionWidget", selection);

    EXPECT_EQ (rowTargets (vectorList), vector.getElements());
    EXPECT_EQ (rowTargets (selectionList), (std::vector<zek::Object*> { vector.getElement (2), vector.getElement (0) }));

    for (auto* list : { static_cast<flox::StackLayout*> (&vectorList.widget), static_cast<flox::StackLayout*> (&selectionList.widget) })
    {
        EXPECT_TRUE (list->isVertical());
        EXPECT_FALSE (list->editable.getValue());
        EXPECT_EQ (list->margin.getValue(), 2);

        // Rows come under each other, the first at the top.
        for (int i = 1; i < list->getNumWidgets(); ++i)
            EXPECT_GT (list->getWidget (i)->getBoundsY(), list->getWidget (i - 1)->getBoundsY()) << i;
    }

    // The content spans the widget.
    EXPECT_EQ (vectorList.widget.getLocalBounds(), vectorList.getLocalBounds());

    // A stack turned horizontal (by a loaded state, say) is vertical again at the next build.
    vectorList.widget.orientation.setValue (flox::StackLayout::horizontal);
    vectorList.widget.editable.setValue (true);
    vectorList.deinitialize();
    vectorList.initialize();
    EXPECT_TRUE (vectorList.widget.isVertical());
    EXPECT_FALSE (vectorList.widget.editable.getValue());
}

TEST_F (TaskListsTest, AChangeOfTheListRebuildsTheRowsButAChangeInsideATaskDoesNot)
{
    appendTasks ({ "first", "second" });
    auto& list = showWidget<LauncherTasksWidget> ("LauncherTasksWidget", tasks);
    auto& selectionList = showWidget<LauncherTasksSelectionWidget> ("LauncherTasksSelectionWidget", selection);
    ASSERT_EQ (list.widget.getNumWidgets(), 2);

    // A change inside a task keeps the very rows (held: a freed row's address could come back),
    // even when the list passes its tasks' changes on to its observers.
    taskVector().setFlag (zek::Object::propagateChildrenChanges);
    auto* firstRow = list.widget.getWidget (0);
    firstRow->addReference();
    auto* firstTask = dynamic_cast<zek::Task*> (taskVector().getElement (0));
    firstTask->name.setValue ("renamed");
    firstTask->status.message.setValue ("halfway");
    EXPECT_EQ (list.widget.getWidget (0), firstRow);
    firstRow->releaseReference (true);

    // A task appended: one more row at the bottom, for it.
    auto* added = new ListedTask ("third");
    taskVector().append (added, true);
    list.updateRowsNow();
    ASSERT_EQ (list.widget.getNumWidgets(), 3);
    EXPECT_EQ (rowTargets (list).back(), added);

    // A task removed: its row goes.
    taskVector().remove (firstTask, true);
    list.updateRowsNow();
    EXPECT_EQ (rowTargets (list), taskVector().getElements());

    // The selection's changes reach its list the same way.
    taskSelection().add (added, true);
    selectionList.updateRowsNow();
    EXPECT_EQ (rowTargets (selectionList), (std::vector<zek::Object*> { added }));
    taskSelection().clear (true);
    selectionList.updateRowsNow();
    EXPECT_TRUE (rowTargets (selectionList).empty());

    // The widget never changes the list it shows.
    EXPECT_EQ (taskVector().getNumElements(), 2);
}

TEST_F (TaskListsTest, ThousandsOfTasksArrivingOneByOneAreShownTogetherEachRowMadeOnce)
{
    // As the console gathers a launcher's tasks: one notification per task, in one go.
    auto& list = showWidget<LauncherTasksSelectionWidget> ("LauncherTasksSelectionWidget", selection);
    constexpr int count = 3000;

    for (int i = 0; i < count; ++i)
        taskVector().append (new ListedTask ("task " + juce::String (i)), false);

    ListedTaskRow::made = 0;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    for (auto* task : taskVector().getElements())
        taskSelection().add (task, true);

    EXPECT_EQ (ListedTaskRow::made, 0) << "no row is made while the tasks arrive";

    // The message loop comes back: every row at once, each made once; the loop is idle after.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // (Its class's default instance may be made with the first row.)
    EXPECT_EQ (list.widget.getNumWidgets(), count);
    EXPECT_LE (ListedTaskRow::made, count + 1);
    const auto madeWithTheList = ListedTaskRow::made;
    EXPECT_EQ (rowTargets (list), taskVector().getElements());

    // A few more: only theirs are made, after the rows that stay.
    for (int i = 0; i < 3; ++i)
    {
        auto* task = new ListedTask ("late " + juce::String (i));
        taskVector().append (task, false);
        taskSelection().add (task, true);
    }

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (list.widget.getNumWidgets(), count + 3);
    EXPECT_EQ (ListedTaskRow::made, madeWithTheList + 3);
    RecordProperty ("settleMs", (int) (juce::Time::getMillisecondCounterHiRes() - start));
}

TEST_F (TaskListsTest, WithoutAListOfTheRightKindTheListIsTheBadTargetLabel)
{
    auto* number = hold (zek::findClass ("Real")->createObject());

    struct Case { const char* widgetClass; zek::Object* target; };
    const Case cases[] =
    {
        { "LauncherTasksWidget", nullptr },
        { "LauncherTasksWidget", number },
        { "LauncherTasksWidget", selection },
        { "LauncherTasksSelectionWidget", nullptr },
        { "LauncherTasksSelectionWidget", tasks },
    };

    appendTasks ({ "present" });
    taskSelection().add (taskVector().getElement (0), false);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.widgetClass) + " on " + (c.target != nullptr ? c.target->getClassName() : "nothing"));
        auto& list = showWidget<flox::ObjectValueWidget> (c.widgetClass, c.target);
        auto* stack = dynamic_cast<flox::StackLayout*> (list.findVariable ("widget"));
        ASSERT_NE (stack, nullptr);
        ASSERT_EQ (stack->getNumWidgets(), 1);
        EXPECT_EQ (stack->getWidget (0)->caption.getValue(), "<bad target>");
    }
}

TEST_F (TaskListsTest, TheNewestRowIsScrolledIntoTheViewportOfTheParentOrTheGrandparentOnly)
{
    // A list with many rows, one to three widget levels below a 200-pixel viewport.
    for (int depth = 1; depth <= 3; ++depth)
    {
        SCOPED_TRACE ("depth " + juce::String (depth));
        auto* viewport = dynamic_cast<flox::ViewportLayout*> (zek::findClass ("ViewportLayout")->createObject());
        ASSERT_NE (viewport, nullptr);
        viewport->addReference();
        shown.push_back (viewport);

        auto* list = dynamic_cast<LauncherTasksWidget*> (zek::findClass ("LauncherTasksWidget")->createObject());
        list->layoutOptions.stretchInParentHorizontal.setValue (true);
        flox::Widget* top = list;

        for (int level = 1; level < depth; ++level)
        {
            auto* stack = dynamic_cast<flox::StackLayout*> (zek::findClass ("StackLayout")->createObject());
            stack->orientation.setValue (flox::StackLayout::vertical);
            stack->layoutOptions.stretchInParentHorizontal.setValue (true);
            stack->addWidget (top, true);
            top = stack;
        }

        viewport->content.set (top, true);
        viewport->setBounds (0, 0, 300, 200);
        viewport->initialize();

        // An empty list: nothing to scroll to.
        list->setTarget (tasks, true);
        EXPECT_EQ (list->widget.getNumWidgets(), 0);
        EXPECT_EQ (viewport->viewPosition.y.getValue(), 0);
        EXPECT_EQ (list->findEnclosingViewport(), depth <= 2 ? viewport : nullptr);

        // Tasks appended one by one: the list scrolls with the newest while the viewport is found.
        for (int i = 0; i < 12; ++i)
        {
            taskVector().append (new ListedTask ("task " + juce::String (i)), true);
            list->updateRowsNow();
        }

        ASSERT_EQ (list->widget.getNumWidgets(), 12);
        expectNewestRowSeen (*viewport, *list, depth <= 2);

        // Shown again from the top over a full list: the first build scrolls as well, once the
        // viewport has placed the list.
        viewport->deinitialize();
        viewport->viewPosition.y.setValue (0);
        viewport->initialize();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        ASSERT_EQ (list->widget.getNumWidgets(), 12);
        expectNewestRowSeen (*viewport, *list, depth <= 2);

        viewport->deinitialize();
        taskVector().clear (false);
    }
}

} // namespace
} // namespace launcher
