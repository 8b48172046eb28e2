// The expression evaluator of skill descriptions, straight from table text.

#include "FuzzSupport.h"

#include "Classes/Foundation/Tools/QMExpression.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)QMExpression::evaluate(fuzzsupport::asText(data, size));
    return 0;
}
