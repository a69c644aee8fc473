#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/Tool.h"

namespace palvo
{

//==============================================================================
/** An element placed in a composition or a scene: the content of a layer document (".layer", its
    class attribute "documentExtension"). Abstract: the layers of the layer module derive from it; as
    far as it is built here it adds nothing to an annotated element. */
class Layer : public AnnotatedElement
{
public:
    Layer();

    static zek::Class* getStaticClass() noexcept;
};

/** A layer that holds a whole scene: the content of a scene document (".scene"). */
class Scene : public Layer
{
public:
    Scene();

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "Layer": abstract, base "AnnotatedElement", "documentExtension" "layer". */
class LayerClass : public zek::CppClassOf<Layer, LayerClass>
{ public: LayerClass(); };
/** The meta-class "Scene": base "Layer", "documentExtension" "scene". */
class SceneClass : public zek::CppClassOf<Scene, SceneClass>
{ public: SceneClass(); };

} // namespace palvo
