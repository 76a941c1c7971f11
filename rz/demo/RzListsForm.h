#pragma once
// The demo's lists form: a framed list box with group rows, a check list in every state, a tabbed
// list with automatic columns, and the colour, font, MRU and image combo boxes.

#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"
#include "rz/controls/RzChkLst.h"
#include "rz/controls/RzColorCombo.h"
#include "rz/controls/RzFontCombo.h"
#include "rz/controls/RzImageCombo.h"
#include "rz/controls/RzMruCombo.h"

struct TRzListsDemo {
    TForm* Form = nullptr;
    TRzListBox* Groups = nullptr;
    TRzCheckList* Checks = nullptr;
    TRzTabbedListBox* Table = nullptr;
    TRzColorComboBox* Colors = nullptr;
    TRzFontComboBox* Fonts = nullptr;
    TRzMRUComboBox* Recent = nullptr;
    TRzImageComboBox* Pictures = nullptr;
    TImageList* Images = nullptr;
};

constexpr int kRzListsClientWidth = 560;
constexpr int kRzListsClientHeight = 330;

// Builds the form (owned by Owner) at the screen's top left; it is not shown yet.
TRzListsDemo BuildRzListsForm(TComponent* Owner);
