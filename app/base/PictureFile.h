// A form's fixed picture, loaded from a file beside the executable.
#pragma once

class TImage;

// Loads the picture at RelativePath under the program's folder into Image, drawn over what lies
// behind it; a missing file leaves the place plain (the picture is only a look).
void LoadPictureFile(TImage* Image, const char* RelativePath);
