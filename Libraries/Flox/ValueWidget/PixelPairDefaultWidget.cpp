/*
 * Builds and lays out the one-row editor shared by the point and size widgets. fillStack makes the
 * labels and extent editors from the description and records the labels in firstLabel and
 * secondLabel; resized later reads those pointers to swap captions by width.
 */
#include "Flox/ValueWidget/PixelPairDefaultWidget.h"

namespace flox
{

template <class PixelType>
PixelPairDefaultWidget<PixelType>::PixelPairDefaultWidget (const Description& descriptionToUse)
    : description (descriptionToUse)
{
    firstLabel.setParent (this);
    secondLabel.setParent (this);
}

template <class PixelType>
PixelPairDefaultWidget<PixelType>::~PixelPairDefaultWidget()
{
    firstLabel.set (nullptr, false);
    secondLabel.set (nullptr, false);
}

template <class PixelType>
void PixelPairDefaultWidget<PixelType>::fillStack (PixelType& target)
{
    zek::WeakPointer<LabelStringWidget>* labels[] = { &firstLabel, &secondLabel };

    for (int index = 0; index < 2; ++index)
    {
        auto* label = staticLabelMaker.callOr (nullptr, juce::String (description.captions[index]));
        this->addToStack (label);
        // A null label, or one of another type, leaves this pointer null, and resized then keeps
        // its hands off both captions.
        labels[index]->set (dynamic_cast<LabelStringWidget*> (label), true);
        this->addToStack (createDefaultValueWidget (&description.getExtent (target, index), this));
    }
}

template <class PixelType>
void PixelPairDefaultWidget<PixelType>::resized()
{
    auto* first = firstLabel.get();
    auto* second = secondLabel.get();

    if (first != nullptr && second != nullptr)
    {
        // The limit itself counts as wide: for a point, width 120 gives "x =" and 119 gives "x".
        const auto& captions = this->getWidth() >= description.wideLabelsWidth ? description.captions
                                                                               : description.shortCaptions;
        first->caption.setValue (captions[0]);
        second->caption.setValue (captions[1]);
    }

    // Runs last so that the layout works with the captions just chosen.
    StackBasedValueWidget<PixelType>::resized();
}

template class PixelPairDefaultWidget<zek::PixelPoint>;
template class PixelPairDefaultWidget<zek::PixelSize>;

} // namespace flox
