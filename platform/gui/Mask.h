// The masked edit: an edit whose text follows an edit mask "mask;save-literals;blank".
//
// Mask characters: 0 digit, 9 optional digit, # optional digit or sign, L letter, l optional letter,
// A letter or digit, a optional letter or digit, C any character, c optional any character;
// > upper case and < lower case for what follows (<> neither); \ takes the next character as a
// literal; / and : are the locale's date and time separators; ! puts missing optional characters at
// the start when a text is set. Every other character is a literal. The second field "0" leaves the
// literals out of Text; the third gives the character shown in empty positions (default "_").
#pragma once

#include "platform/gui/Edits.h"

#include <string>
#include <vector>

// The error of a masked edit left with required positions empty.
class EDBEditError : public Exception {
public:
    using Exception::Exception;
};

// A parsed edit mask.
class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(const std::string& Mask);
    bool Empty() const { return FItems.empty(); }
    int Length() const { return static_cast<int>(FItems.size()); }
    bool IsLiteral(int Pos) const;
    char Literal(int Pos) const { return FItems[static_cast<size_t>(Pos)].Char; }
    bool IsRequired(int Pos) const;
    // The character as it goes into position Pos (case applied), or 0 when it does not fit.
    char Accept(int Pos, char C) const;
    char Blank() const { return FBlank; }
    bool SaveLiterals() const { return FSaveLiterals; }
    // The shown text for Text (literals placed, empty positions blank).
    std::string Format(const std::string& Text) const;
    // The text Text() gives for a shown text: empty positions as spaces, literals only when saved.
    std::string Strip(const std::string& EditText) const;
    // The first required position that is empty in EditText, or -1.
    int FirstMissing(const std::string& EditText) const;

private:
    enum TCase { kNoCase, kUpper, kLower };
    struct TItem {
        bool Literal = true;
        char Char = 0; // the literal, or the mask code
        TCase Case = kNoCase;
    };
    std::vector<TItem> FItems;
    bool FLeadingBlanks = false;
    bool FSaveLiterals = true;
    char FBlank = '_';
};

class TCustomMaskEdit : public TCustomEdit {
public:
    explicit TCustomMaskEdit(TComponent* AOwner);
    std::string EditMask() const { return FMaskText; }
    void SetEditMask(const std::string& Value);
    bool IsMasked() const { return !FMask.Empty(); }
    // The text as shown, literals and blanks included.
    std::string EditText();
    void SetEditText(const std::string& Value);
    // Raises (through ValidateError) when a required position is empty.
    virtual void ValidateEdit();

    void Dispatch(TMessage& Message) override;

protected:
    // Raises EDBEditError "Invalid input value.  Use escape key to abandon changes".
    virtual void ValidateError();
    std::string GetText() override;
    void SetTextBuf(const std::string& Value) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DoEnter() override;

private:
    // Shows EditText with the caret at Caret, as a change the user made.
    void Apply(const std::string& EditText, int Caret);
    // Types C at the caret: overwrites the next edit position, skips literals; false when refused.
    bool TypeChar(std::string& EditText, int& Caret, char C);
    // Empties the edit positions from A to B.
    void Blank(std::string& EditText, int A, int B);
    TEditMask FMask;
    std::string FMaskText;
    // What Escape goes back to.
    std::string FOldEditText;
};

class TMaskEdit : public TCustomMaskEdit {
public:
    using TCustomMaskEdit::TCustomMaskEdit;
};
