/*
 * Converts readme records to and from JSON and loads them from disk. Readme::load opens the file,
 * parses it and lets from_json fill the record; a std::exception thrown on the way comes out as an
 * EngineError that carries the file's name.
 */
#include "effects/Readme.h"

#include "engine/core/Object.h"

#include <fstream>

namespace showcase {

void to_json(engine::Json& j, const Readme& r) {
    engine::Json sections = engine::Json::array();
    for (const auto& s : r.sections)
        sections.push_back(
            {{"heading", s.heading}, {"text", s.text}, {"linkText", s.linkText}, {"url", s.url}});
    j = {{"icon", r.icon}, {"title", r.title}, {"sections", sections}, {"loadedLayout", r.loadedLayout}};
}

void from_json(const engine::Json& j, Readme& r) {
    // Starting from a fresh record empties the section list, so reading into a used one does not
    // append to its old sections.
    r = Readme();
    r.icon = j.value("icon", std::string());
    r.title = j.value("title", std::string());
    r.loadedLayout = j.value("loadedLayout", false);
    for (const auto& s : j.value("sections", engine::Json::array()))
        r.sections.push_back({s.value("heading", std::string()), s.value("text", std::string()),
                              s.value("linkText", std::string()), s.value("url", std::string())});
}

Readme Readme::load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw engine::EngineError("cannot read readme '" + file + "'");
    try {
        return engine::Json::parse(in).get<Readme>();
    } catch (const std::exception& e) {
        throw engine::EngineError("readme '" + file + "': " + e.what());
    }
}

} // namespace showcase
