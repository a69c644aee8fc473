#pragma once

#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/PixelPoint.h"
#include "Zek/Standard/PixelSize.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a pair of pixel extents (a point's x and y, a size's width and height): in
    one row, the first label, the default widget of the first extent, the second label and the
    default widget of the second extent, each editor attached to its own extent. The number editors
    stretch both ways; the labels keep their own size and take their short captions while the widget
    is narrower than the description's wideLabelsWidth. The row is built again at every target
    update; without a target of PixelType it holds only "<bad target>".

    firstLabel and secondLabel point at the labels of the current row (empty once they are gone).
    Built for zek::PixelPoint and zek::PixelSize. Message thread only.
*/
template <class PixelType>
class PixelPairDefaultWidget : public StackBasedValueWidget<PixelType>
{
public:
    /** What tells one pair editor from another: its captions, long and short, the narrowest width
        that shows the long ones, and the pair's two extents. */
    struct Description
    {
        const char* captions[2];
        const char* shortCaptions[2];
        int wideLabelsWidth;
        zek::Object& (*getExtent) (PixelType& target, int index);
    };

    ~PixelPairDefaultWidget() override;

    zek::WeakPointer<LabelStringWidget> firstLabel;
    zek::WeakPointer<LabelStringWidget> secondLabel;

    /** The first label, the first extent's editor, the second label, the second extent's editor. */
    void fillStack (PixelType& target) override;

    /** The labels' wording for the new width (while both labels exist), then the template's layout. */
    void resized() override;

protected:
    /** description must outlive the widget (a static of the subclass). */
    explicit PixelPairDefaultWidget (const Description& description);

private:
    const Description& description;
};

extern template class PixelPairDefaultWidget<zek::PixelPoint>;
extern template class PixelPairDefaultWidget<zek::PixelSize>;

} // namespace flox
