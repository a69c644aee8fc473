#pragma once

#include "Flox/ValueWidget/ComboBoxWeakPointerWidget.h"
#include "Launcher/SoftwareVersionDatabase.h"

namespace launcher
{

//==============================================================================
/**
    The combo box of a WeakPointer(SoftwareVersion): the operator picks one version of database.

    The choices are every version of database, its stable versions first and then its beta ones,
    each list in its order; each shows the version's full text (program, branch and numbers) and
    stands for that version object. Without database there is no choice. The closed box shows the
    chosen version as its choice reads (the full text, ticked in the list), or "<No selection>" for
    an unset pointer; a pick writes the version into the target pointer (see
    ComboBoxWeakPointerWidget).

    Member, not declared: database, a weak pointer of which the widget is the parent; unset by
    default. The widget follows every change of database: a mirrored launcher's pointer may name a
    version that arrives after it (it then resolves only once the version is there). A mirror that
    brings the launcher whole (a launcher that restarted) announces its root before it has
    registered the versions below it: a pointer that does not resolve when the list is made is
    looked at once more when the message of the moment is done, so that the box shows the current
    version once the launcher has listed it. Each time the content is built the widget's layout
    options ask for at least minimumWidth pixels, so that the full texts are readable. Message
    thread only.
*/
class SoftwareVersionWeakPointerDefaultWidget : public flox::ComboBoxWeakPointerWidget
{
public:
    SoftwareVersionWeakPointerDefaultWidget();
    ~SoftwareVersionWeakPointerDefaultWidget() override;

    zek::WeakPointer<SoftwareVersionDatabase> database;

    /** The width below which the widget never goes. */
    static constexpr double minimumWidth = 310.0;

    /** The base's list; then, when the pointer names a version it cannot resolve yet, one more look
        once the message of the moment is done. */
    void refreshItems() override;

    /** The versions of database, stable first; none without database. */
    void collectChoices (std::vector<Choice>& choices) override;
    /** The base content, then the minimum width in the layout options. */
    void initializeContent() override;
    /** database repointed: the new one is followed and the choices made again; then the base. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

private:
    /** Makes the choices again when the followed database changes. */
    struct DatabaseWatcher : public zek::View
    {
        explicit DatabaseWatcher (SoftwareVersionWeakPointerDefaultWidget& w) : widget (w) {}
        void objectChanged (zek::Object&, zek::Object&) override;
        SoftwareVersionWeakPointerDefaultWidget& widget;
    };

    DatabaseWatcher databaseWatcher { *this };

    /** Refreshes the list once more, from the message loop. */
    struct LookAgain : public juce::AsyncUpdater
    {
        explicit LookAgain (SoftwareVersionWeakPointerDefaultWidget& w) : widget (w) {}
        void handleAsyncUpdate() override;
        SoftwareVersionWeakPointerDefaultWidget& widget;
    };

    LookAgain lookAgain { *this };
    bool lookingAgain = false;
};

/** The meta-class "SoftwareVersionWeakPointerDefaultWidget": base "ComboBoxWeakPointerWidget",
    nothing declared. */
class SoftwareVersionWeakPointerDefaultWidgetClass
    : public zek::CppClassOf<SoftwareVersionWeakPointerDefaultWidget, SoftwareVersionWeakPointerDefaultWidgetClass>
{
public:
    SoftwareVersionWeakPointerDefaultWidgetClass();
};

} // namespace launcher
