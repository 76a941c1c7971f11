#pragma once
// The two stream routines over zlib behind compressed skins: a zlib-format stream at compression
// level 9 and its inflation.

#include "platform/core/Exception.h"

class TStream;

class EZLibError : public Exception {
public:
    using Exception::Exception;
};
class ECompressionError : public EZLibError {
public:
    using EZLibError::EZLibError;
};
class EDecompressionError : public EZLibError {
public:
    using EZLibError::EZLibError;
};

// Rewinds Source and deflates all of it into Dest from Dest's position.
void CompressStream(TStream* Source, TStream* Dest);
// Rewinds Source and inflates it into Dest. A stream that is damaged or ends before the zlib stream
// does raises EDecompressionError.
void DeCompressStream(TStream* Dest, TStream* Source);
