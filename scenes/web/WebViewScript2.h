#pragma once

#include "scenes/web/WebViewScript.h"

namespace showcase {

/// A second web view script with the same fields and steps, configured by its own Url.
class WebViewScript2 : public WebViewScript {};

} // namespace showcase
