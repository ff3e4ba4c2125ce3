/*
 * Plays clips through SDL_mixer, opening the device on demand. play calls open first, then finds
 * or loads the clip's chunk and starts it on a free channel. The outcome of open is remembered, so
 * a failed device is not tried again, and chunks stay cached until the destructor. The silent
 * switch is shared by all instances and has no effect on a device already open.
 */
#include "engine/platform/AudioSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SystemRegistry.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
const bool registered = SystemRegistry::instance().add(
    "audio", 400, [](Engine& e) { return std::unique_ptr<EngineSystem>(std::make_unique<AudioSystem>(e)); });
bool& silent() {
    static bool s = false;
    return s;
}
} // namespace

void AudioSystem::useSilentDriver() {
    silent() = true;
}

AudioSystem::~AudioSystem() {
    if (!opened_) return;
    // Playing channels still read the chunks, so they stop before the chunks are freed.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::open() {
    if (opened_ || failed_) return opened_;
    const auto tryDriver = [&](const char* driver) {
        if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
        // Balances the successful init above, so the next driver can be chosen by a fresh init.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    opened_ = (!silent() && tryDriver(nullptr)) || tryDriver("dummy");
    if (!opened_) {
        failed_ = true;
        engine_->log().error(std::string("No audio output: ") + Mix_GetError());
        return false;
    }
    const char* d = SDL_GetCurrentAudioDriver();
    driver_ = d ? d : "";
    Mix_AllocateChannels(Channels);
    return true;
}

bool AudioSystem::play(const std::string& clip, float volume) {
    if (!open()) return false;
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV((engine_->folders().assets / clip).string().c_str());
        if (!chunk) engine_->log().error("Cannot load the sound '" + clip + "': " + Mix_GetError());
        // A failed load is stored as null too, so a bad clip is logged once and not read again.
        it = chunks_.emplace(clip, chunk).first;
    }
    if (!it->second) return false;
    auto* chunk = static_cast<Mix_Chunk*>(it->second);
    Mix_VolumeChunk(chunk, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // -1 takes the first free channel; with all 32 busy the call fails and the sound is dropped.
    if (Mix_PlayChannel(-1, chunk, 0) < 0) {
        engine_->log().warning("Sound '" + clip + "' not played: " + Mix_GetError());
        return false;
    }
    ++started_;
    return true;
}

} // namespace engine
