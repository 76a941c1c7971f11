/*
 * Builds formatted exception messages, raises the silent abort and adds file names to messages.
 */
#include "platform/core/Exception.h"

#include "platform/core/Files.h"
#include "platform/core/Text.h"

Exception::Exception(const std::string& Fmt, std::initializer_list<TVarRec> Args)
    : Message(Format(Fmt, Args)) {}

void Abort() {
    throw EAbort();
}

void NameFileInMessage(Exception& E, const std::string& FileName) {
    // Both spellings are looked for, normalized and as given, so nested callers add the name once.
    const std::string Name = NormalizePath(FileName);
    if (Name.empty() || E.Message.find(Name) != std::string::npos ||
        E.Message.find(FileName) != std::string::npos)
        return;
    E.Message += " (" + Name + ")";
}
