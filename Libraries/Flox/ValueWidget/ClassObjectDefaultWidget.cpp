#include "Flox/ValueWidget/ClassObjectDefaultWidget.h"

#include "Zek/Core/Library.h"

namespace flox
{

ClassObjectDefaultWidget::ClassObjectDefaultWidget()
{
    paintRectangleWhenFocused.setValue (true, zek::Notify::no);
}

//==============================================================================
void ClassObjectDefaultWidget::refreshItems()
{
    auto* box = getContentComponent();
    auto* target = getTypedTarget();

    if (box == nullptr || target == nullptr)
        return;

    // The box's notifications below show the value: they pick nothing.
    const juce::ScopedValueSetter<bool> showing (refreshing, true);

    zek::Class* baseClass = nullptr;
    bool acceptAbstractClasses = true;

    // The ClassObject's own getClass is the class it names: its meta-class is the Object's.
    auto* targetObject = static_cast<zek::Object*> (target);

    if (auto* declaration = targetObject->getDeclaration())
    {
        baseClass = declaration->getClassAttribute ("baseClass", nullptr);
        acceptAbstractClasses = declaration->getBooleanAttribute ("acceptAbstractClasses", true);
    }

    if (baseClass == nullptr)
        baseClass = zek::findClass ("Object");

    classes.clear();

    if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        topLevel->collectClasses (baseClass, ! acceptAbstractClasses, classes);

    juce::StringArray texts;

    for (auto* cls : classes)
        texts.add (cls->getName());

    if (! itemsMatch (texts, *box))
    {
        box->clear (juce::sendNotificationSync);

        for (int i = 0; i < texts.size(); ++i)
            if (texts[i].isNotEmpty())
                box->addItem (texts[i], i + 1, getItemAnnotation (texts[i]), {});
    }

    const auto* named = target->getClass();
    const auto currentText = named != nullptr ? named->getName() : juce::String ("<Invalid>");

    if (box->getText() != currentText)
        box->setText (currentText, juce::sendNotificationSync);
}

void ClassObjectDefaultWidget::comboBoxChanged (juce::ComboBox* comboBox)
{
    auto* box = getContentComponent();

    if (refreshing || ! isInitialized() || box == nullptr || comboBox != box)
        return;

    // Item ID i + 1 is class i (no item is skipped by the refresh for classes, whose names are
    // never empty; the ID stays right if one were).
    const int index = box->getSelectedId() - 1;

    if (index < 0 || index >= (int) classes.size())
        return;

    const zek::ClassObject value (classes[(size_t) index]);
    assignToTarget (value, getSetDescription (box->getText()), nullptr);
}

void ClassObjectDefaultWidget::updateTarget()
{
    TreeStructuredComboBoxBasedValueWidget::updateTarget();

    if (isInitialized())
        refreshItems();
}

//==============================================================================
ClassObjectDefaultWidgetClass::ClassObjectDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(ClassObject)", false })
{
}

} // namespace flox
