/*
 * Registers this component type under its own class name during static initialisation.
 */
#include "scenes/web/WebViewScript2.h"

#include "scenes/web/WebViewScriptType.h"

namespace showcase {

namespace {
const auto reg = registerWebViewScriptType<WebViewScript2>("WebViewScript2");
} // namespace

} // namespace showcase
