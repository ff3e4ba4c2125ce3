#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

#include <memory>

namespace showcase {

/// A camera image filter that redraws the finished picture through the wave-distortion shader.
/// Its five settings are properties: writing one sets the material's parameter at once.
class SineWave : public engine::Behaviour {
public:
    /// The distortion shader, set in the scene data.
    std::shared_ptr<engine::Shader> SineWaveShader;

    void onFirstFrame() override;
    void onImageFilter(engine::RenderImage& source, engine::RenderImage& destination) override;

    bool XAxis() const { return _XAxis; }
    /// Sent as "_XAxis": 1 for true, 0 for false.
    void setXAxis(bool v);
    float HorizontalOffset() const { return _HorizontalOffset; }
    void setHorizontalOffset(float v);
    float VerticalOffset() const { return _VerticalOffset; }
    void setVerticalOffset(float v);
    float Amplitude() const { return _Amplitude; }
    void setAmplitude(float v);
    float Frequency() const { return _Frequency; }
    void setFrequency(float v);

    /// The material made at start; null before.
    const std::shared_ptr<engine::Material>& material() const { return mat; }

private:
    void send(const char* parameter, float value);

    std::shared_ptr<engine::Material> mat;
    bool _XAxis = false;
    float _HorizontalOffset = 0.0f;
    float _VerticalOffset = 0.0f;
    float _Amplitude = 0.1f;
    float _Frequency = 60.0f;
};

} // namespace showcase
