/*
 * Wraps text greedily: it is split at its own line breaks, then each piece is refilled word by
 * word, with a new line begun when the next word would pass the width.
 */
#include "engine/ui/TextWrap.h"

#include "engine/render/Font.h"

#include <sstream>

namespace engine {

namespace {
std::string wrapLine(Font& font, const std::string& line, int pixelSize, float width) {
    std::string out, current;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        const std::string word = line.substr(start, end - start);
        const std::string joined = current.empty() ? word : current + " " + word;
        // If "aa bb" fits and "aa bb cc" does not, "aa bb" is emitted and "cc" starts the next
        // line. The empty check keeps an overlong first word from emitting a blank line.
        if (!current.empty() && font.measure(joined, pixelSize).x > width) {
            out += current + "\n";
            current = word;
        } else {
            current = joined;
        }
        start = end + 1;
    }
    return out + current;
}
} // namespace

std::string wrapText(Font& font, const std::string& text, int pixelSize, float width) {
    std::string out;
    std::istringstream lines(text);
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        if (!first) out += "\n";
        first = false;
        out += wrapLine(font, line, pixelSize, width);
    }
    // getline reports no empty last line after a final break, so "a\n" would otherwise come back
    // as "a".
    if (!text.empty() && text.back() == '\n') out += "\n";
    return out;
}

} // namespace engine
