#pragma once
// References from data assets to media and object templates, which the bundles own. They are
// handles to the loaded object; an empty handle is allowed where the definitions say so.

#include "engine/anim/SkeletonDataAsset.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vestrel {

using SpriteRef = engine::Ref<engine::Sprite>;
using AudioClipRef = engine::Ref<engine::AudioClip>;
using SkeletonDataRef = engine::Ref<engine::SkeletonDataAsset>;
// A prepared object tree (map, effect, missile, button or figure template) that is cloned.
using TemplateRef = engine::Ref<engine::GameObject>;

}  // namespace Vestrel
