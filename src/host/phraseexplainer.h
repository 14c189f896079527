#pragma once

#include <string>

namespace kvhost {

// Says how the colour library reads a phrase: its four canonical words and weight, or which part
// it expected and did not find.
class PhraseExplainer {
public:
    struct Explanation {
        bool understood;
        std::string text; // one or more lines, each ending in a newline
    };

    static Explanation explain(const std::string& phrase);

    // The reason a phrase is not understood, in one line (empty when it is understood).
    static std::string problem(const std::string& phrase);
};

} // namespace kvhost
