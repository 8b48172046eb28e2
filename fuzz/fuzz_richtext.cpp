// Rich text from table and server text: "{#RRGGBB|text}" runs and "{hh}"
// breaks, and the colour and list formats of the same tables.

#include "FuzzSupport.h"

#include "Classes/Foundation/Tools/VornTools.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzzsupport::asText(data, size));
    (void)VornTools::string2RichText(text);
    (void)VornTools::string2Color3B(text);
    (void)VornTools::string2Rewards(text);
    (void)VornTools::stringToVectorInt(text);
    (void)VornTools::stringToMapIntInt(text);
    (void)VornTools::stringToVec2(text);
    (void)VornTools::hexstring2Int(text);
    (void)VornTools::SpliteString(text, ";,|");
    return 0;
}
