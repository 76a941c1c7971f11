// A conversion never writes over the DVD it converts. An output that is one of the source's files
// (under whatever name: a link to it, a hard link elsewhere) or lies in the folder that holds the
// disc's files (its VIDEO_TS folder, or a folder that holds them itself) would replace a file the
// disc is made of, or add one to it; the window's run and the tools both ask here before anything is
// written. Files are known by their device and inode and folders as they resolve, so no spelling of
// a path (a link, "..", another case on a folder of any case) slips past.
//
// Another view of the disc's folder (a FUSE mount of it, as an sshfs or a NAS path shows it) shows
// its files under another device and other inodes, which no identity tells apart from a copy. What
// such a view keeps is the file's size, its modification time (as finely as the view keeps times: to
// the second through sshfs, in steps of 100 ns or of 2 s on other shares) and its bytes, which decide: an
// existing file that shows all three of a source's file is taken for it (a copy that kept them is refused
// too, and told so). And rules that need no source: no output is written under a DVD file's name, over a DVD
// image, nor into a folder that holds a DVD's information files, whichever disc they are of; a file of such a
// name that is no readable information file (a stray text file) is told as what it is, and refused
// all the same. An output folder of a user's own holds none of these.
#pragma once

#include <string>
#include <vector>

// Why Output may not be written while Sources are converted, in words naming both; "" when it may.
// A source is a DVD folder (the folder that holds VIDEO_TS, or VIDEO_TS itself), an information file
// of one, an image file or a disc device, a drive of Drives.ini ("D:\"), or one file of a VOB set.
// Where no source tells it apart, OutputInDiscFolder answers.
std::string OutputOverSource(const std::string& Output, const std::vector<std::string>& Sources);

// Why Output (a file, or a folder to write files in) may not be written whatever is converted, in
// words; "" when it may. Refused: a name of a DVD's file (VIDEO_TS.IFO, .BUP or .VOB, VTS_nn_n.IFO,
// .BUP or .VOB, in any case), its own or that of the file a link of that name leads to; an existing
// DVD image (a file whose file system holds VIDEO_TS.IFO, as the disc library reads one); and a place in
// a folder that holds a DVD's information file (VIDEO_TS.IFO or .BUP, VTS_nn_n.IFO or .BUP, any case):
// the folder it lies in, or the folder itself, and any VIDEO_TS folder (any case) above it that holds
// one, also where the folders between are still to be made.
std::string OutputInDiscFolder(const std::string& Output);
