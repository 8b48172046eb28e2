// The skill description formatter over a table's description text: every
// placeholder, format and expression it may hold, with attribute values taken
// from the input's tail so that huge, negative and NaN values come too.

#include "FuzzSupport.h"

#include "Classes/Foundation/Tools/QMSkillDescFormatter.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [desc, tail] = fuzzsupport::splitAtNul(fuzzsupport::asText(data, size));
    float values[4] = {12.5f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 3.0e38f};
    if (!tail.empty()) std::memcpy(values, tail.data(), std::min(tail.size(), sizeof values));
    const auto attribute = [&](int n) { return n >= 1 && n <= 4 ? values[n - 1] : 0.0f; };
    (void)QMSkillDescFormatter::convert(std::string(desc), 1200, attribute);
    // The whole input as a format, NUL bytes included.
    (void)QMSkillDescFormatter::formatFloat(std::string(fuzzsupport::asText(data, size)), double(values[0]));
    return 0;
}
