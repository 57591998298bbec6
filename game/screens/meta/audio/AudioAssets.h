// Helpers the two players share: finding their AudioSource and loading numbered clip sets.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// The AudioSource on `owner`'s own object; empty, with an error line naming the object and
// the component, when there is none.
engine::Ref<engine::AudioSource> FindOwnAudioSource(engine::Component& owner,
                                                    std::string_view ownerKind);

// The clips "<folder>1", "<folder>2", ... in order, up to the first number with no audio file
// under the asset root (folder ends with '/'); a file still downloading counts as there. Logs a
// warning when there is not even a first.
std::vector<engine::AudioClipPtr> LoadNumberedClips(std::string_view folder);

}  // namespace game
