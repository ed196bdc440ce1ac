#pragma once
// References from data assets to media and object templates, which the bundles own. They are
// handles to the loaded object; an empty handle is allowed where the definitions say so.
// Sprites, clips and skeletal-animation data are engine types of their own; until the engine
// provides them, the handles name them as Objects.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

using SpriteRef = engine::Ref<engine::Object>;
using AudioClipRef = engine::Ref<engine::Object>;
using SkeletonDataRef = engine::Ref<engine::Object>;
// A prepared object tree (map, effect, missile, button or figure template) that is cloned.
using TemplateRef = engine::Ref<engine::GameObject>;
