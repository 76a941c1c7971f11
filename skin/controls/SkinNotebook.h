#pragma once
// A skinned panel holding a stack of pages and showing exactly one of them over its client area. Its
// Pages list holds the pages' captions: adding, inserting and deleting lines makes and frees pages. In
// buttons mode each page has a speed button: those of the pages up to the current one stand at the
// top, the others at the bottom, and a click shows the button's page.

#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinSpeedButton.h"

#include "platform/core/Strings.h"

#include <memory>
#include <string>
#include <vector>

class TCustomImageList;
class TspSkinNotebook;

// One page of a notebook.
class TspSkinPage : public TspSkinPanel {
public:
    explicit TspSkinPage(TComponent* AOwner);
    // The image of the page's button in buttons mode; -1 for none.
    int ImageIndex = -1;
    void Dispatch(TMessage& Message) override;
};

// The button of one page in buttons mode.
class TspPageButton : public TspSkinSpeedButton {
public:
    TspPageButton(TComponent* AOwner, int APageIndex, TspSkinNotebook* ANotebook);
    int PageIndex() const { return FPageIndex; }
    // Shows the button's page, then clicks.
    void ButtonClick() override;

private:
    TspSkinNotebook* FNotebook;
    int FPageIndex;
};

// The notebook's Pages: the lines are the pages' captions, the objects the pages.
class TspPageAccess : public TStrings {
public:
    TspPageAccess(std::vector<TspSkinPage*>& PageList, TspSkinNotebook* Notebook);

    int GetCount() const override;
    std::string Get(int Index) const override;
    void Put(int Index, const std::string& S) override;
    TObject* GetObject(int Index) const override;
    void Clear() override;
    void Delete(int Index) override;
    // The new page becomes the current one.
    void Insert(int Index, const std::string& S) override;
    // Exchanges the two pages; the pages between them stay where they are.
    void Move(int CurIndex, int NewIndex) override;

private:
    std::vector<TspSkinPage*>& FPageList;
    TspSkinNotebook* FNotebook;
};

class TspSkinNotebook : public TspSkinPanel {
public:
    explicit TspSkinNotebook(TComponent* AOwner);
    ~TspSkinNotebook() override;

    TStrings* Pages() const { return FAccess.get(); }
    // Frees every page and makes one page per line.
    void SetPages(TStrings* Value);
    int PageIndex() const { return FPageIndex; }
    // Shows page Index; nothing for the current index or one outside the pages.
    void SetPageIndex(int Value);
    // The current page's caption; "" while there is none.
    std::string ActivePage() const;
    // Shows the page of that caption (in any case); nothing when no page has it.
    void SetActivePage(const std::string& Value);
    bool ButtonsMode() const { return FButtonsMode; }
    // On: the buttons are made; off: they go.
    void SetButtonsMode(bool Value);
    // The description of the buttons made from now on.
    std::string ButtonSkinDataName = "toolbutton";
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TNotifyEvent OnPageChanged;

    TspSkinPage* Page(int Index) const { return FPageList[static_cast<size_t>(Index)]; }
    int PageCount() const { return static_cast<int>(FPageList.size()); }

    // The page buttons, made again from the pages (without pages there are none).
    void UpdateButtons();
    // The caption, images and image of the buttons of page Index.
    void UpdateButton(int Index, const std::string& Text);
    void ClearButtons();
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TspPageButton* Button(int Index) const { return FButtons[static_cast<size_t>(Index)]; }

    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    // A page freed from outside leaves the list.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TspPageAccess;
    // Before a page is taken out of the list at Index: the index keeps naming the page on show.
    void PageRemoving(int Index);
    void PagesExchanged(int A, int B);
    // The page list changed: the buttons follow in buttons mode.
    void PagesChanged();
    // Buttons of the pages up to the current one at the top, the others at the bottom.
    void DockButtons();
    void ShowButtonImage(TspPageButton* B, int Page);

    std::vector<TspSkinPage*> FPageList;
    std::unique_ptr<TspPageAccess> FAccess;
    int FPageIndex = -1;
    bool FButtonsMode = false;
    TCustomImageList* FImages = nullptr;
    std::vector<TspPageButton*> FButtons;
};

// Makes every page's window, each without aligning until it is made.
void NotebookHandlesNeeded(TspSkinNotebook* Notebook);
