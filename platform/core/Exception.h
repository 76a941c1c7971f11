#pragma once
// The exception classes of the class library. Every error the platform layer raises derives from
// Exception, whose Message is the text shown to the user.

#include "platform/core/VarRec.h"

#include <exception>
#include <initializer_list>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string Msg) : Message(std::move(Msg)) {}
    // The formatted form: Exception("List index out of bounds (%d)", {Index}).
    Exception(const std::string& Fmt, std::initializer_list<TVarRec> Args);
    ~Exception() override = default;

    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

#define VANTLOR_EXCEPTION_CLASS(Name, Base)                                                                  \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
    };

VANTLOR_EXCEPTION_CLASS(EConvertError, Exception)
VANTLOR_EXCEPTION_CLASS(EListError, Exception)
VANTLOR_EXCEPTION_CLASS(EStringListError, EListError)
VANTLOR_EXCEPTION_CLASS(EStreamError, Exception)
VANTLOR_EXCEPTION_CLASS(EFileStreamError, EStreamError)
VANTLOR_EXCEPTION_CLASS(EFOpenError, EFileStreamError)
VANTLOR_EXCEPTION_CLASS(EFCreateError, EFileStreamError)
VANTLOR_EXCEPTION_CLASS(EReadError, EStreamError)
VANTLOR_EXCEPTION_CLASS(EWriteError, EStreamError)
VANTLOR_EXCEPTION_CLASS(EInOutError, Exception)
VANTLOR_EXCEPTION_CLASS(EComponentError, Exception)
VANTLOR_EXCEPTION_CLASS(EInvalidOperation, Exception)
VANTLOR_EXCEPTION_CLASS(EInvalidPointer, Exception)
VANTLOR_EXCEPTION_CLASS(EInvalidCast, Exception)
VANTLOR_EXCEPTION_CLASS(EOutOfMemory, Exception)
VANTLOR_EXCEPTION_CLASS(EIntError, Exception)
VANTLOR_EXCEPTION_CLASS(EDivByZero, EIntError)
VANTLOR_EXCEPTION_CLASS(ERangeError, EIntError)
VANTLOR_EXCEPTION_CLASS(EMathError, Exception)
VANTLOR_EXCEPTION_CLASS(EAssertionFailed, Exception)
VANTLOR_EXCEPTION_CLASS(EOSError, Exception)

#undef VANTLOR_EXCEPTION_CLASS

// The silent exception: it unwinds like any other, but the application's handler shows nothing.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    using Exception::Exception;
};

// Raises EAbort.
[[noreturn]] void Abort();

// Adds the file an error is about to its message, unless the message names it already, so that the
// message a user sees says which file was at fault: "Bitmap image is not valid (/x/a.bmp)".
void NameFileInMessage(Exception& E, const std::string& FileName);

// Runs Work; a class-library exception that escapes it names FileName in its message.
template <class TWork> decltype(auto) WithFileNamedInErrors(const std::string& FileName, TWork&& Work) {
    try {
        return Work();
    } catch (Exception& E) {
        NameFileInMessage(E, FileName);
        throw;
    }
}

// The class library's error texts, used with the formatted constructor.
namespace ErrorText {
inline constexpr const char* kListIndexError = "List index out of bounds (%d)";
inline constexpr const char* kListCapacityError = "List capacity out of bounds (%d)";
inline constexpr const char* kListCountError = "List count out of bounds (%d)";
inline constexpr const char* kDuplicateString = "Duplicates not allowed";
inline constexpr const char* kSortedListError = "Operation not allowed on sorted list";
inline constexpr const char* kInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* kInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* kInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* kArgumentMissing = "No argument for format '%s'";
inline constexpr const char* kAssignError = "Cannot assign a %s to a %s";
inline constexpr const char* kFOpenError = "Cannot open file \"%s\". %s";
inline constexpr const char* kFCreateError = "Cannot create file \"%s\". %s";
inline constexpr const char* kReadError = "Stream read error";
inline constexpr const char* kWriteError = "Stream write error";
inline constexpr const char* kWriteFileError = "Unable to write to %s (%s)";
// The same, for a file written in place that the failed write left as it was.
inline constexpr const char* kWriteFileUnchangedError =
    "Unable to write to %s (%s): the file was not changed";
inline constexpr const char* kMemoryStreamError = "Out of memory while expanding memory stream";
inline constexpr const char* kDuplicateName = "A component named %s already exists";
inline constexpr const char* kInvalidName = "'%s' is not a valid component name";
} // namespace ErrorText
