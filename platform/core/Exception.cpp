#include "platform/core/Exception.h"

#include "platform/core/Text.h"

Exception::Exception(const std::string& Fmt, std::initializer_list<TVarRec> Args)
    : Message(Format(Fmt, Args)) {}

void Abort() {
    throw EAbort();
}
