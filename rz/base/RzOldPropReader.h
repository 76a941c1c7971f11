#pragma once
// Reading properties that earlier versions of a component stored and this one no longer has: a
// component defines the old name with one of these readers, which read the value and drop it, and
// with WriteOldProp, which writes nothing (the definer says there is no data, so the name is never
// written).
class TReader;
class TWriter;

class TRzOldPropReader {
public:
    static void ReadOldBooleanProp(TReader* Reader);
    static void ReadOldEnumProp(TReader* Reader);
    static void ReadOldIdentProp(TReader* Reader);
    static void ReadOldIntegerProp(TReader* Reader);
    static void ReadOldSetProp(TReader* Reader);
    static void ReadOldStringProp(TReader* Reader);
    static void WriteOldProp(TWriter* Writer);
};
