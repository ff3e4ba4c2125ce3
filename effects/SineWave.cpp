/*
 * Filters an image through a material that onFirstFrame builds from SineWaveShader. Each setter
 * stores its value and passes it to that material through send, and onImageFilter blits source
 * into destination with it.
 */
#include "effects/SineWave.h"

#include "engine/core/Engine.h"
#include "engine/render/AssetFields.h"
#include "engine/render/RenderImage.h"

namespace showcase {

namespace {
const auto reg =
    engine::ComponentType<SineWave>("SineWave").field("SineWaveShader", &SineWave::SineWaveShader);
}

void SineWave::send(const char* parameter, float value) {
    // Before onFirstFrame there is no material, so a setter changes only its field.
    if (mat) mat->setFloat(parameter, value);
}

void SineWave::setXAxis(bool v) {
    _XAxis = v;
    send("_XAxis", v ? 1.0f : 0.0f);
}
void SineWave::setHorizontalOffset(float v) {
    _HorizontalOffset = v;
    send("_HorizontalOffset", v);
}
void SineWave::setVerticalOffset(float v) {
    _VerticalOffset = v;
    send("_VerticalOffset", v);
}
void SineWave::setAmplitude(float v) {
    _Amplitude = v;
    send("_Amplitude", v);
}
void SineWave::setFrequency(float v) {
    _Frequency = v;
    send("_Frequency", v);
}

void SineWave::onFirstFrame() {
    mat = std::make_shared<engine::Material>(SineWaveShader);
    mat->name = "SineWave";
    // Using the setters puts the starting values into the material as well as the fields,
    // replacing whatever was set earlier.
    setXAxis(false);
    setHorizontalOffset(0);
    setVerticalOffset(0);
    setAmplitude(0.1f);
    setFrequency(60);
}

void SineWave::onImageFilter(engine::RenderImage& source, engine::RenderImage& destination) {
    if (!mat) return;
    engine::blit(source, destination, mat.get());
}

} // namespace showcase
