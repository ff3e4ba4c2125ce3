/*
 * Registers the component's clip and volume fields and hands play requests to the engine's audio
 * system.
 */
#include "engine/platform/AudioSource.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/AudioSystem.h"

namespace engine {

namespace {
const auto reg = ComponentType<AudioSource>("AudioSource")
                     .field("clip", &AudioSource::clip)
                     .field("volume", &AudioSource::volume);
} // namespace

void AudioSource::play() {
    // Counted before the lookup, so a request that makes no sound counts too.
    ++plays_;
    if (auto* audio = engine().system<AudioSystem>())
        audio->play(clip, volume);
    else
        engine().log().warning("No audio system: the sound '" + clip + "' is not played");
}

} // namespace engine
