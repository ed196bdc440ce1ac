#pragma once
// References from data assets to media and object templates, which the bundles own. They are
// handles to the loaded object; an empty handle is allowed where the definitions say so.
// Sprites, clips, templates and skeletal-animation data are engine types of their own; until a
// field needs more than "which loaded object", the handles name them as Objects.

#include "engine/core/Ref.h"

using SpriteRef = engine::Ref<engine::Object>;
using AudioClipRef = engine::Ref<engine::Object>;
// A prepared scene object (map, effect, missile, button or figure template) that is cloned.
using TemplateRef = engine::Ref<engine::Object>;
using SkeletonDataRef = engine::Ref<engine::Object>;
