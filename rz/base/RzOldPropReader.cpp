/*
 * Each reader must consume exactly one stored value of its kind, because the stream position has
 * to reach the next property; enumeration values are stored as identifiers, hence ReadIdent for
 * both.
 */
#include "rz/base/RzOldPropReader.h"

#include "platform/core/Filer.h"

void TRzOldPropReader::ReadOldBooleanProp(TReader* Reader) {
    Reader->ReadBoolean();
}

void TRzOldPropReader::ReadOldEnumProp(TReader* Reader) {
    Reader->ReadIdent();
}

void TRzOldPropReader::ReadOldIdentProp(TReader* Reader) {
    Reader->ReadIdent();
}

void TRzOldPropReader::ReadOldIntegerProp(TReader* Reader) {
    Reader->ReadInteger();
}

void TRzOldPropReader::ReadOldSetProp(TReader* Reader) {
    Reader->ReadSet();
}

void TRzOldPropReader::ReadOldStringProp(TReader* Reader) {
    Reader->ReadString();
}

void TRzOldPropReader::WriteOldProp(TWriter*) {}
