#pragma once
// What a file shows of a DVD without opening it as one: whether an information file would be read as
// one, and whether a file is a DVD's image. Asked where a file must not be written over because it
// may be a disc's (the conversion's source guard), so each answers from a few reads.

#include <string>

namespace dvd {

// Why the file at Path, named as a DVD's information file (VIDEO_TS.IFO, VTS_nn_0.BUP...), is not one
// the disc library would read, said after its name ("is 8 bytes: the file is shorter than one sector",
// "cannot be read: Permission denied"); "" when it is a sound one.
std::string InformationFileTrouble(const std::string& Path);

// Whether the file at Path is a DVD's image: a regular file whose file system, as the disc library
// reads an image, holds VIDEO_TS/VIDEO_TS.IFO or its backup copy.
bool IsDvdImage(const std::string& Path);

} // namespace dvd
