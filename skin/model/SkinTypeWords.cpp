/*
 * Translates in both directions between the type word of a skin entry and the record class that
 * holds its data. Two tables, one for objects and one for controls, pair each word with a function
 * that returns the class. The create functions search a table by word, and the word functions
 * search it by class. The first match wins both ways, so row order is part of the behaviour.
 */
#include "skin/model/SkinTypeWords.h"

#include "skin/model/SkinListData.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinViewData.h"

namespace {

// The word has to match a row exactly, including case. The caller owns the new record through the
// unique_ptr, which holds it as Root whatever its real class is.
template <class Root>
std::unique_ptr<Root> Create(const std::vector<TspTypeWord<Root>>& Words, const std::string& TypeWord,
                             const std::string& IDName) {
    for (const auto& W : Words)
        if (TypeWord == W.Word) return std::unique_ptr<Root>(W.Class().Create(IDName));
    return nullptr;
}

// A row also matches records of classes derived from its own, so a base listed above its
// descendant would hide the descendant's word.
template <class Root> std::string WordOf(const std::vector<TspTypeWord<Root>>& Words, const Root& Record) {
    for (const auto& W : Words)
        if (W.Class().IsA(Record)) return W.Word;
    return "";
}

} // namespace

const std::vector<TspTypeWord<TspDataSkinObject>>& ObjectTypeWords() {
    // The rows store the address of each Class function, so building the table calls none of them.
    static const std::vector<TspTypeWord<TspDataSkinObject>> Words{
        {"menuitem", &TspDataSkinMenuItem::Class},
        {"mainmenubaritem", &TspDataSkinMainMenuBarItem::Class},
        {"mainmenuitem", &TspDataSkinMainMenuItem::Class},
        {"stdbutton", &TspDataSkinStdButton::Class},
        {"mainmenubarbutton", &TspDataSkinMainMenuBarButton::Class},
        {"button", &TspDataSkinButton::Class},
        {"caption", &TspDataSkinCaption::Class},
        {"trackbar", &TspDataSkinTrackBar::Class},
        {"gauge", &TspDataSkinGauge::Class},
        {"framegauge", &TspDataSkinFrameGaugeObject::Class},
        {"frameregulator", &TspDataSkinFrameRegulatorObject::Class},
        {"label", &TspDataSkinLabel::Class},
        {"bitlabel", &TspDataSkinBitLabel::Class},
        {"switch", &TspDataSkinSwitch::Class},
        {"animate", &TspDataSkinAnimate::Class},
        {"userobject", &TspDataUserObject::Class},
    };
    return Words;
}

const std::vector<TspTypeWord<TspDataSkinObject>>& ObjectTypeWordsWriteOrder() {
    static const std::vector<TspTypeWord<TspDataSkinObject>> Words = [] {
        // auto makes a copy here, so the swap below leaves the reader's table as it is.
        auto W = ObjectTypeWords();
        // Counting from 0, row 3 is stdbutton and row 4 is mainmenubarbutton. Unswapped, a
        // TspDataSkinMainMenuBarButton would match stdbutton first and be given that word. Adding
        // or removing a row above these two shifts them, so the indexes must follow.
        std::swap(W[3], W[4]); // the menu bar button before the std button it descends from
        return W;
    }();
    return Words;
}

// Words such as button, gauge and label are in the object table too, with other classes, so a word
// names a class only together with its table.
const std::vector<TspTypeWord<TspDataSkinControl>>& ControlTypeWords() {
    static const std::vector<TspTypeWord<TspDataSkinControl>> Words{
        {"slider", &TspDataSkinSlider::Class},
        {"bevel", &TspDataSkinBevel::Class},
        {"panel", &TspDataSkinPanelControl::Class},
        {"expanel", &TspDataSkinExPanelControl::Class},
        {"menubutton", &TspDataSkinMenuButtonControl::Class},
        {"button", &TspDataSkinButtonControl::Class},
        {"checkradio", &TspDataSkinCheckRadioControl::Class},
        {"gauge", &TspDataSkinGaugeControl::Class},
        {"splitter", &TspDataSkinSplitterControl::Class},
        {"trackbar", &TspDataSkinTrackBarControl::Class},
        {"label", &TspDataSkinLabelControl::Class},
        {"stdlabel", &TspDataSkinStdLabelControl::Class},
        {"bitlabel", &TspDataSkinBitLabelControl::Class},
        {"frameregulator", &TspDataSkinFrameRegulator::Class},
        {"framegauge", &TspDataSkinFrameGauge::Class},
        {"animate", &TspDataSkinAnimateControl::Class},
        {"updown", &TspDataSkinUpDownControl::Class},
        {"switch", &TspDataSkinSwitchControl::Class},
        {"grid", &TspDataSkinGridControl::Class},
        {"tab", &TspDataSkinTabControl::Class},
        {"mainmenubar", &TspDataSkinMainMenuBar::Class},
        {"controlbar", &TspDataSkinControlBar::Class},
        {"memo", &TspDataSkinMemoControl::Class},
        {"edit", &TspDataSkinEditControl::Class},
        {"checklistbox", &TspDataSkinCheckListBox::Class},
        {"listbox", &TspDataSkinListBox::Class},
        {"combobox", &TspDataSkinComboBox::Class},
        {"scrollbar", &TspDataSkinScrollBarControl::Class},
        {"spinedit", &TspDataSkinSpinEditControl::Class},
        {"scrollbox", &TspDataSkinScrollBoxControl::Class},
        {"treeview", &TspDataSkinTreeView::Class},
        {"listview", &TspDataSkinListView::Class},
        {"richedit", &TspDataSkinRichEdit::Class},
    };
    return Words;
}

// The reader's table serves unchanged, so its row order also decides which word a derived control
// gets. The row of a class that descends from a listed one has to stand above that one.
const std::vector<TspTypeWord<TspDataSkinControl>>& ControlTypeWordsWriteOrder() {
    return ControlTypeWords();
}

std::unique_ptr<TspDataSkinObject> CreateSkinObject(const std::string& TypeWord, const std::string& IDName) {
    return Create(ObjectTypeWords(), TypeWord, IDName);
}

std::unique_ptr<TspDataSkinControl> CreateSkinControl(const std::string& TypeWord,
                                                      const std::string& IDName) {
    return Create(ControlTypeWords(), TypeWord, IDName);
}

std::string ObjectTypeWord(const TspDataSkinObject& Object) {
    return WordOf(ObjectTypeWordsWriteOrder(), Object);
}

std::string ControlTypeWord(const TspDataSkinControl& Control) {
    return WordOf(ControlTypeWordsWriteOrder(), Control);
}
