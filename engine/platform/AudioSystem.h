#pragma once

#include "engine/core/EngineSystem.h"

#include <map>
#include <string>

namespace engine {

class Engine;

/// The engine's sound output through SDL2_mixer: opens the audio device on the first sound,
/// keeps each clip once (WAV, OGG and the other formats the mixer reads, by file name in the
/// assets folder), and mixes any number of overlapping sounds. Where no audio device opens,
/// and in runs asked to be silent, SDL's dummy driver plays them into nothing.
class AudioSystem : public EngineSystem {
public:
    /// Channels that can sound at once.
    static constexpr int Channels = 32;

    explicit AudioSystem(Engine& engine) : engine_(&engine) {}
    ~AudioSystem() override;

    /// Plays the clip once; false (with the reason in the log) when it cannot be played.
    bool play(const std::string& clip, float volume = 1.0f);
    /// Sounds started so far.
    long soundsStarted() const { return started_; }
    /// The driver that plays ("pulseaudio", "alsa", "dummy"), or "" before the first sound.
    const std::string& driver() const { return driver_; }

    /// Makes every later device opening use the dummy driver (headless runs, CI).
    static void useSilentDriver();

private:
    bool open();

    Engine* engine_;
    bool opened_ = false, failed_ = false;
    std::string driver_;
    std::map<std::string, void*> chunks_;
    long started_ = 0;
};

} // namespace engine
